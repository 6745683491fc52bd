#pragma once

#include <string>

#include "engine/Layer.h"

namespace zol {

// The battle's world layer: the map, the unit sprites with their shadows, and the world's effects.
// Every child it takes is first given the layer's own scheduler (the game scheduler), so pausing
// the battle halts whatever ends up in the world, including nodes that had a scheduler of their own.
class BattleLayer : public engine::Layer {
public:
    // Autoreleased; null when the layer cannot be initialised.
    static BattleLayer* create();

    using engine::Layer::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

protected:
    BattleLayer() = default;
};

}  // namespace zol
