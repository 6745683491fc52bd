/*
 * Builds the scene around one welcome layer and sends two key routes into the same quit request: a
 * keyboard listener made in init, and the back action of a focus scope. The scope exists only
 * between onEnter and onExit, while the listener is bound to the scene node itself. When the scene
 * is cleaned up, it asks the game context to release it if it is still the stored one.
 */
#include "ui/menu/WelcomeScene.h"

#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "app/VisibleRect.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "ui/menu/WelcomeLayer.h"

namespace zol {

WelcomeScene* WelcomeScene::create() {
    auto* scene = new WelcomeScene();
    return engine::finishCreate(scene, scene->init());
}

WelcomeScene::~WelcomeScene() = default;

bool WelcomeScene::init() {
    if (!Scene::init()) return false;
    layer_ = WelcomeLayer::create();
    if (!layer_) return false;
    layer_->setPosition(VisibleRect::getLayerOrigin());
    addChild(layer_, 0, LAYER_TAG);

    listener_ = engine::EventListenerKeyboard::create();
    listener_->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void WelcomeScene::onEnter() {
    Scene::onEnter();
    engine::FocusScopeDef scope;
    scope.back = [] { PlatformInterface::quitRequest(); };
    engine::FocusNavigator::instance().addScope(this, scope);
}

void WelcomeScene::onExit() {
    engine::FocusNavigator::instance().removeScope(this);
    Scene::onExit();
}

void WelcomeScene::cleanup() {
    Scene::cleanup();
    // The comparison keeps a scene the context does not hold from releasing another one stored
    // there. The release may drop a reference to this object, so it stays the last step.
    if (GameContext::welcomeScene_ == this) GameContext::releaseWelecomeScene();
}

void WelcomeScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* event) {
    const bool deviceKey = keyCode == engine::KeyCode::KEY_BACK ||
                           keyCode == engine::KeyCode::KEY_BACKSPACE || keyCode == engine::KeyCode::KEY_MENU;
    if (!deviceKey) return;
    if (event) event->stopPropagation();
    PlatformInterface::quitRequest();
}

}  // namespace zol
