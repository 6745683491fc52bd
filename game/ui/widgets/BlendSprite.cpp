/*
 * Renders a sprite frame and a flat sheet of colour into one texture at creation, then shows that
 * texture through an ordinary sprite. The source, the sheet and both render textures stay
 * referenced by the node, while the final sprite is held as a child.
 */
#include "ui/widgets/BlendSprite.h"

#include "engine/BlendFunc.h"
#include "engine/Factory.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace zol {

BlendSprite* BlendSprite::createWithContent(const std::string& frameName, float r, float g, float b,
                                            float a) {
    auto* sprite = new BlendSprite();
    return engine::finishCreate(sprite, sprite->initWithContent(frameName, engine::Color4F(r, g, b, a)));
}

BlendSprite::~BlendSprite() = default;

bool BlendSprite::initWithContent(const std::string& frameName, const engine::Color4F& fill) {
    if (!Node::init()) return false;
    source_ = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!source_) return false;
    // Anchored at its corner, the frame covers the texture from (0, 0) to (w, h); a centred anchor
    // would leave only a quarter of it inside.
    source_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    const int w = static_cast<int>(source_->getContentSize().width);
    const int h = static_cast<int>(source_->getContentSize().height);
    picture_ = engine::RenderTexture::create(w, h);
    fillSheet_ = engine::RenderTexture::create(w, h);
    if (!picture_ || !fillSheet_) return false;
    addChild(picture_.get());
    fillSheet_->clear(fill.r, fill.g, fill.b, fill.a);
    fill_ = engine::Sprite::createWithTexture(fillSheet_->getTexture());
    if (!fill_) return false;
    fill_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // The result is fill * pixel + pixel. With a fill of 1, a channel of 0.4 becomes 0.8, one of
    // 0.7 is clamped to 1, and 0 stays 0.
    fill_->setBlendFunc(engine::BlendFunc{engine::blend::DST_COLOR, engine::blend::ONE});
    picture_->beginWithClear(0.f, 0.f, 0.f, 0.f);
    picture_->renderNode(source_.get());
    picture_->renderNode(fill_.get());
    picture_->end();
    final_ = engine::Sprite::createWithTexture(picture_->getTexture());
    if (!final_) return false;
    final_->setScaleY(-1.f);  // render textures hold their rows bottom first
    addChild(final_);
    picture_->removeFromParent();
    setContentSize(source_->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A 40 by 30 frame puts the sprite at (20, 15), the middle of the content box, which the
    // centred anchor lays on the node's position.
    final_->setPosition(engine::Vec2(w / 2.f, h / 2.f));
    return true;
}

}  // namespace zol
