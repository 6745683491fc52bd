/*
 * Closes in until the chosen skill reaches, then picks between attacking and retreating by
 * horizontal distance.
 */
#include "battle/KeepDistanceAI.h"

#include "battle/Mob.h"
#include "battle/Skill.h"

namespace zol {

void KeepDistanceAI::updateChase() {
    if (giveUp(GIVE_UP_FACTOR, true)) return;
    copyTarget();
    if (!inRange()) {
        moveToTarget(true, closeIn(rangeR()), closeIn(rangeT()));
        return;
    }
    // Cut to a whole number: range 75 gives 37, so a distance of 37 still retreats.
    const float half = static_cast<float>(static_cast<int>(skill->range() * 0.5f));
    if (dxToTarget() > half || isNearBoundary(NEAR_BOUNDARY))
        state = AI_ATTACK;
    else
        moveAwayTarget(half);
}

}  // namespace zol
