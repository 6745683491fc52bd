/*
 * Stacks two sprites on the same origin by z order, both visible until the owner changes that.
 */
#include "ui/widgets/MultiSprite.h"

#include "engine/Factory.h"
#include "engine/Sprite.h"

namespace zol {

MultiSprite* MultiSprite::createWithContent(const std::string& frontFrame, const std::string& backFrame) {
    auto* sprite = new MultiSprite();
    return engine::finishCreate(sprite, sprite->initWithContent(frontFrame, backFrame));
}

bool MultiSprite::initWithContent(const std::string& frontFrame, const std::string& backFrame) {
    if (!Node::init()) return false;
    front_ = engine::Sprite::createWithSpriteFrameName(frontFrame);
    back_ = engine::Sprite::createWithSpriteFrameName(backFrame);
    // One missing frame fails the whole node, so after a successful init neither getter returns
    // null.
    if (!front_ || !back_) return false;
    addChild(front_, 1);
    addChild(back_, 0);
    return true;
}

}  // namespace zol
