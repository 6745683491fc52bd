/*
 * Keeps the world's nodes on one scheduler and parts each unit's shadow from its sprite: the
 * shadow goes into a shared floor node, made on first need, the sprite into the layer itself.
 */
#include "ui/battle/BattleLayer.h"

#include "battle/UnitSprite.h"
#include "engine/Factory.h"

namespace zol {

BattleLayer* BattleLayer::create() {
    auto* layer = new BattleLayer();
    return engine::finishCreate(layer, layer->init());
}

void BattleLayer::addChild(engine::Node* child, int localZOrder, int tag) {
    if (child && getScheduler()) child->setScheduler(getScheduler());
    engine::Layer::addChild(child, localZOrder, tag);
}

void BattleLayer::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    if (child && getScheduler()) child->setScheduler(getScheduler());
    engine::Layer::addChild(child, localZOrder, name);
}

void BattleLayer::addUnitSprite(UnitSprite* sprite) {
    if (!sprite) return;
    if (engine::Node* shadow = sprite->getShadowNode()) {
        if (!_floor) {
            _floor = engine::Node::create();
            addChild(_floor.get(), Z_FLOOR);
        }
        shadow->removeFromParent();
        // The shadow is added to the floor node directly, past this layer's addChild, so its
        // scheduler has to be set here.
        if (getScheduler()) shadow->setScheduler(getScheduler());
        _floor->addChild(shadow, shadow->getLocalZOrder());
    }
    addChild(sprite, sprite->getLocalZOrder());
}

void BattleLayer::removeUnitSprite(UnitSprite* sprite) {
    if (!sprite) return;
    // The shadow hangs under the floor, so removing the sprite alone would leave it lying there.
    if (engine::Node* shadow = sprite->getShadowNode()) shadow->removeFromParent();
    sprite->removeFromParent();
}

}  // namespace zol
