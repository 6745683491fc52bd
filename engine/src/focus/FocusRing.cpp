#include "FocusRing.h"

#include <algorithm>
#include <vector>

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

void FocusRing::onEnter() {
    DrawNode::onEnter();
    scheduleUpdate();
    update(0.f);
}

// Between frames, not while the tree is drawn: finding the focus sorts children.
void FocusRing::update(float) {
    clear();
    FocusNavigator& navigator = FocusNavigator::instance();
    Node* focused = navigator.getFocused();
    if (!focused) return;
    const std::vector<Node*> reachable = navigator.candidates();
    if (std::find(reachable.begin(), reachable.end(), focused) == reachable.end()) return;
    const Rect world = navigator.worldRect(focused);
    // The ring sits in the scene, whose space is the world's.
    const Vec2 a(world.getMinX() - MARGIN, world.getMinY() - MARGIN);
    const Vec2 b(world.getMaxX() + MARGIN, world.getMaxY() + MARGIN);
    drawSegment(a, Vec2(b.x, a.y), HALF_WIDTH, RING_COLOR);
    drawSegment(Vec2(b.x, a.y), b, HALF_WIDTH, RING_COLOR);
    drawSegment(b, Vec2(a.x, b.y), HALF_WIDTH, RING_COLOR);
    drawSegment(Vec2(a.x, b.y), a, HALF_WIDTH, RING_COLOR);
}

}  // namespace engine
