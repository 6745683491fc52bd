/*
 * Looks up a prop record, picks the class by its type and hands out the prop only once its init
 * has succeeded. The caller owns the returned pointer.
 */
#include "battle/ReactorFactory.h"

#include <cstdint>
#include <memory>

#include "battle/BattleCounters.h"
#include "battle/Reactor.h"
#include "battle/SceneObj.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

uint32_t nextReactorId() {
    return BattleCounters::next(BattleCounters::REACTOR);
}

}  // namespace

Reactor* ReactorFactory::make(int id, float x, float y, float z) {
    return make(id, x, y, z, ResourceManager::instance());
}

Reactor* ReactorFactory::make(int id, float x, float y, float z, ResourceManager& tables) {
    const ReactorData* data = tables.getReactorData(id);
    if (!data) return nullptr;
    // Holds the prop until init succeeds, so a failed one is deleted here; release then passes
    // ownership to the caller.
    std::unique_ptr<Reactor> prop;
    if (data->type == TYPE_PLAIN)
        prop = std::make_unique<Reactor>(nextReactorId(), *data, tables);
    else if (data->type == TYPE_BREAKABLE)
        prop = std::make_unique<SceneObj>(nextReactorId(), *data, tables);
    else
        return nullptr;
    return prop->init(x, y, z) ? prop.release() : nullptr;
}

}  // namespace zol
