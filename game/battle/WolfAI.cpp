/*
 * Moves a wolf by choosing between a walk and a jump from the distances to its target and random
 * draws. The chase copies the target first, because both jumps aim from that stored position. The
 * scene, when there is one, trims the landing point before the jump starts.
 */
#include "battle/WolfAI.h"

#include <cmath>

#include "battle/GameScene.h"
#include "battle/Mob.h"
#include "battle/MobMovement.h"

namespace zol {

void WolfAI::updateChase() {
    if (giveUp(GIVE_UP_FACTOR, true)) return;
    copyTarget();
    const float dx = dxToTarget();
    const float dz = std::fabs(owner->getZ() - targetPos.z);
    if (inRange()) {
        state = AI_ATTACK;
    } else if (dx < CLOSE_X && dz > OFF_DEPTH) {
        // With evenly spread draws this evades 1 time in 6, trots 5 in 24 and feints 15 in 24,
        // since the second draw is made only after the first fails.
        if (r() % 6 == 0)
            jumpAwayToEvade();
        else if (r() % 4 == 0)
            movement::straightToPoint(*owner, targetPos.x, targetPos.z, TROT_TOL_X, TROT_TOL_Z);
        else
            jumpFeint();
    } else if (dx < TROT_X) {
        movement::straightToPoint(*owner, targetPos.x, targetPos.z, TROT_TOL_X, TROT_TOL_Z);
    } else if (dx == TROT_X) {
        if (owner->curStance() != STANCE_JUMP) {
            faceTarget();
            owner->jumpTo(target->getX(), target->getZ(), JUMP_HEIGHT);
        }
    } else {
        jumpFeint();
    }
}

void WolfAI::jumpFeint() {
    float x = targetPos.x + (r() % 2 ? FEINT_X : -FEINT_X);
    float z = targetPos.z;
    switch (r() % 3) {
        case 2: z += FEINT_Z; break;
        case 1: z -= FEINT_Z; break;
        default: break;
    }
    if (GameScene* world = scene()) world->trimXZ(&x, &z);
    faceTarget();
    owner->jumpTo(x, z, JUMP_HEIGHT);
}

void WolfAI::jumpAwayToEvade() {
    // Measured from the target, not the wolf: a target at x 1000 gives 720 or 1280 before
    // trimming, so the jump can cross over it.
    float x = targetPos.x + (r() % 2 ? EVADE_JUMP_X : -EVADE_JUMP_X);
    float z = owner->getZ();
    if (GameScene* world = scene()) world->trimXZ(&x, &z);
    owner->jumpTo(x, z, JUMP_HEIGHT);
}

void WolfAI::updateAttack() {
    if (r() % EVADE_CHANCE != 0)
        MobAI::updateAttack();
    else
        jumpAwayToEvade();
}

}  // namespace zol
