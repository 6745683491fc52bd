#include "FocusRing.h"

#include "engine/Factory.h"
#include "engine/FocusNavigator.h"

namespace engine {

namespace {
const Color4F RING_COLOR(1.f, 0.86f, 0.25f, 1.f);
}

FocusRing* FocusRing::create() {
    auto* ring = new FocusRing();
    return finishCreate(ring, ring->init());
}

void FocusRing::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    clear();
    FocusNavigator& navigator = FocusNavigator::instance();
    if (Node* focused = navigator.getFocused()) {
        const Rect world = navigator.worldRect(focused);
        // The ring sits in the scene, whose space is the world's.
        const Vec2 a(world.getMinX() - MARGIN, world.getMinY() - MARGIN);
        const Vec2 b(world.getMaxX() + MARGIN, world.getMaxY() + MARGIN);
        drawSegment(a, Vec2(b.x, a.y), HALF_WIDTH, RING_COLOR);
        drawSegment(Vec2(b.x, a.y), b, HALF_WIDTH, RING_COLOR);
        drawSegment(b, Vec2(a.x, b.y), HALF_WIDTH, RING_COLOR);
        drawSegment(Vec2(a.x, b.y), a, HALF_WIDTH, RING_COLOR);
    }
    DrawNode::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
