#include "app/GameNode.h"

#include <cassert>

#include "app/GameContext.h"
#include "engine/Factory.h"

namespace zol {

GameNode* GameNode::create() {
    auto* node = new GameNode();
    return engine::finishCreate(node, node->init());
}

bool GameNode::init() {
    assert(GameContext::gameScheduler && "GameContext::init comes first");
    if (!engine::Node::init() || !GameContext::gameScheduler) return false;
    // Children added later take this scheduler too: the engine hands a node's own scheduler down.
    setScheduler(GameContext::gameScheduler.get());
    return true;
}

}  // namespace zol
