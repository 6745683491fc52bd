/*
 * Adds a middle sprite with its own draw order to the two looks set up by initSelect. An empty
 * midFrame is allowed and leaves midSprite_ null, which turns the tune methods into no-ops; a name
 * that yields no sprite makes creation fail.
 */
#include "ui/widgets/TribleButton.h"

#include "engine/Factory.h"
#include "engine/Sprite.h"

namespace zol {

TribleButton* TribleButton::create(const std::string& normalFrame, const std::string& selectedFrame,
                                   const std::string& midFrame, BUTTON_MODE mode, int midZOrder, float, float,
                                   float, float) {
    auto* button = new TribleButton();
    return engine::finishCreate(button,
                                button->initTrible(normalFrame, selectedFrame, midFrame, mode, midZOrder));
}

bool TribleButton::initTrible(const std::string& normalFrame, const std::string& selectedFrame,
                              const std::string& midFrame, BUTTON_MODE mode, int midZOrder) {
    if (!initSelect(normalFrame, selectedFrame, mode, 0.f, 0.f, 0.f, 0.f)) return false;
    if (!midFrame.empty()) {
        midSprite_ = engine::Sprite::createWithSpriteFrameName(midFrame);
        if (!midSprite_) return false;
        addChild(midSprite_, midZOrder);
    }
    // Only BM_TINT shows the light sprite here along with the normal one; setIsSelected(false)
    // comes last so that the unselected state is applied on top of this.
    if (lightSprite_) lightSprite_->setVisible(mode == BM_TINT);
    if (normalSprite_) normalSprite_->setVisible(true);
    setIsSelected(false);
    return true;
}

void TribleButton::tuneMidScale(float scale) {
    if (midSprite_) midSprite_->setScale(scale);
}

void TribleButton::tuneMidPos(float x, float y) {
    if (midSprite_) midSprite_->setPosition(engine::Vec2(x, y));
}

}  // namespace zol
