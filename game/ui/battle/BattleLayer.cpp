#include "ui/battle/BattleLayer.h"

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

}  // namespace zol
