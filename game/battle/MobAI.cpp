/*
 * Runs a mob's decisions as a state machine ticked by Mob::update. Idle counts down to a chase; a
 * chase draws a skill and a way of approach, walks until the hero is in range and turns to attack;
 * an attack starts the skill, falls back to the chase or backs away, and evading ends in idle. The
 * states share the target, a copy of its position, the chosen skill and the outflanking waypoints.
 * Movement is expressed through the owner's physics, and variants override single steps.
 */
#include "battle/MobAI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "battle/GameScene.h"
#include "battle/Mob.h"
#include "battle/MobMovement.h"
#include "battle/Skill.h"
#include "battle/Unit.h"

namespace zol {

long MobAI::r() {
    return lrand48();
}

MobAI::MobAI(Mob* mob) : owner(mob) {
    approach = static_cast<int32_t>(r() % 3);
    // The lambda calls the virtual onStandup when the event fires, so a variant's override runs
    // although the base constructor registers it.
    owner->addEventListener(Unit::UNIT_EVENT_RISE_END, [this](Event&) { onStandup(); });
}

GameScene* MobAI::scene() const {
    return owner->getGameScene();
}

int MobAI::aiLevel() const {
    // The level is a factor of the divisor in giveUp, so a level of 0 would mean a remainder by
    // zero.
    return std::max(1, owner->getAILevel());
}

bool MobAI::gateOpen(bool withProvoke) const {
    const GameScene* world = scene();
    if (!world || !world->isEnabled()) return false;
    if (!owner->isAlive() || !owner->canWalk()) return false;
    return !(withProvoke && owner->hasFlag(Unit::ACT_PROVOKE));
}

void MobAI::update(float) {
    // The hero is the only target; once it has left the world the pointer is stale.
    if (target && target != scene()->heroUnit()) target = nullptr;
    if (!gateOpen(true)) return;
    // The target is looked up anew only while idle or wandering; the other states keep the one
    // they started with.
    if (state == AI_IDLE || state == AI_WANDER) target = owner->findNearestEnemy();
    switch (state) {
        case AI_IDLE:
            // After goIdle sets 70, the chase starts on the 70th tick that passes the gate. With
            // no hero to chase nothing changes and the count keeps falling, so the first tick that
            // finds one starts the chase.
            if (idleTimer-- <= 1) enterChaseState(target);
            break;
        case AI_WANDER: updateWander(); break;
        case AI_ATTACK: updateAttack(); break;
        case AI_EVADE: updateEvade(); break;
        case AI_CHASE:
        default: updateChase(); break;
    }
}

void MobAI::enterChaseState(Unit* unit) {
    if (!unit) return;
    skill = getRandomSkill();
    state = AI_CHASE;
    target = unit;
    approach = static_cast<int32_t>(r() % 3);
}

void MobAI::goIdle() {
    state = AI_IDLE;
    target = nullptr;
    owner->getPhysics().stop();
    idleTimer = IDLE_TICKS;
}

Skill* MobAI::getRandomSkill() {
    std::vector<int32_t> ready;
    for (int32_t id : owner->getSkillIds())
        if (!owner->isSkillCooling(id)) ready.push_back(id);
    // With every skill cooling the chase goes on without one: the mob walks but cannot come into
    // range.
    if (ready.empty()) return nullptr;
    const int32_t id = ready[static_cast<size_t>(r() % static_cast<long>(ready.size()))];
    skill = owner->getSkill(id);
    return skill;
}

void MobAI::copyTarget() {
    if (target) targetPos = target->getPos();
}

float MobAI::rangeR() const {
    return skill ? static_cast<float>(static_cast<unsigned>(skill->range())) : 0.f;
}

float MobAI::rangeT() const {
    return skill ? static_cast<float>(static_cast<unsigned>(skill->zTolerance())) : 0.f;
}

bool MobAI::inRange() const {
    // Both comparisons are strict, so the zero ranges of a missing skill never match.
    return std::fabs(owner->getX() - targetPos.x) < rangeR() && std::fabs(owner->getZ() - targetPos.z) < rangeT();
}

float MobAI::closeIn(float d) {
    // A range of 120 gives a walking tolerance of 119; ranges below 1 give 0.
    return std::max(d - 1.f, 0.f);
}

float MobAI::dxToTarget() const {
    return std::fabs(owner->getX() - targetPos.x);
}

void MobAI::faceTarget() {
    owner->setFacingTo(target);
}

bool MobAI::giveUp(int factor, bool provokes) {
    if (!target) {
        goIdle();
        return true;
    }
    // At level 3 with factor 100 the chance is one in 300 per tick, so higher levels chase longer.
    if (r() % (aiLevel() * factor) != 0) return false;
    goIdle();
    if (provokes && r() % PROVOKE_CHANCE == 0) owner->provoke();
    return true;
}

void MobAI::updateChase() {
    if (giveUp(GIVE_UP_FACTOR, true)) return;
    copyTarget();
    if (inRange())
        state = AI_ATTACK;
    else
        moveToTarget(true, closeIn(rangeR()), closeIn(rangeT()));
}

void MobAI::updateAttack() {
    if (!target || !target->isAlive() || !target->canBeAttacked()) {
        goIdle();
        return;
    }
    if (r() % EVADE_CHANCE == 0) {
        state = AI_EVADE;
        return;
    }
    const float range = skill ? skill->range() : -1.f;
    const float tol = skill ? skill->zTolerance() : -1.f;
    const float dz = owner->distanceZ(target);
    const float dx = owner->distanceX(target);
    // Chasing compares with the range cut to a whole number, here it is the exact one: 120.7 is
    // chased to within 120, which also passes this test.
    if (dz < tol && dx < range && skill) {
        faceTarget();
        owner->startAttack(skill);
        // Once the skill is used up, the next attack tick sees a range of -1, which no distance
        // meets, and returns to the chase for a new draw.
        skill = nullptr;
        return;
    }
    // Standing exactly on the edge of the range neither attacks nor chases; the mob waits a tick.
    if (dz <= tol && dx <= range) return;
    enterChaseState(target);
}

void MobAI::updateEvade() {
    if (moveAwayTarget()) goIdle();
}

void MobAI::updateWander() {
    if (!moveToTarget(true, WANDER_TOLERANCE, WANDER_TOLERANCE)) return;
    if (target && target->canBeAttacked()) enterChaseState(target);
}

void MobAI::enterWanderState() {
    state = AI_WANDER;
    const long sx = r() % 2 ? 1 : -1;
    // The remainder keeps the sign, so offX runs from -299 to 299 and the goal lies between 499
    // left and 99 right of the mob.
    const long offX = (sx * r()) % 300;
    const long sz = r() % 2 ? 1 : -1;
    const long offZ = (sz * r()) % 300;
    float x = owner->getX() - 200.f - static_cast<float>(offX);
    float z = owner->getZ() - 150.f - static_cast<float>(offZ);
    if (const GameScene* world = scene()) {
        // The upper limit is applied last and wins where the section is narrower than both margins
        // together.
        x = std::min(std::max(x, world->minCurrentX() + WANDER_MARGIN_X), world->maxCurrentX() - WANDER_MARGIN_X);
        z = std::min(std::max(z, world->minZ() + WANDER_MARGIN_Z), world->maxZ() - WANDER_MARGIN_Z);
    }
    targetPos.x = x;
    targetPos.z = z;
}

bool MobAI::moveToTarget(bool zFirst, float tolX, float tolZ) {
    switch (approach) {
        case APPROACH_STRAIGHT: return movement::straightToPoint(*owner, targetPos.x, targetPos.z, tolX, tolZ);
        // Outflanking uses its own tolerance of 15 and ignores the caller's.
        case APPROACH_OUTFLANK: return outflankTarget(OUTFLANK_TOLERANCE, OUTFLANK_TOLERANCE);
        default: return movement::moveToPoint(*owner, zFirst, targetPos.x, targetPos.z, tolX, tolZ);
    }
}

bool MobAI::outflankTarget(float tolX, float tolZ) {
    // Waypoints are fixed when the manoeuvre begins and do not follow the hero. With the mob at
    // (600, 100), the target at (400, 200) and range 120, the first is x 400 with depth between 50
    // and 150, the second (280, 200), before trimming to the walkable area.
    if (!outflanking) {
        const float range = skill ? skill->range() : -1.f;
        const float spread = static_cast<float>(static_cast<double>(r()) / 2147483648.0) * OUTFLANK_DEPTH_SPREAD;
        wp1x = targetPos.x;
        wp2z = targetPos.z;
        wp2x = targetPos.x < owner->getX() ? targetPos.x - range : targetPos.x + range;
        wp1z = targetPos.z >= owner->getZ() ? targetPos.z - OUTFLANK_DEPTH_MIN - spread
                                            : targetPos.z + OUTFLANK_DEPTH_MIN + spread;
        owner->getPhysics().trimXZ(&wp1x, &wp1z);
        owner->getPhysics().trimXZ(&wp2x, &wp2z);
        firstLegDone = false;
        outflanking = true;
    } else if (firstLegDone) {
        if (!movement::moveToPoint(*owner, false, wp2x, wp2z, tolX, tolZ)) return false;
        outflanking = false;
        firstLegDone = false;
        return true;
    }
    firstLegDone = movement::straightToPoint(*owner, wp1x, wp1z, tolX, tolZ);
    return false;
}

bool MobAI::moveAwayTarget(float minDistX) {
    UnitPhysics::Keys& keys = owner->getPhysics().keys;
    // Last tick's keys are released first, or the mob would go on walking after it has got away.
    keys = {};
    if (!target) return true;
    copyTarget();
    if (std::fabs(owner->getX() - targetPos.x) <= minDistX) {
        (owner->getX() < targetPos.x ? keys.left : keys.right) = true;
        return false;
    }
    if (std::fabs(owner->getZ() - targetPos.z) > EVADE_DEPTH) return true;
    (owner->getZ() < targetPos.z ? keys.up : keys.down) = true;
    return false;
}

bool MobAI::isNearBoundary(float d) const {
    const GameScene* world = scene();
    if (!world) return false;
    float maxX = 0.f;
    float minX = 0.f;
    // The maximum is passed first, then the minimum; swapping them would compile unnoticed.
    world->getCurrentBoundary(&maxX, &minX);
    return owner->getX() - d <= minX || owner->getX() + d >= maxX;
}

void MobAI::counterOnStandup(int skillId) {
    const GameScene* world = scene();
    if (!world || !world->isBossMob(owner->getDataId())) return;
    state = AI_ATTACK;
    skill = owner->getSkill(skillId);
    if (!skill) return;
    faceTarget();
    owner->startAttack(skill);
    skill = nullptr;
}

}  // namespace zol
