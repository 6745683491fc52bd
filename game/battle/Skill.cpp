/*
 * Carries a skill from cast to damage. setOwner counts the strikes, startCast splits the total
 * damage over them and notes the first strike's sequence number, and attack uses the owner's
 * current number to find its share for each target. finishCast takes back the flags and
 * after-image that startCast set, so the two must be paired. The owner supplies the sequence
 * number, stats and current act.
 */
#include "battle/Skill.h"

#include <cstdlib>

#include "app/Utils.h"
#include "battle/BattleWorld.h"
#include "battle/Unit.h"
#include "battle/UnitSprite.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"

namespace zol {
namespace {

constexpr float SPARK_ROTATIONS[9] = {-40.f, -30.f, -20.f, -10.f, 0.f, 10.f, 20.f, 30.f, 40.f};

constexpr const char* BLOOD_ANIMATIONS[12] = {"tiny0", "tiny1", "tiny0", "tiny1", "small0", "small1",
                                              "mid0",  "mid1",  "big0",  "big1",  "big0",   "big1"};

// The hero's three special chains; a cast of theirs that hits nobody counts as a miss.
bool isHeroChain(int id) {
    // Drops the last two digits, so 10234 belongs to chain 10200.
    const int base = id - id % 100;
    return base == 10100 || base == 10200 || base == 10300;
}

}  // namespace

namespace Hit {
float calcRotate(int, int n) {
    // The second modulo keeps negative input in range: -1 becomes index 8, which is 40 degrees,
    // while 4 gives 0.
    return SPARK_ROTATIONS[((n % 9) + 9) % 9];
}
}  // namespace Hit

const char* bloodAnimationName(int size, int pick) {
    if (size < 1 || size > 4 || pick < 0 || pick > 5) return nullptr;
    // Sizes overlap in the table: size 1 covers entries 0 to 5, tiny0 to small1, and size 4 covers
    // 6 to 11, mid0 to big1.
    return BLOOD_ANIMATIONS[2 * size - 2 + pick];
}

Skill* Skill::makeSkill(int id) {
    return makeSkill(ResourceManager::instance().getSkillData(id));
}

Skill* Skill::makeSkill(const SkillData* data) {
    return data ? new Skill(data) : nullptr;
}

Skill::Skill(const SkillData* data) : _id(data->id), _flags(data->flags), _data(data) {}

void Skill::setOwner(Unit* owner) {
    _owner = owner;
    _hitCount = 0;
    if (owner) {
        const bool projectiles = (_flags & FLAG_PROJECTILE) != 0;
        const int acts = std::min(std::max(_data->actCount, 0), 4);
        for (int i = 0; i < acts; ++i) {
            const auto& act = _data->acts[i];
            // An act looped twice with three strikes adds 6.
            _hitCount += act.loop * owner->countActStrikes(act.act, projectiles);
        }
    }
    // At least one strike is assumed, because the count is a divisor in startCast and calcDamage.
    if (_hitCount < 1) _hitCount = 1;
}

float Skill::zTolerance() const {
    return _data->zTolerance > 0.f ? _data->zTolerance : physics::combat::zTolerance;
}

int Skill::cooldown() const {
    // A record value of 1.5 becomes 1500.
    return static_cast<int>(_data->cooldown * 1000.f);
}

bool Skill::usable() const {
    return _owner && _owner->isAlive();
}

void Skill::startCast() {
    if (!_owner) return;
    _hitsLanded = 0;
    if (_flags & FLAG_IRON_BODY) _owner->setFlag(Unit::ACT_IRON_BODY);
    if (_flags & FLAG_INVINCIBLE) _owner->setFlag(Unit::ACT_INVINCIBLE);
    if ((_flags & FLAG_AFTER_IMAGE) && _owner->getSprite()) _owner->getSprite()->enableAfterImage(true);
    // The cast's first strike is expected to carry the next number: with the owner at 7, strike 8
    // has index 0.
    _firstSeqno = _owner->getAttackSeqno() + 1;
    _totalDamage = static_cast<uint32_t>(static_cast<float>(_data->attack) +
                                         _data->attackPct * static_cast<float>(_owner->attack));
    const uint32_t share = _totalDamage / static_cast<uint32_t>(_hitCount);
    _hitDamage.assign(static_cast<size_t>(_hitCount), static_cast<int32_t>(share));
    // The last strike takes the remainder so the shares add up: 100 over 3 strikes is 33, 33 and
    // 34.
    _hitDamage.back() += static_cast<int32_t>(_totalDamage % static_cast<uint32_t>(_hitCount));
}

void Skill::finishCast() {
    if (!_owner) return;
    if (_flags & FLAG_IRON_BODY) _owner->clearFlag(Unit::ACT_IRON_BODY);
    if (_flags & FLAG_INVINCIBLE) _owner->clearFlag(Unit::ACT_INVINCIBLE);
    if ((_flags & FLAG_AFTER_IMAGE) && _owner->getSprite()) _owner->getSprite()->enableAfterImage(false);
    if (_id == ID_SUMMON) summon();
    // _hitsLanded was reset by startCast, so zero means that no attack call came during this cast.
    if (_hitsLanded == 0 && isHeroChain(_id)) AchievementManager::instance().onAttackMiss();
}

void Skill::summon() {
    BattleWorld* world = _owner->getScene();
    if (!world) return;
    // The last two digits of the caster's data id choose the helpers: 7 gives 11307 and 11407.
    const int kind = _owner->getDataId() % 100;
    const float x = _owner->getViewX();
    const float y = _owner->getViewY();
    world->genMob(SUMMON_UPPER_BASE + kind, x, y + SUMMON_OFFSET, 0.f, 0.f, 0);
    world->genMob(SUMMON_LOWER_BASE + kind, x, y - SUMMON_OFFSET, 0.f, 0.f, 0);
}

int Skill::calcDamage(const Unit* target) const {
    if (!_owner || !target) return 0;
    // Unsigned subtraction turns a number before the cast into a huge index, which the next check
    // rejects with 0 damage.
    const uint32_t index = _owner->getAttackSeqno() - _firstSeqno;
    if (index >= static_cast<uint32_t>(_hitCount) || index >= _hitDamage.size()) return 0;
    // Armor is spread over the strikes as well: a share of 33 against armor 9 with 3 strikes deals
    // 30, and a valid strike deals at least 1.
    const int damage = _hitDamage[index] - target->armor / _hitCount;
    return damage < 1 ? 1 : damage;
}

bool Skill::rollCritical() const {
    const int r = static_cast<int>(lrand48() % 100);
    return r <= _data->crtRate + _owner->crtRate;
}

void Skill::attack(Unit* target) {
    if (!_owner || !target) return;
    ++_hitsLanded;
    int damage = calcDamage(target);
    const bool critical = rollCritical();
    if (critical) damage *= 2;
    _owner->doAttack(target, this);

    float pushX = 0.f;
    float pushY = 0.f;
    // Once the owner has another current skill there is no act to read, so the target still takes
    // damage but gets no push, spark, blood or shake.
    const SkillAnimationData::AnimationData* act = _owner->getCurrentSkill() == this ? _owner->currentAct() : nullptr;
    BattleWorld* world = _owner->getScene();
    if (act) {
        const float rotation = Hit::calcRotate(0, static_cast<int>(_owner->getAttackSeqno() % 9));
        pushX = static_cast<float>(act->xforce);
        pushY = static_cast<float>(act->yforce);
        UnitSprite* targetSprite = target->getSprite();
        if (targetSprite && !act->hit.empty())
            targetSprite->playHit(act->hit, _data->type != 0 ? HIT_SCALE_SPECIAL : HIT_SCALE_NORMAL, rotation);
        if (targetSprite && act->blood >= 1 && act->blood <= 4)
            targetSprite->playTrigEffect(BLOOD_SKELETON, bloodAnimationName(act->blood, randInRange(0, 5)), 1.f,
                                         rotation);
        if (act->camshake != -1 && world) world->shakeCamera(act->camshake, STRIKE_SHAKE_TIME, true);
    }
    if (world) world->incComboNumber(_owner->getCamp());
    if (target->getSprite())
        target->getSprite()->playDamageNumber(damage, critical, world ? world->damageNumberParent() : nullptr);
    target->beAttacked(_owner, damage, pushX, pushY);
}

}  // namespace zol
