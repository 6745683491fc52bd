#pragma once

#include <cstdint>
#include <vector>

#include "data/BattleRecords.h"

// One skill of one unit, reused for every cast: how much a cast deals and how that is split over
// its strikes, crits, and what a struck target feels (push, launch, spark, blood, camera shake,
// damage number); during a cast the caster may have iron body, invincibility and after-images.
// Which targets a strike touches is the unit's hit test; the skill hears each one through attack.
namespace zol {

class Unit;

class Skill {
public:
    static constexpr uint32_t FLAG_IRON_BODY = 0x01;
    static constexpr uint32_t FLAG_AFTER_IMAGE = 0x02;
    static constexpr uint32_t FLAG_PROJECTILE = 0x04;
    static constexpr uint32_t FLAG_PROJECTILE_NO_DAMAGE = 0x10;
    static constexpr uint32_t FLAG_INVINCIBLE = 0x20;
    static constexpr float HIT_SCALE_SPECIAL = 1.f;
    static constexpr float HIT_SCALE_NORMAL = 0.8f;
    static constexpr float STRIKE_SHAKE_TIME = 0.5f;
    static constexpr const char* BLOOD_SKELETON = "blood";
    // A mob's summoning skill: two helpers appear above and below the caster when it ends.
    static constexpr int ID_SUMMON = 20047;
    static constexpr int SUMMON_UPPER_BASE = 11300;
    static constexpr int SUMMON_LOWER_BASE = 11400;
    static constexpr float SUMMON_OFFSET = 100.f;

    // Null when the skill table has no such id.
    static Skill* makeSkill(int id);
    // Null for a null record. The record must outlive the skill.
    static Skill* makeSkill(const SkillData* data);

    // Counts the strikes of a cast from the owner's skeleton, which must be set up before.
    void setOwner(Unit* owner);
    Unit* getOwner() const { return _owner; }

    int getId() const { return _id; }
    uint32_t getFlags() const { return _flags; }
    const SkillData* getData() const { return _data; }
    int type() const { return _data->type; }
    float range() const { return _data->range; }
    float zTolerance() const;
    int cooldown() const;
    bool usable() const;

    // Without an owner these do nothing (calcDamage answers 0).
    void startCast();
    void finishCast();
    // One confirmed target of the owner's current strike.
    void attack(Unit* target);
    // The damage attack would deal before a crit, without side effects.
    int calcDamage(const Unit* target) const;

    int getHitCount() const { return _hitCount; }
    uint32_t getTotalDamage() const { return _totalDamage; }
    const std::vector<int32_t>& getHitDamage() const { return _hitDamage; }
    int getHitsLanded() const { return _hitsLanded; }
    uint32_t getFirstSeqno() const { return _firstSeqno; }

private:
    explicit Skill(const SkillData* data);
    bool rollCritical() const;
    void summon();

    int _id;
    uint32_t _flags;
    const SkillData* _data;
    Unit* _owner = nullptr;
    uint32_t _firstSeqno = 0;
    int _hitCount = 1;
    uint32_t _totalDamage = 0;
    std::vector<int32_t> _hitDamage;
    int _hitsLanded = 0;
};

// The rotation of a hit spark, turned in steps through a fixed fan; the first argument is unused.
namespace Hit {
float calcRotate(int unused, int n);
}

// The blood animation for size 1 to 4 and a random pick 0 to 5; null for other sizes.
const char* bloodAnimationName(int size, int pick);

}  // namespace zol
