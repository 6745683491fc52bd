/*
 * Creates a pickup under a fresh id from the battle counters and hands it over only once its init
 * has succeeded.
 */
#include "battle/PickupObjFactory.h"

#include <cstdint>
#include <memory>

#include "battle/BattleCounters.h"
#include "battle/PickupObj.h"

namespace zol {
namespace {

uint32_t nextPickupId() {
    return BattleCounters::next(BattleCounters::PICKUP);
}

}  // namespace

PickupObj* PickupObjFactory::make(int itemId, int count, float x, float y, float z) {
    auto pickup = std::make_unique<PickupObj>(nextPickupId());
    // On success the caller owns the raw pointer; otherwise the unique_ptr deletes the half-built
    // item.
    return pickup->init(itemId, count, x, y, z) ? pickup.release() : nullptr;
}

}  // namespace zol
