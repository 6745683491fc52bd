/*
 * Caches the visible rectangle, the layer offset and the wide flag in statics that the anchor
 * functions read. init() must run first and again after each change of the director's visible
 * area, because the anchors do not ask the director themselves. getLogicRatio() is the exception:
 * it reads the frame size on every call.
 */
#include "app/VisibleRect.h"

#include "app/DesignResolution.h"
#include "engine/Director.h"

namespace zol {

engine::Rect VisibleRect::s_visibleRect;
engine::Vec2 VisibleRect::s_layerOrigin;
bool VisibleRect::s_isWide = false;

void VisibleRect::init(bool isWide) {
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    s_isWide = isWide;
    if (isWide) {
        s_layerOrigin = engine::Vec2(0.f, 0.f);
        s_visibleRect = engine::Rect(origin, size);
        return;
    }
    // Half of the surplus goes on each side: a visible area of 800 x 600 gives (0, 60). The offset
    // is kept only here; the rectangle below starts at the director's origin, so the anchor points
    // do not include it.
    s_layerOrigin = engine::Vec2(float((double(size.width) - DesignResolution::WIDTH) * 0.5),
                                 float((double(size.height) - DesignResolution::HEIGHT) * 0.5));
    s_visibleRect = engine::Rect(origin, engine::Size(DesignResolution::WIDTH, DesignResolution::HEIGHT));
}

engine::Vec2 VisibleRect::getLogicRatio() {
    if (!s_isWide) return engine::Vec2(1.f, 1.f);
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    // A 1920 x 1080 frame gives 1.778 / 1.667, about 1.067. The frame height must not be zero.
    return engine::Vec2(frame.width / frame.height / DesignResolution::WIDE_RATIO, 1.f);
}

// The anchors take y as growing upward: the top is the rectangle's maximum y and the bottom its
// minimum.
engine::Vec2 VisibleRect::left() { return {s_visibleRect.getMinX(), s_visibleRect.getMidY()}; }
engine::Vec2 VisibleRect::right() { return {s_visibleRect.getMaxX(), s_visibleRect.getMidY()}; }
engine::Vec2 VisibleRect::top() { return {s_visibleRect.getMidX(), s_visibleRect.getMaxY()}; }
engine::Vec2 VisibleRect::bottom() { return {s_visibleRect.getMidX(), s_visibleRect.getMinY()}; }
engine::Vec2 VisibleRect::center() { return {s_visibleRect.getMidX(), s_visibleRect.getMidY()}; }
engine::Vec2 VisibleRect::leftTop() { return {s_visibleRect.getMinX(), s_visibleRect.getMaxY()}; }
engine::Vec2 VisibleRect::rightTop() { return {s_visibleRect.getMaxX(), s_visibleRect.getMaxY()}; }
engine::Vec2 VisibleRect::leftBottom() { return {s_visibleRect.getMinX(), s_visibleRect.getMinY()}; }
engine::Vec2 VisibleRect::rightBottom() { return {s_visibleRect.getMaxX(), s_visibleRect.getMinY()}; }

}  // namespace zol
