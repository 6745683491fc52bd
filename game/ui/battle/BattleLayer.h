#pragma once

#include <string>

#include "engine/Layer.h"
#include "engine/RefPtr.h"

namespace zol {

class UnitSprite;

// The battle's world layer: the map, the unit sprites with their shadows, and the world's effects.
// Every child it takes is first given the layer's own scheduler (the game scheduler), so pausing
// the battle halts whatever ends up in the world, including nodes that had a scheduler of their own.
// Floor shadows lie on the floor: all of them in one node under every unit (one batch), above the
// map; each still follows its unit.
class BattleLayer : public engine::Layer {
public:
    static constexpr int Z_MAP = -2;
    static constexpr int Z_FLOOR = -1;

    // Autoreleased; null when the layer cannot be initialised.
    static BattleLayer* create();

    // The sprite by its depth among the world's nodes, its shadow on the floor; null is ignored.
    void addUnitSprite(UnitSprite* sprite);
    void removeUnitSprite(UnitSprite* sprite);
    // The node the floor shadows lie in; made with the first unit.
    engine::Node* getFloor() const { return _floor.get(); }

    using engine::Layer::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

protected:
    BattleLayer() = default;

private:
    engine::RefPtr<engine::Node> _floor;
};

}  // namespace zol
