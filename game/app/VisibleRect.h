#pragma once

#include "engine/Geometry.h"

namespace zol {

// The part of the 800 x 480 design space that is on screen, its anchor points, and where a
// full-screen 800 x 480 layer goes so that it is centred. Taken from the director's visible area
// by init() whenever the design resolution is applied to a frame.
class VisibleRect {
public:
    // Wide screens show the whole visible area; the others are framed to 800 x 480 with the layer
    // origin centring that frame in the taller visible area.
    static void init(bool isWide);
    static void lazyInit() {}

    static engine::Rect getVisibleRect() { return s_visibleRect; }
    static engine::Vec2 getLayerOrigin() { return s_layerOrigin; }
    static bool isWide() { return s_isWide; }
    // (frame ratio / 5:3, 1) on wide screens, else (1, 1): how much wider than the design the camera sees.
    static engine::Vec2 getLogicRatio();

    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

private:
    static engine::Rect s_visibleRect;
    static engine::Vec2 s_layerOrigin;
    static bool s_isWide;
};

}  // namespace zol
