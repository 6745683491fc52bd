/*
 * Drives a stationary attacker by its own clock: the idle state waits for its second of the cycle
 * and picks a skill, the attack state starts it. The clock advances only while the gate is open.
 */
#include "battle/ScareCrowAI.h"

#include <cmath>

#include "battle/Mob.h"

namespace zol {

void ScareCrowAI::update(float dt) {
    if (!gateOpen(false)) return;
    elapsed += dt;
    if (state == AI_ATTACK)
        updateAttack();
    else
        updateIdle();
}

void ScareCrowAI::updateIdle() {
    // With fireSecond 1, an elapsed time of 9.7 floors to 9, leaves 1 and fires.
    if (static_cast<int>(std::floor(elapsed)) % CYCLE_SECONDS != fireSecond) return;
    skill = getRandomSkill();
    state = AI_ATTACK;
}

void ScareCrowAI::updateAttack() {
    if (!skill) {
        enterIdleState();
        return;
    }
    // The skill is kept while the owner is busy, and the next update tries again.
    if (owner->curStance() != STANCE_STAND) return;
    owner->startAttack(skill);
    skill = nullptr;
}

void ScareCrowAI::enterIdleState() {
    state = AI_IDLE;
    target = nullptr;
    owner->getPhysics().stop();
}

}  // namespace zol
