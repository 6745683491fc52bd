/*
 * Keeps one shared ring sprite and the texture it is drawn into, both made on first request and
 * redrawn as the angle advances. Sprite and texture are set and released together, which redraw
 * relies on.
 */
#include "battle/Shadow.h"

#include <cmath>

namespace zol {

engine::RefPtr<engine::Sprite> Shadow::shadow2Sprite_;
engine::RefPtr<engine::RenderTexture> Shadow::shadow2Tex_;
float Shadow::shadow2Rotate_ = 0.f;

engine::RenderTexture* Shadow::getShadow2Tex() {
    if (shadow2Tex_) return shadow2Tex_.get();
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("Battle/ring.png");
    if (!ring) return nullptr;
    const engine::Size size = ring->getContentSize();
    engine::RenderTexture* texture = engine::RenderTexture::create(static_cast<int>(std::ceil(size.width)),
                                                                   static_cast<int>(std::ceil(size.height)));
    if (!texture) return nullptr;
    ring->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Both statics must be stored before redraw, which uses them unchecked.
    shadow2Sprite_ = ring;
    shadow2Tex_ = texture;
    redraw();
    return texture;
}

void Shadow::updateShadow2Tex(float dt) {
    // The angle wraps: 359 plus 2 degrees becomes 1. It advances even while no texture exists.
    shadow2Rotate_ = std::fmod(shadow2Rotate_ + DEGREES_PER_SECOND * dt, 360.f);
    if (!shadow2Tex_) return;
    redraw();
}

void Shadow::redraw() {
    shadow2Sprite_->setRotation(shadow2Rotate_);
    // Clearing to transparent keeps earlier angles of the ring from piling up.
    shadow2Tex_->beginWithClear(0.f, 0.f, 0.f, 0.f);
    shadow2Tex_->renderNode(shadow2Sprite_.get());
    shadow2Tex_->end();
}

void Shadow::purge() {
    shadow2Sprite_ = nullptr;
    shadow2Tex_ = nullptr;
    shadow2Rotate_ = 0.f;
}

}  // namespace zol
