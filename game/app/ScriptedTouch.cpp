/*
 * Simulates taps through the event dispatcher and answers what the running scene shows. A tap on a
 * node is turned into a world point first, and that point alone is dispatched, so whatever listens
 * there gets the touch; isShown lets a caller check the node beforehand.
 */
#include "app/ScriptedTouch.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "ui/battle/ShadowLayer.h"

namespace zol::ScriptedTouch {

void tap(const engine::Vec2& at) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    dispatcher->handleTouchBegan(TOUCH_ID, at);
    dispatcher->handleTouchEnded(TOUCH_ID, at);
}

void tap(const engine::Node& node) { tap(worldCentre(node)); }

engine::Vec2 worldCentre(const engine::Node& node) { return node.convertToWorldSpace(engine::Vec2::ZERO); }

bool isShown(const engine::Node& node) {
    const engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    // Climbs from the node to the running scene; a chain that ends without meeting the scene
    // counts as not shown.
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == scene) return node.isRunning();
    }
    return false;
}

ShadowLayer* frontOverlay() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    ShadowLayer* front = nullptr;
    for (const auto& child : scene->getChildren()) {
        auto* overlay = dynamic_cast<ShadowLayer*>(child.get());
        // With >= a later child wins a tie: of two overlays at z 1000, the second is returned.
        if (overlay && overlay->isVisible() && (!front || overlay->getLocalZOrder() >= front->getLocalZOrder()))
            front = overlay;
    }
    return front;
}

}  // namespace zol::ScriptedTouch
