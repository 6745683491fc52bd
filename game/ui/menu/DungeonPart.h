#pragma once

#include <functional>
#include <string>

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "ui/widgets/MultiSprite.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

namespace zol {

// One tall tile of the level select: a picture, the level's name written top to bottom, the best
// grade, a bonus badge for linked levels, a dark veil while the level is out of reach and a
// pulsing frame on the highlighted one. It claims touches that begin on it and hands them to the
// page owner's callbacks with its level id; what a touch means is the owner's decision.
//
// Bad input: a level id without a level record shows no name and no badge; a picture that is not
// in the sprite-frame cache is left out (the sprite logs it).
class DungeonPart : public engine::Node {
public:
    enum DUNGEON_CONTENT { DC_LEFT_DECORATION = -1, DC_RIGHT_DECORATION = -2 };
    enum DUNGEON_STATE { DS_OPEN = 0, DS_NEXT = 1, DS_LOCKED = 2 };
    using Callback = std::function<void(engine::Touch*, engine::Event*, int levelId)>;

    static constexpr float WIDTH = 132.f;
    static constexpr float HEIGHT = 370.f;
    static constexpr float BLINK_HALF = 0.1f;  // one fade of the start blink
    static constexpr int BLINK_TIMES = 6;

    // mode: BattleMenu::BATTLE_TYPE of the page.
    static DungeonPart* createWithContent(int content, int mode);
    ~DungeonPart() override;

    void setListeners(Callback began, Callback moved, Callback ended);
    // A touch the system took away (a call, a dialog): not a tap, so not the end callback.
    void setCancelListener(Callback cancelled) { cancelled_ = std::move(cancelled); }
    void setLevel(int levelId);
    // Grade, state, veil and highlight for the hero's progress now.
    void updateLevel();
    void setSelected(bool on);
    // Starts the level: at once without a highlight, else after the blink.
    void playSelected(int levelId);

    int getContent() const { return content_; }
    int getMode() const { return mode_; }
    int getLevelId() const { return levelId_; }
    DUNGEON_STATE getState() const { return state_; }
    bool isSelected() const { return selected_; }
    bool isStarting() const { return starting_; }
    bool isVeiled() const { return veil_ && veil_->getParent() == this; }
    engine::Sprite* getGrade() const { return grade_; }
    engine::Node* getBonusBadge() const { return bonus_; }
    engine::Node* getSelectionFrame() const { return frame_; }
    engine::Label* getNameLabel() const { return name_; }
    engine::Rect getHitRect() const { return engine::Rect(-WIDTH / 2, -HEIGHT / 2, WIDTH, HEIGHT); }

    void onEnter() override;
    void onExit() override;

protected:
    DungeonPart() = default;
    bool initWithContent(int content, int mode);

private:
    void updateFocus();
    static engine::Sprite* darkSprite(engine::RefPtr<engine::RenderTexture>& target, int w, int h,
                                      float alpha);
    void showVeil();
    void clearSelection();
    DUNGEON_STATE stateFor(int levelProgress, int chapter) const;

    int content_ = 0;
    int mode_ = 0;
    int levelId_ = -1;
    DUNGEON_STATE state_ = DS_LOCKED;
    bool selected_ = false;
    bool starting_ = false;
    Callback began_, moved_, ended_, cancelled_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    engine::RefPtr<engine::RenderTexture> veilTarget_;
    engine::RefPtr<engine::RenderTexture> separatorTarget_;
    engine::RefPtr<engine::Sprite> veil_;
    engine::Label* name_ = nullptr;                  // child of the info node
    engine::Sprite* grade_ = nullptr;                // child
    engine::Node* bonus_ = nullptr;                  // child
    MultiSprite* frame_ = nullptr;                   // child
    engine::Sprite* lines_[2] = {nullptr, nullptr};  // children
};

}  // namespace zol
