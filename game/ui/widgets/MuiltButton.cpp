/*
 * Combines a select button with a badge sprite drawn above it, passing the four insets on to the
 * button.
 */
#include "ui/widgets/MuiltButton.h"

#include "engine/Factory.h"
#include "engine/Sprite.h"

namespace zol {

MuiltButton* MuiltButton::createWithContent(const std::string& normalFrame, const std::string& selectedFrame,
                                            const std::string& badgeFrame, float left, float top, float right,
                                            float bottom) {
    auto* button = new MuiltButton();
    return engine::finishCreate(
        button, button->initWithContent(normalFrame, selectedFrame, badgeFrame, left, top, right, bottom));
}

bool MuiltButton::initWithContent(const std::string& normalFrame, const std::string& selectedFrame,
                                  const std::string& badgeFrame, float left, float top, float right,
                                  float bottom) {
    if (!Node::init()) return false;
    inner_ =
        Button::createSelectButton(normalFrame, selectedFrame, Button::BM_OVERLAY, left, top, right, bottom);
    badge_ = engine::Sprite::createWithSpriteFrameName(badgeFrame);
    // Both are tested before either is added, so a node that initialises successfully has inner_
    // and badge_ set, and setTouchBeganListener can use inner_ unchecked.
    if (!inner_ || !badge_) return false;
    addChild(inner_, 0);
    // A fixed offset in the node's space; it does not follow the size of the button frames.
    badge_->setPosition(engine::Vec2(50.f, -25.f));
    addChild(badge_, 1);
    return true;
}

}  // namespace zol
