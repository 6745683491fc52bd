/*
 * Makes a node of two children, a sprite from the frame cache and a text label centred over it,
 * and hands out either for further styling.
 */
#include "ui/widgets/BackLabel.h"

#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace zol {

BackLabel* BackLabel::createWithContent(const std::string& backFrame, const std::string& text,
                                        float fontSize) {
    auto* label = new BackLabel();
    return engine::finishCreate(label, label->initWithContent(backFrame, text, fontSize));
}

bool BackLabel::initWithContent(const std::string& backFrame, const std::string& text, float fontSize) {
    if (!Node::init()) return false;
    back_ = engine::Sprite::createWithSpriteFrameName(backFrame);
    // Checked before anything is attached: finishCreate gets false and the caller receives no
    // half-built node.
    if (!back_) return false;
    addChild(back_, 0);
    const engine::TTFConfig font("HKHLJ.ttf", fontSize, engine::GlyphCollection::DYNAMIC, true, 1);
    label_ = engine::Label::createWithTTF(font, text, engine::TextHAlignment::CENTER, 0.f);
    label_->setTextColor(engine::Color4B::BLACK);
    label_->enableOutline(engine::Color4B::WHITE, 1);
    // Order 1 against the sprite's 0 keeps the caption in front.
    addChild(label_, 1);
    return true;
}

}  // namespace zol
