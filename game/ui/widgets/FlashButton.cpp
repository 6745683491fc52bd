/*
 * Puts a touchable button over a glow sprite and ties the glow's endless fade to the time the node
 * is on stage.
 */
#include "ui/widgets/FlashButton.h"

#include "engine/ActionInterval.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"

namespace zol {

FlashButton* FlashButton::create(const std::string& buttonFrame, const std::string& glowFrame,
                                 float glowScale) {
    auto* button = new FlashButton();
    return engine::finishCreate(button, button->initWithFrames(buttonFrame, glowFrame, glowScale));
}

bool FlashButton::initWithFrames(const std::string& buttonFrame, const std::string& glowFrame,
                                 float glowScale) {
    if (!Node::init()) return false;
    inner_ = Button::create(buttonFrame, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    glow_ = engine::Sprite::createWithSpriteFrameName(glowFrame);
    if (!inner_ || !glow_) return false;
    inner_->askFirst = false;
    addChild(inner_, 1);
    glow_->setScale(glowScale);
    addChild(glow_, 0);
    return true;
}

void FlashButton::onEnter() {
    Node::onEnter();
    // Leaving the stage can cut a fade short, so each entry starts again from full opacity.
    glow_->setOpacity(255);
    // One round takes 4.2 s: two dips from 255 to 0 and back at one second a fade, then 0.2 s at
    // full.
    glow_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(1.f, 0), engine::FadeTo::create(1.f, 255), engine::FadeTo::create(1.f, 0),
        engine::FadeTo::create(1.f, 255), engine::DelayTime::create(0.2f))));
}

void FlashButton::onExit() {
    glow_->stopAllActions();
    Node::onExit();
}

// Ends the pulse at full glow; it starts again when the node next enters the stage.
void FlashButton::stopInnerAction() {
    inner_->stopAllActions();
    glow_->stopAllActions();
    glow_->setOpacity(255);
}

}  // namespace zol
