/*
 * Steers by keys alone: a call clears the key set of the unit's physics, then compares position
 * and target axis by axis and holds at most one key for each. Nothing is remembered between calls,
 * so a caller repeats the call until it returns true.
 */
#include "battle/MobMovement.h"

#include <cmath>

#include "battle/Unit.h"

namespace zol::movement {
namespace {

// Sets the key of one axis when the unit is not there; true when it is.
bool stepX(UnitPhysics::Keys& keys, float from, float to, float tol) {
    if (std::fabs(from - to) <= tol) return true;
    (from < to ? keys.right : keys.left) = true;
    return false;
}

bool stepZ(UnitPhysics::Keys& keys, float from, float to, float tol) {
    if (std::fabs(from - to) <= tol) return true;
    (from > to ? keys.down : keys.up) = true;
    return false;
}

}  // namespace

bool straightToPoint(Unit& unit, float x, float z, float tolX, float tolZ) {
    UnitPhysics::Keys& keys = unit.getPhysics().keys;
    keys = {};
    const bool zThere = stepZ(keys, unit.getZ(), z, tolZ);
    const bool xThere = stepX(keys, unit.getX(), x, tolX);
    return zThere && xThere;
}

bool moveToPoint(Unit& unit, bool zFirst, float x, float z, float tolX, float tolZ) {
    UnitPhysics::Keys& keys = unit.getPhysics().keys;
    keys = {};
    // The && stops at the first axis not there yet, so the second gets no key: from x 0, z 0 to x
    // 100, z 50 it holds up alone, then right.
    if (zFirst) return stepZ(keys, unit.getZ(), z, tolZ) && stepX(keys, unit.getX(), x, tolX);
    return stepX(keys, unit.getX(), x, tolX) && stepZ(keys, unit.getZ(), z, tolZ);
}

}  // namespace zol::movement
