#pragma once

#include <string>

#include "engine/DrawNode.h"
#include "engine/RenderTexture.h"
#include "ui/widgets/Button.h"

namespace engine {
class LabelAtlas;
class ProgressTimer;
}  // namespace engine

namespace zol {

struct Cooldown;

// A round skill button: the icon over a ring, with a dark sweep and a seconds counter while the
// skill cools down, and a slash when it is ready again. The owner feeds it the skill's cooldown
// every frame (updateCooldown); the slash plays in the one tick the cooldown reports finishing.
//
// Bad input: a missing icon or ring frame, or no GL for the disc, gives null.
class SkillButton : public Button {
public:
    static SkillButton* create(const std::string& iconFrame, const std::string& ringFrame, float radius,
                               float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f);
    ~SkillButton() override;

    void tuneFramePos(float x, float y);
    void tuneShieldPos(float x, float y);
    void tuneLabelPos(float x, float y);
    void tuneEffPos(float x, float y) { effPos_ = engine::Vec2(x, y); }

    void enterCD(float seconds);
    void updateCooldown(const Cooldown& cooldown);
    void playSlash();
    // New icon, same hit rectangle.
    void changeIconRes(const std::string& frameName);

    engine::ProgressTimer* getShield() const { return shield_; }
    engine::LabelAtlas* getCDLabel() const { return cdLabel_; }
    engine::Sprite* getFrameSprite() const { return frameSprite_; }

protected:
    SkillButton() = default;
    bool initSkill(const std::string& iconFrame, const std::string& ringFrame, float radius, float left,
                   float top, float right, float bottom);

private:
    engine::Sprite* frameSprite_ = nullptr;    // child
    engine::ProgressTimer* shield_ = nullptr;  // child
    engine::LabelAtlas* cdLabel_ = nullptr;    // child
    engine::RefPtr<engine::RenderTexture> disc_;
    engine::RefPtr<engine::DrawNode> discShape_;
    engine::Vec2 effPos_;
};

}  // namespace zol
