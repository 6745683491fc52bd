#pragma once

#include "engine/Node.h"

namespace engine {
class Label;
}

namespace zol {

class ProgressBar;

// The hero's corner of the HUD: HP and SP bars in their frame, the hero's level and the icons of
// the boosts in force. Bars jump to the value before a change and then run to the value after it.
//
// Bad input: a missing back or frame image leaves that picture out; a bar that cannot be made
// (no GL for its colour) fails the panel.
class HeroBattlePanel : public engine::Node {
public:
    static constexpr int SLASH_FRAMES = 6;
    static constexpr float SLASH_FRAME_SECONDS = 0.1f;

    // Autoreleased; null on failure.
    static HeroBattlePanel* create();

    void setHeroHp(float fromPct, float toPct);
    void setHeroSp(float fromPct, float toPct);
    // The level label shows the hero's level.
    void updateLevelView();
    void updateBuffView();
    // The slash over the level, and the new level.
    void updateHeroLv();

    ProgressBar* getHpBar() const { return hpBar_; }
    ProgressBar* getSpBar() const { return spBar_; }
    engine::Label* getLevelLabel() const { return levelLabel_; }

protected:
    HeroBattlePanel() = default;
    bool init() override;

private:
    ProgressBar* hpBar_ = nullptr;         // child
    ProgressBar* spBar_ = nullptr;         // child
    engine::Label* levelLabel_ = nullptr;  // child
};

}  // namespace zol
