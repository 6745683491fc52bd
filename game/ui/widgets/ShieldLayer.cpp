/*
 * Covers the visible rectangle with a colour and ends each touch that gets to its listener.
 */
#include "ui/widgets/ShieldLayer.h"

#include "app/VisibleRect.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Factory.h"

namespace zol {

ShieldLayer* ShieldLayer::create(const engine::Color4B& color) {
    auto* layer = new ShieldLayer();
    return engine::finishCreate(layer, layer->initShield(color));
}

ShieldLayer::~ShieldLayer() = default;

bool ShieldLayer::initShield(const engine::Color4B& color) {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    if (!initWithColor(color, visible.size.width, visible.size.height)) return false;
    // The visible rectangle need not start at zero: with an origin of (0, 40), a layer left at (0,
    // 0) would miss the top 40 units.
    setPosition(visible.origin);
    return true;
}

void ShieldLayer::onEnter() {
    LayerColor::onEnter();
    // Registered once: the listener stays with the node, paused while it is off stage.
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // Returning false declines the touch for this layer; stopPropagation is what keeps it from
    // listeners further on.
    listener_->onTouchBegan = [](engine::Touch*, engine::Event* event) {
        event->stopPropagation();
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

}  // namespace zol
