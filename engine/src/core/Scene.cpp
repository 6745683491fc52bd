/*
 * A scene that fills the window: init() takes the Director's window size, and create() builds and
 * initialises it through finishCreate().
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Factory.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return finishCreate(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
