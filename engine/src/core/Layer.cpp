/*
 * Sets up a node as large as the window, placed by its origin corner but scaled and rotated about
 * its centre.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Factory.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    return finishCreate(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
