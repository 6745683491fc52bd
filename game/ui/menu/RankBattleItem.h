#pragma once

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

namespace zol {

// One tier of the rank-battle path: its badge on a turning back, its title, and a pulsing glow
// while it is the tier to fight. A touch on it asks the leaderboard to start the tier's battle
// (which refuses a tier still shut, with its prompt) and enters the battle when allowed.
//
// Bad input: a picture that is not in the sprite-frame cache gives null.
class RankBattleItem : public engine::Node {
public:
    static constexpr float HIT_SIZE = 75.f;

    static RankBattleItem* create(int tier);

    void enableFlash(bool on);
    bool isFlashing() const { return flash_ != nullptr; }
    int getTier() const { return tier_; }
    engine::Sprite* getBack() const { return back_; }
    engine::Rect getHitRect() const { return engine::Rect(-37.f, -37.f, HIT_SIZE, HIT_SIZE); }

    void onEnter() override;
    void onExit() override;

protected:
    RankBattleItem() = default;
    bool initWithTier(int tier);

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    int tier_ = 0;
    engine::Sprite* back_ = nullptr;   // child
    engine::Sprite* flash_ = nullptr;  // child while flashing
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

}  // namespace zol
