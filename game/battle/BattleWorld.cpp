/*
 * Holds a point inside the walkable area: x between the current boundaries, z between the depth
 * limits of the world.
 */
#include "battle/BattleWorld.h"

namespace zol {
namespace {

void clampLowerFirst(float* v, float lo, float hi) {
    if (*v < lo) *v = lo;
    if (*v > hi) *v = hi;
}

}  // namespace

void BattleWorld::trimXZ(float* x, float* z) const {
    float maxX = 0.f;
    float minX = 0.f;
    getCurrentBoundary(&maxX, &minX);
    clampLowerFirst(x, minX, maxX);
    clampLowerFirst(z, minZ(), maxZ());
}

}  // namespace zol
