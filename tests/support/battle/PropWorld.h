#pragma once

// A battle world that records what props and dropped items ask of it (entering, leaving, removal,
// loot), and shows their nodes in a layer when it is given one.
#include <vector>

#include "battle/CombatWorld.h"
#include "battle/PickupObj.h"
#include "battle/Reactor.h"
#include "engine/Node.h"
#include "progress/Reward.h"

namespace zol::test {

class PropWorld : public CombatWorld {
public:
    struct Drop {
        std::vector<Reward> rewards;
        const Object* from;
        float height;
    };

    explicit PropWorld(engine::Node* layer = nullptr) : _layer(layer) {}

    using BattleWorld::enter;
    using BattleWorld::exit;

    void enter(Reactor* prop) override {
        enteredProps.push_back(prop);
        if (_layer) _layer->addChild(prop->getNode());
    }
    void exit(Reactor* prop) override {
        exitedProps.push_back(prop);
        prop->getNode()->removeFromParent();
    }
    void enter(PickupObj* pickup) override { enteredPickups.push_back(pickup); }
    void exit(PickupObj* pickup) override { exitedPickups.push_back(pickup); }
    void removeReactor(Reactor* prop) override { removedProps.push_back(prop); }
    void removePickupObj(PickupObj* pickup) override { removedPickups.push_back(pickup); }
    void genPickupObjs(const std::vector<Reward>& rewards, const Object& from, float height) override {
        drops.push_back({rewards, &from, height});
    }

    std::vector<Reactor*> enteredProps, exitedProps, removedProps;
    std::vector<PickupObj*> enteredPickups, exitedPickups, removedPickups;
    std::vector<Drop> drops;

private:
    engine::Node* _layer;
};

}  // namespace zol::test
