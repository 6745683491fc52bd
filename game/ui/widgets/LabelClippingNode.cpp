/*
 * Draws a line of text through an inverted stencil and slides that stencil to the right to uncover
 * it. setContent estimates the width and puts the mask back at the start, startReading slides it,
 * and endReading, reached when the slide finishes or called earlier by the owner, jumps to the
 * final position. The slide's length and time come from setContent, so that has to run before
 * startReading.
 */
#include "ui/widgets/LabelClippingNode.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Factory.h"

namespace zol {

namespace {
constexpr int BYTES_PER_CHARACTER = 3;
}

LabelClippingNode* LabelClippingNode::createWithTTF(const engine::TTFConfig& font, float speed) {
    auto* node = new LabelClippingNode();
    return engine::finishCreate(node, node->initWithTTF(font, speed));
}

bool LabelClippingNode::initWithTTF(const engine::TTFConfig& font, float speed) {
    // setContent divides by the speed, so zero and negative speeds are refused here.
    if (!Node::init() || speed <= 0.f) return false;
    setAnchorPoint(engine::Vec2(0.f, 0.5f));
    fontSize_ = static_cast<int>(font.fontSize);
    speed_ = speed;
    mask_ = engine::DrawNode::create();
    const float size = static_cast<float>(fontSize_);
    mask_->drawSolidRect(engine::Vec2(0.f, 2.f - size), engine::Vec2(speed, size + 2.f),
                         engine::Color4F(0.f, 0.f, 1.f, 1.f));
    clipper_ = engine::ClippingNode::create(mask_);
    // Inverted, so the label shows only where the mask is not.
    clipper_->setInverted(true);
    addChild(clipper_);
    label_ = engine::Label::createWithTTF(font, "", engine::TextHAlignment::LEFT, 0.f);
    label_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    clipper_->addChild(label_);
    readState_ = READ_READY;
    return true;
}

void LabelClippingNode::setContent(const std::string& text) {
    label_->setString(text);
    mask_->stopAllActions();
    mask_->setPositionX(0.f);
    readState_ = READ_READY;
    // Rounded up to whole characters: 7 bytes count as 3, which at font size 20 gives a width of 3
    // * 22 = 66, and 2 s at speed 33.
    const size_t characters = (text.size() + BYTES_PER_CHARACTER - 1) / BYTES_PER_CHARACTER;
    textWidth_ = static_cast<float>(characters) * static_cast<float>(fontSize_ + 2);
    duration_ = textWidth_ / speed_;
}

void LabelClippingNode::startReading() {
    mask_->stopAllActions();
    // MoveBy is relative, so the slide begins wherever the mask stands; setContent and
    // resetReading put it back to 0.
    mask_->runAction(
        engine::Sequence::create(engine::MoveBy::create(duration_, engine::Vec2(textWidth_, 0.f)),
                                 engine::CallFunc::create([this] { endReading(); })));
    readState_ = READ_READING;
}

void LabelClippingNode::endReading() {
    mask_->stopAllActions();
    mask_->setPositionX(textWidth_);
    readState_ = READ_DONE;
}

// Keeps the text, its width and its duration, so startReading can follow directly.
void LabelClippingNode::resetReading() {
    mask_->stopAllActions();
    mask_->setPositionX(0.f);
    readState_ = READ_CLEARED;
}

void LabelClippingNode::clearContent() {
    label_->setString("");
    mask_->stopAllActions();
    mask_->setPositionX(0.f);
    readState_ = READ_CLEARED;
}

}  // namespace zol
