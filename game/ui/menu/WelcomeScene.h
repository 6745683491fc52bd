#pragma once

#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace engine {
class Event;
}

namespace zol {

class WelcomeLayer;

// The first scene of the game: the welcome layer, and the device keys (back, backspace, menu)
// asking the host for its quit dialog at any moment, the logo's included. Other keys do nothing.
class WelcomeScene : public engine::Scene {
public:
    static constexpr int LAYER_TAG = 100;

    static WelcomeScene* create();
    ~WelcomeScene() override;

    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);
    // A cleaned-up welcome scene cannot show again (its actions are gone): the game context lets
    // go of it, so it dies with the director's hold, while the GL context is still there.
    void cleanup() override;
    // Modal for the keys: its start button takes them; back is the device's back.
    void onEnter() override;
    void onExit() override;
    WelcomeLayer* getLayer() const { return layer_; }

protected:
    WelcomeScene() = default;
    bool init() override;

private:
    WelcomeLayer* layer_ = nullptr;  // a child
    engine::RefPtr<engine::EventListenerKeyboard> listener_;
};

}  // namespace zol
