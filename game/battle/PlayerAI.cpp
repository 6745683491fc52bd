/*
 * Steers a mob through chase and attack around one chosen skill, held in the field skill. The
 * constructor fixes a combo range by AI level, getRandomSkill falls back on its first id, and
 * updateAttack walks it by putting the next id into skill. Coming into range leads from chase to
 * attack, and a finished skill leads back to chase.
 */
#include "battle/PlayerAI.h"

#include <vector>

#include "battle/Mob.h"
#include "battle/MobMovement.h"
#include "battle/Skill.h"

namespace zol {

PlayerAI::PlayerAI(Mob* mob) : MobAI(mob) {
    idleTimer = FIRST_IDLE_TICKS;
    const int level = owner->getAILevel();
    if (level >= 3) {
        comboFirst = 10009;
        comboLast = 10012;
    } else if (level == 2) {
        comboFirst = 10001;
        comboLast = 10004;
    } else {
        comboFirst = 10005;
        comboLast = 10008;
    }
}

bool PlayerAI::inHeroChains(int32_t id) {
    // Drops the last two digits, so 10203 belongs to chain 10200.
    const int32_t chain = id - id % 100;
    return chain == 10100 || chain == 10200 || chain == 10300;
}

Skill* PlayerAI::getRandomSkill() {
    std::vector<int32_t> ready;
    for (int32_t id : owner->getSkillIds())
        if (inHeroChains(id) && !owner->isSkillCooling(id)) ready.push_back(id);
    const int32_t id =
        ready.empty() ? comboFirst : ready[static_cast<size_t>(r() % static_cast<long>(ready.size()))];
    skill = owner->getSkill(id);
    return skill;
}

void PlayerAI::updateChase() {
    if (giveUp(GIVE_UP_FACTOR, false)) return;
    copyTarget();
    if (inRange())
        state = AI_ATTACK;
    else
        moveToTarget(true, closeIn(rangeR()), closeIn(rangeT()));
}

bool PlayerAI::moveToTarget(bool zFirst, float tolX, float tolZ) {
    if (approach == APPROACH_STRAIGHT)
        return movement::straightToPoint(*owner, targetPos.x, targetPos.z, tolX, tolZ);
    return movement::moveToPoint(*owner, zFirst, targetPos.x, targetPos.z, tolX, tolZ);
}

void PlayerAI::updateAttack() {
    const bool usable = target && target->isAlive() && target->canBeAttacked();
    // Rolled again before each strike, so a combo can break off midway. With aiLevel() at 3, a
    // remainder of 0 out of four gives up.
    if (!usable || r() % (aiLevel() + 1) == 0) {
        enterWanderState();
        return;
    }
    if (skill) {
        faceTarget();
        owner->startAttack(skill);
        lastSkillId = skill->getId();
        // Returns with the state unchanged, so the next call strikes on: in the range 10001 to
        // 10004, 10003 queues 10004, and 10004 ends the run.
        if (lastSkillId >= comboFirst && lastSkillId < comboLast) {
            skill = owner->getSkill(lastSkillId + 1);
            return;
        }
        skill = nullptr;
    }
    enterChaseState(target);
}

}  // namespace zol
