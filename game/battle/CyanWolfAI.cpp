/*
 * Picks each step of the chase from the distance to the target and the chosen skill: out of range
 * it closes in, in range it attacks, backs off or approaches to suit that skill's spacing.
 */
#include "battle/CyanWolfAI.h"

#include "battle/Mob.h"
#include "battle/Skill.h"

namespace zol {

void CyanWolfAI::updateChase() {
    if (giveUp(GIVE_UP_FACTOR, true)) return;
    copyTarget();
    if (!inRange()) {
        moveToTarget(true, closeIn(rangeR()), closeIn(rangeT()));
        return;
    }
    float spacing = 0.f;
    switch (skill->getId()) {
        case 20010:
        case 20011: state = AI_ATTACK; return;
        case 20012:
        case 20013: spacing = SPACING_NEAR; break;
        case 20014:
        case 20015: spacing = SPACING_FAR; break;
        default: moveAwayTarget(); return;
    }
    if (isNearBoundary(NEAR_BOUNDARY)) {
        state = AI_ATTACK;
        return;
    }
    // With a spacing of 90, a distance of 80 backs off, 150 attacks and 230 closes in.
    const float dx = dxToTarget();
    if (dx <= spacing)
        moveAwayTarget(spacing);
    else if (dx < SPACING_MAX)
        state = AI_ATTACK;
    else
        moveToTarget(true, closeIn(SPACING_MAX), closeIn(rangeT()));
}

}  // namespace zol
