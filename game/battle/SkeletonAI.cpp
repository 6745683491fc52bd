/*
 * Adapts the shared mob behaviour by distance: a chosen cut may be swapped for a lunge, and the
 * skill held decides the walking path.
 */
#include "battle/SkeletonAI.h"

#include <cmath>

#include "battle/Mob.h"
#include "battle/MobMovement.h"
#include "battle/Skill.h"

namespace zol {

Skill* SkeletonAI::getRandomSkill() {
    Skill* chosen = MobAI::getRandomSkill();
    if (!chosen || chosen->getId() != SKILL_CUT) return chosen;
    // Only x counts: 399 away keeps the cut, exactly 400 takes the lunge.
    if (std::fabs(owner->getX() - targetPos.x) < LUNGE_FROM) return chosen;
    return owner->getSkill(SKILL_LUNGE);
}

bool SkeletonAI::moveToTarget(bool, float tolX, float tolZ) {
    if (skill && skill->getId() == SKILL_CUT)
        return movement::straightToPoint(*owner, targetPos.x, targetPos.z, tolX, tolZ);
    // The caller's zFirst is ignored; this path passes true.
    return movement::moveToPoint(*owner, true, targetPos.x, targetPos.z, tolX, tolZ);
}

}  // namespace zol
