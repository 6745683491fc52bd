/*
 * Builds a button from layered children and drives its cooldown display. initSkill draws a dark
 * disc into a texture once and wraps it in a radial progress timer, which, like the counter, stays
 * hidden until a cooldown runs. enterCD starts a timed sweep, while updateCooldown sets sweep and
 * counter from the owner's figures and is the one place that hides them again.
 */
#include "ui/widgets/SkillButton.h"

#include "app/ActionCaster.h"
#include "app/Cooldown.h"
#include "engine/DrawNode.h"
#include "engine/Factory.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace zol {

namespace {
constexpr const char* CD_DIGITS = "Number/system.png";
constexpr int CD_CELL_W = 16;
constexpr int CD_CELL_H = 20;
constexpr float FULL = 100.f;
}  // namespace

SkillButton* SkillButton::create(const std::string& iconFrame, const std::string& ringFrame, float radius,
                                 float left, float top, float right, float bottom) {
    auto* button = new SkillButton();
    return engine::finishCreate(button,
                                button->initSkill(iconFrame, ringFrame, radius, left, top, right, bottom));
}

SkillButton::~SkillButton() = default;

bool SkillButton::initSkill(const std::string& iconFrame, const std::string& ringFrame, float radius,
                            float left, float top, float right, float bottom) {
    // The margins go in as left, bottom, right, top, unlike this method's own order.
    if (!initWithFrame(iconFrame, BM_PRESS, left, bottom, right, top, false)) return false;
    if (!ringFrame.empty()) {
        frameSprite_ = engine::Sprite::createWithSpriteFrameName(ringFrame);
        if (!frameSprite_) return false;
        addChild(frameSprite_, -1);
    }
    const int size = static_cast<int>(2.f * radius);
    disc_ = engine::RenderTexture::create(size, size);
    if (!disc_) return false;
    discShape_ = engine::DrawNode::create();
    discShape_->drawSolidCircle(engine::Vec2(radius, radius), radius, 0.f, 64,
                                engine::Color4F(0.f, 0.f, 0.f, 0.7f));
    disc_->beginWithClear(0.f, 0.f, 0.f, 0.f);
    disc_->renderNode(discShape_.get());
    disc_->end();
    // The progress timer sweeps a sprite, so the circle has to be in the texture before this
    // point.
    auto* discSprite = engine::Sprite::createWithTexture(disc_->getTexture());
    shield_ = discSprite ? engine::ProgressTimer::create(discSprite) : nullptr;
    if (!shield_) return false;
    shield_->setType(engine::ProgressTimer::Type::RADIAL);
    shield_->setScaleX(-1.f);
    shield_->setPercentage(FULL);
    shield_->setVisible(false);
    addChild(shield_, 2);
    // The map starts at '.', so '0' sits at cell index 2 (48 - 46).
    cdLabel_ = engine::LabelAtlas::createWithCharMap(CD_DIGITS, CD_CELL_W, CD_CELL_H, '.');
    if (!cdLabel_) return false;
    cdLabel_->setString("0.1");
    cdLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cdLabel_->setScale(1.5f);
    cdLabel_->setVisible(false);
    addChild(cdLabel_, 3);
    return true;
}

void SkillButton::tuneFramePos(float x, float y) {
    // The ring is optional, so its pointer may be null; the shield and label are not, as initSkill
    // fails without them.
    if (frameSprite_) frameSprite_->setPosition(engine::Vec2(x, y));
}

void SkillButton::tuneShieldPos(float x, float y) {
    shield_->setPosition(engine::Vec2(x, y));
}

void SkillButton::tuneLabelPos(float x, float y) {
    cdLabel_->setPosition(engine::Vec2(x, y));
}

void SkillButton::enterCD(float seconds) {
    // An earlier sweep still running would go on changing the percentage alongside the new one.
    shield_->stopAllActions();
    shield_->setPercentage(FULL);
    shield_->runAction(engine::ProgressTo::create(seconds, 0.f));
    cdLabel_->setVisible(true);
    shield_->setVisible(true);
}

void SkillButton::updateCooldown(const Cooldown& cooldown) {
    // State 2 leaves the display as it is. Each call with state 1 plays a slash, since nothing
    // here remembers the last one, so the owner must report that state for a single tick.
    if (cooldown.state == 2) return;
    if (cooldown.state == 1) {
        cdLabel_->setString("0");
        cdLabel_->setVisible(false);
        shield_->setVisible(false);
        playSlash();
        return;
    }
    cdLabel_->setVisible(true);
    shield_->setVisible(true);
    // A progress of 0.25 leaves 75 percent of the disc dark.
    shield_->setPercentage((1.f - cooldown.progress) * FULL);
    cdLabel_->setString(std::to_string(cooldown.remaining / 1000));
}

void SkillButton::playSlash() {
    ActionCaster::instance().castFrameAnimation("slash", this, 6, 0.1f, effPos_, 0, false);
}

void SkillButton::changeIconRes(const std::string& frameName) {
    auto* normal = engine::Sprite::createWithSpriteFrameName(frameName);
    // Both new looks are made before an old one is removed, so a missing frame changes nothing.
    engine::Node* light = normal ? makeLightSprite(frameName, blendLight_) : nullptr;
    if (!light) return;  // the old icon stays
    if (normalSprite_) normalSprite_->removeFromParent();
    if (lightSprite_) lightSprite_->removeFromParent();
    setSprites(normal, light);
}

}  // namespace zol
