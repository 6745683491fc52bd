/*
 * Holds the rows of the battle tables as plain values, with texts, acts and effects stored as
 * members, so copying a record copies them too. Nothing here reads or checks input; a default is
 * what a field shows until a loader writes it. Records filled through FieldDesc offsets must stay
 * standard layout, which a virtual function or mixed access levels would end.
 */
#pragma once

#include <cstdint>
#include <string>

namespace zol {

// Records of the battle tables. Texts are empty when the table leaves them out.

struct SkillAnimationData {
    // One extra effect animation started with an act.
    struct EffectData {
        std::string eff;
        std::string ani;
        int type = 0;
    };

    // One animation act of a skill.
    struct AnimationData {
        std::string act;
        int loop = 0;
        int xforce = 0;
        int yforce = 0;
        int moveType = 0;
        int xmove = 0;
        int ymove = 0;
        int projectile = 0;
        int projectilex = 0;
        int projectiley = 0;
        std::string hit;
        int hitdir = 0;
        int blood = 0;
        // Starts at -1, so an act that was given no value differs from one given 0.
        int camshake = -1;
        int effCount = 0;
        // Four slots exist whatever effCount holds, so an index must stay below 4.
        EffectData effects[4];
    };
};

struct SkillData {
    int id = 0;
    std::string name;
    int type = 0;
    uint32_t flags = 0;
    float range = 0.f;
    float zTolerance = 0.f;
    int attack = 0;
    // Starts at 1, unlike the zeros around it; a filler that skips absent values, as fillField
    // does, leaves it there.
    float attackPct = 1.f;
    int crtRate = 0;
    int conSp = 0;
    float cooldown = 0.f;
    int reqMoney = 0;
    int reqSoul1 = 0;
    int reqSoul2 = 0;
    int actCount = 0;
    // Stored inline, four acts of four effects each, so one skill carries 16 EffectData.
    // UnitSprite has raw pointer fields for a skill and for an act, so a record must not move or
    // be destroyed while they point into it.
    SkillAnimationData::AnimationData acts[4];
};

struct ComboActionData {
    int id = 0;
    int skills[5] = {};
    int count = 0;
};

struct WeaponData {
    int id = 0;
    std::string name;
    int combo = 0;
    int attack = 0;
    int armor = 0;
    int crtRate = 0;
    int reqMoney = 0;
    int reqIron1 = 0;
    int reqIron2 = 0;
};

struct FashionData {
    int id = 0;
    std::string name;
    int maxHp = 0;
    int maxSp = 0;
    int attack = 0;
    int armor = 0;
    int crtRate = 0;
    std::string skin;
    int reqMoney = 0;
    int reqIron2 = 0;
    int reqSoul2 = 0;
};

struct PlayerPropData {
    int level = 0;
    int exp = 0;
    int maxHp = 0;
    int maxSp = 0;
    int attack = 0;
    int armor = 0;
    int crtRate = 0;
};

struct MobData {
    std::string name;
    int id = 0;
    uint32_t flags = 0;
    int templateID = 0;
    int AILevel = 0;
    int walkSpeed = 0;
    int HP = 0;
    int ATK = 0;
    int level = 0;
    std::string voice;
    std::string sound;
    std::string avatar;
    float scale = 0.f;
    float shadowScale = 0.f;
    std::string skin;
    std::string weapon;
    std::string walk;
    // A text here, while SkillData::id is an int, so the two cannot be compared without parsing.
    std::string skillId;
    int exp = 0;
    int lottoId = 0;
};

struct ProjectileData {
    int id = 0;
    std::string sprite;
    uint32_t flags = 0;
    int type = 0;
    int xoff = 0;
    int yoff = 0;
    int zoff = 0;
    int speed = 0;
    int range = 0;
    float zTolerance = 0.f;
    int xforce = 0;
    int yforce = 0;
    std::string hit;
    int hitTimes = 0;
    float interval = 0.f;
    float traceDur = 0.f;
    float fireDelay = 0.f;
    std::string state0;
    std::string state1;
    float state0Scale = 1.f;
    float state1Scale = 1.f;
    int state0Flip = 0;
    int state1Flip = 0;
};

struct ReactorData {
    int id = 0;
    int type = 0;
    uint32_t flags = 0;
    int toughness = 0;
    std::string sprite;
    int lottoId = 0;
    int stateNum = 0;
    int initState = 0;
};

}  // namespace zol
