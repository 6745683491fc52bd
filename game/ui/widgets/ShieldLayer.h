#pragma once

#include "engine/Color.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace zol {

// A colour layer over the visible rectangle that stops every touch from reaching what is drawn
// beneath it, wherever the touch lands; what is drawn above it still gets its touches. The modal
// backdrop behind panels.
class ShieldLayer : public engine::LayerColor {
public:
    static ShieldLayer* create(const engine::Color4B& color);
    ~ShieldLayer() override;
    void onEnter() override;

protected:
    ShieldLayer() = default;
    bool initShield(const engine::Color4B& color);

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

}  // namespace zol
