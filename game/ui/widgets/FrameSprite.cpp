/*
 * Builds a sprite and attaches it to a parent, which must not be null and stays unchanged when the
 * frame is missing.
 */
#include "ui/widgets/FrameSprite.h"

#include "engine/Sprite.h"

namespace zol {

engine::Sprite* addFrameSprite(engine::Node* parent, const std::string& frame, const engine::Vec2& at, int z) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace zol
