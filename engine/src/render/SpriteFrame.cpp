/*
 * Makes autoreleased frames that describe a texture region; the short overload fills in an
 * upright, untrimmed one.
 */
#include "engine/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    // An empty original size counts as untrimmed, so the region's own size takes its place.
    frame->_originalSize = originalSize.isEmpty() ? rect.size : originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace engine
