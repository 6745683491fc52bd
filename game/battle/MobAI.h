#pragma once

#include <cstdint>
#include <memory>

#include "battle/WorldPos.h"

// The behaviour of one mob: once per frame it decides whether the mob waits, wanders, chases the
// hero, attacks or backs away. It never moves the mob itself: it holds the walking keys of the
// mob's physics and asks the mob to jump, provoke or start a skill. The base carries the state
// machine and the movement; the variants (chosen by the mob record's "templateID") change how a
// mob closes in, when it attacks and what it does on standing up. Chance comes from lrand48, so a
// seeded battle replays. A mob whose AILevel is below 1 is treated as level 1.
namespace zol {

class GameScene;
class Mob;
class Skill;
class Unit;

class MobAI {
public:
    enum State : int32_t { AI_IDLE = 0, AI_WANDER = 1, AI_CHASE = 2, AI_ATTACK = 3, AI_EVADE = 4 };
    enum Approach : int32_t { APPROACH_AXES = 0, APPROACH_STRAIGHT = 1, APPROACH_OUTFLANK = 2 };

    static constexpr int32_t IDLE_TICKS = 70;
    static constexpr int GIVE_UP_FACTOR = 100;
    static constexpr int EVADE_CHANCE = 8;        // one in this many attack ticks backs away
    static constexpr int PROVOKE_CHANCE = 10;     // one in this many give-ups provokes
    static constexpr float EVADE_DISTANCE_X = 80.f;
    static constexpr float EVADE_DEPTH = 3.f;
    static constexpr float OUTFLANK_TOLERANCE = 15.f;
    static constexpr float OUTFLANK_DEPTH_MIN = 50.f;
    static constexpr float OUTFLANK_DEPTH_SPREAD = 100.f;
    static constexpr float WANDER_TOLERANCE = 5.f;
    static constexpr float WANDER_MARGIN_X = 85.f;
    static constexpr float WANDER_MARGIN_Z = 20.f;
    static constexpr float NEAR_BOUNDARY = 50.f;

    // The behaviour of a template id; an id without one gets the base behaviour and one log line.
    static std::unique_ptr<MobAI> createAI(int templateID, Mob* mob);

    explicit MobAI(Mob* owner);
    virtual ~MobAI() = default;
    MobAI(const MobAI&) = delete;
    MobAI& operator=(const MobAI&) = delete;

    // --- the operations the variants change ---
    virtual void update(float dt);
    virtual void rescanStatus() {}
    virtual Skill* getRandomSkill();
    virtual void onStandup() {}
    virtual void updateChase();
    virtual void updateAttack();
    // True once the mob is there (by this behaviour's way of closing in).
    virtual bool moveToTarget(bool zFirst, float tolX, float tolZ);

    // A null unit changes nothing.
    void enterChaseState(Unit* unit);
    void goIdle();
    void enterWanderState();
    void updateWander();
    void updateEvade();
    // Beside the target in depth first, then round to its far side at the skill's range.
    bool outflankTarget(float tolX, float tolZ);
    // Away along x until minDistX lies between them, then out of the target's depth line.
    bool moveAwayTarget(float minDistX = EVADE_DISTANCE_X);
    bool isNearBoundary(float d) const;

    int32_t getState() const { return state; }
    Unit* getTarget() const { return target; }
    const WorldPos& getTargetPos() const { return targetPos; }
    Skill* getChosenSkill() const { return skill; }
    int32_t getIdleTimer() const { return idleTimer; }
    int32_t getApproach() const { return approach; }
    // The way the current chase closes in; each new chase draws it again.
    void setApproach(int32_t a) { approach = a; }
    bool isOutflanking() const { return outflanking; }
    bool isFirstLegDone() const { return firstLegDone; }
    float waypoint1X() const { return wp1x; }
    float waypoint1Z() const { return wp1z; }
    float waypoint2X() const { return wp2x; }
    float waypoint2Z() const { return wp2z; }

    // The second of the four-second cycle a turret fires in (set when the mob spawns).
    int32_t fireSecond = 0;

protected:
    // A uniformly drawn non-negative 31-bit number.
    static long r();
    // Whether the mob may act this tick: behaviour switched on, alive, free to walk; with
    // withProvoke also not playing its provoke.
    bool gateOpen(bool withProvoke) const;
    GameScene* scene() const;
    int aiLevel() const;
    // Chase steps shared by the variants: no target or the give-up roll go idle (true).
    bool giveUp(int factor, bool provokes);
    void copyTarget();
    // The chosen skill's range and depth tolerance as whole numbers; 0 without a skill.
    float rangeR() const;
    float rangeT() const;
    bool inRange() const;
    // Walking tolerance for closing in to a strict distance d: arriving must mean being inside it,
    // or a mob that stops exactly at d stands beside the hero for ever.
    static float closeIn(float d);
    float dxToTarget() const;
    void faceTarget();
    // Boss counter on standing up: the skill of that id started at once.
    void counterOnStandup(int skillId);

    int32_t state = AI_IDLE;
    Mob* owner;
    Unit* target = nullptr;
    WorldPos targetPos;
    Skill* skill = nullptr;
    int32_t idleTimer = 0;
    int32_t approach = APPROACH_AXES;
    bool outflanking = false;
    bool firstLegDone = false;
    float wp1x = 0.f, wp1z = 0.f, wp2x = 0.f, wp2z = 0.f;
};

}  // namespace zol
