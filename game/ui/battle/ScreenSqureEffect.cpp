/*
 * Builds a frame from one texture: create runs initWithImage, which places four mirrored sprites
 * around the node's origin and fails as a whole if the texture or a sprite is missing.
 */
#include "ui/battle/ScreenSqureEffect.h"

#include "app/VisibleRect.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace zol {

ScreenSqureEffect* ScreenSqureEffect::create(const std::string& imagePath) {
    auto* effect = new ScreenSqureEffect();
    return engine::finishCreate(effect, effect->initWithImage(imagePath));
}

bool ScreenSqureEffect::initWithImage(const std::string& imagePath) {
    if (!engine::Node::init()) return false;
    engine::Texture2D* texture = engine::TextureCache::instance().addImage(imagePath);
    if (!texture) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    const float r = VisibleRect::getLogicRatio().x;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const engine::Size image = texture->getContentSize();
    // The offset puts the image's outer edge on the border: for a width of 960, a ratio of 1 and
    // an image 200 wide, x is 480 - 100 = 380.
    const float x = visible.size.width / 2.f - r * image.width / 2.f;
    const float y = visible.size.height / 2.f - image.height / 2.f;
    // (horizontal scale, vertical scale, position) of the top-left, bottom-left, top-right and
    // bottom-right copies.
    const struct {
        // A negative scale flips a copy about its centre, so mirrored copies need only the
        // offset's sign changed.
        float sx, sy;
        engine::Vec2 at;
    } copies[] = {{r, 1.f, {-x, y}}, {r, -1.f, {-x, -y}}, {-r, 1.f, {x, y}}, {-r, -1.f, {x, -y}}};
    for (const auto& c : copies) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        if (!sprite) return false;
        sprite->setScaleX(c.sx);
        sprite->setScaleY(c.sy);
        sprite->setPosition(c.at);
        addChild(sprite);
    }
    return true;
}

}  // namespace zol
