#pragma once

#include "engine/Node.h"

namespace zol {

// A node of the battle: it and every descendant added to it run on the game scheduler, so pausing
// the battle pauses them while the menus on the root scheduler go on. Needs GameContext::init.
class GameNode : public engine::Node {
public:
    // Autoreleased; null when the node cannot be initialised.
    static GameNode* create();

protected:
    GameNode() = default;
    bool init() override;
};

}  // namespace zol
