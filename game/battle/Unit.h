#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Cooldown.h"
#include "battle/Object.h"
#include "battle/PhysicsOwner.h"
#include "battle/Rect2D.h"
#include "battle/SpriteEventHandler.h"
#include "battle/Stance.h"
#include "battle/UnitPhysics.h"
#include "data/BattleRecords.h"
#include "engine/RefPtr.h"

// The common base of the hero and the mobs: life and battle states, the attack window that the
// sprite's events open and close, the per-frame hit test, hit reactions, damage and death, and the
// small movement actions mob behaviour drives. The sprite is optional: without one the unit still
// fights (boxes empty, nothing shown), which is how the rules run without a GL context.
namespace zol {

class Skill;
class UnitSprite;

enum LiveState : int32_t { LIVE_ALIVE = 0, LIVE_CORPSE = 1, LIVE_DEAD = 2 };
enum BattleState : int32_t { BATTLE_NONE = 0, BATTLE_ATTACK = 1, BATTLE_HURT = 2 };
// Their names for logs: getLiveSateName and getBattleStateName (app/Utils.h).

class Unit : public Object, public PhysicsOwner, public SpriteEventHandler {
public:
    enum ActionFlag : uint64_t {
        ACT_BUSY = 1u << 0,
        ACT_ATTACK_WINDOW = 1u << 1,
        ACT_INVINCIBLE = 1u << 2,
        ACT_IRON_BODY = 1u << 3,
        ACT_ROOT_MOTION = 1u << 4,
        ACT_PROVOKE = 1u << 5,
    };
    enum UnitEvent : uint32_t {
        UNIT_EVENT_PROVOKE_END = 103,
        UNIT_EVENT_BLINK_END = 104,
        UNIT_EVENT_LAND_END = 105,
        UNIT_EVENT_RISE_END = 106,
    };
    static constexpr uint8_t UNIT_FLAG_NO_REACTION = 1u << 0;
    static constexpr uint8_t UNIT_FLAG_DROPS = 1u << 1;
    // Died standing or in the air (then the corpse waits until it lies).
    static constexpr int32_t DEATH_ON_FLOOR = 1;
    static constexpr int32_t DEATH_IN_AIR = 9;
    // Below this height a falling unit can no longer be juggled.
    static constexpr float MIN_JUGGLE_HEIGHT = 30.f;
    static constexpr float HIT_SHAKE_AMP_Y = 5.f;
    static constexpr float HIT_SHAKE_TIME = 0.3f;
    static constexpr float IRON_BODY_TINT = 0.2f;
    static constexpr float IRON_BODY_SLOW_MOTION = 0.1f;
    static constexpr float LOW_HEALTH_PCT = 20.f;
    static constexpr float MIN_EVENT_SHAKE = 0.2f;
    static constexpr float BLINK_DEPTH = 100.f;

    Unit(uint32_t type, uint32_t id);
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // The unit keeps a reference and becomes the sprite's event handler; null detaches.
    void setSprite(UnitSprite* sprite);
    UnitSprite* getSprite() const { return _sprite.get(); }
    UnitPhysics& getPhysics() { return *_physics; }
    const UnitPhysics& getPhysics() const { return *_physics; }

    // --- Object ---
    void setFacing(Facing f) override;
    void update(float dt) override;
    Rect2D getBodyBox() const override;
    using Object::beAttacked;

    // --- PhysicsOwner ---
    Object* physicsBody() override { return this; }
    bool canWalk() const override;
    int getWalkSpeed() const override { return walkSpeed; }
    int getAirHits() const override { return airHits; }
    bool isRootMotion() const override { return hasFlag(ACT_ROOT_MOTION); }
    engine::Vec2 getDeltaRootPos() override;
    void land() override;
    void playJumpDown() override;

    // --- SpriteEventHandler ---
    void onSpriteEvent(const SpriteEvent& e) override { handleAnimationEvent(e); }

    // --- points ---
    virtual void addHp(int delta);
    virtual void addSp(int delta);
    virtual void addExp(int) {}
    virtual void addItem(int, int) {}
    virtual void die();
    virtual void takeDamage(Object* attacker, int damage);
    void refreshCombatPower();

    // --- movement actions ---
    virtual bool provoke();
    virtual bool blink(float tx, float ty, float tz);
    virtual bool jump(float vx, float vy, float vz);
    virtual bool jumpTo(float tx, float tz, float height);

    // --- states ---
    virtual void setLiveState(int32_t s);
    void setBattleState(int32_t s);
    int32_t getLiveState() const { return liveState; }
    int32_t getBattleState() const { return battleState; }
    bool isAlive() const { return liveState == LIVE_ALIVE; }
    virtual bool canAttack() const;
    virtual bool canBeAttacked() const;
    bool isAttacking() const { return currentSkill && hasFlag(ACT_ATTACK_WINDOW); }
    Stance curStance() const { return _physics->stance(); }
    bool hasFlag(uint64_t f) const { return (actionFlags & f) != 0; }
    void setFlag(uint64_t f) { actionFlags |= f; }
    void clearFlag(uint64_t f) { actionFlags &= ~f; }
    uint64_t getActionFlags() const { return actionFlags; }
    bool isBouncing() const { return bouncing; }
    int32_t getDeathStance() const { return deathStance; }

    // --- skills ---
    // Takes ownership; a skill already stored under the same id is deleted.
    void addSkill(Skill* skill);
    virtual Skill* getSkill(int id);
    bool isSkillCooling(int id) const;
    Skill* getCurrentSkill() const { return currentSkill; }
    // The act of the current skill that the sprite is playing; null when it plays none.
    const SkillAnimationData::AnimationData* currentAct() const;
    const CooldownManager& getCooldowns() const { return *_cooldowns; }
    // Strikes of one act: its "attack_begin" events, or its "projectile" events for projectile
    // skills, as the sprite's skeleton counts them; 0 without a sprite.
    virtual int countActStrikes(const std::string& act, bool projectileEvents) const;
    virtual Unit* findNearestEnemy();

    // --- attacks ---
    virtual void startAttack(Skill* s);
    virtual void finishAttack();
    virtual void updateAttack();
    virtual void doAttack(Unit*, Skill*) {}
    // attacker is a unit or one of its projectiles: its facing pushes, its strike picks the hurt animation.
    virtual void beAttacked(Object* attacker, int damage, float vx, float vy);
    // While a skill is cast: the projectile of that id at (x, y, z), carrying the cast's damage,
    // enters the world. Nothing when none can be made or the world takes none; the cast goes on.
    virtual void castProjectile(int id, int x, int y, int z);
    Rect2D getAttackBox() const;
    const Rect2D& getLocalAttackBox() const { return attackBox; }
    float getCoverZOrder() const;

    // --- animation ---
    virtual void handleAnimationEvent(const SpriteEvent& e);
    virtual void handleAnimationComplete(const SpriteEvent& e);
    virtual void handleAnimationAttackBegin(const SpriteEvent& e);
    virtual void handleAnimationAttackEnd(const SpriteEvent& e);
    virtual void handleAnimationStunEnd(const SpriteEvent& e);
    virtual void handleNextAttackAction(const SpriteEvent& e);
    virtual void handleProjectile(const SpriteEvent& e);
    virtual void handleRelocate(const SpriteEvent& e);
    virtual void handleSound(const SpriteEvent& e);
    virtual void handleCameraShake(const SpriteEvent& e);
    virtual void rise();
    virtual void stand();
    virtual void updateStateAnimation();
    virtual const std::string& getStateName() const;
    const std::string& getCurrentStateName() const { return stateName; }
    bool isStateDirty() const { return stateDirty; }
    void changeState(const std::string& name);
    void playStateAnimation(const std::string& name, int loops, bool change);

    // --- display ---
    void refreshDisplay(float dt);
    void shake(float ampX, float ampY, float time);
    void updateShake(float dt, float* vx, float* vy);
    bool isShaking() const { return shaking; }

    // Mobs answer their data id (achievements count hits on provoking mobs).
    virtual int getDataId() const { return 0; }

    int32_t hp = 0, maxHp = 0;
    int32_t sp = 0, maxSp = 0;
    int32_t exp = 0, expNext = 0, level = 0;
    int32_t attack = 1;
    int32_t armor = 0;
    int32_t crtRate = 0;
    int32_t combatPower = 0;
    int32_t walkSpeed;
    float scale = 1.f;
    float shadowScale = 1.f;
    uint8_t unitFlags = 0;
    std::vector<std::string> hitAnims;
    std::string walkAnim = "walk", idleAnim = "idle", riseAnim = "rise", jumpUpAnim = "jump_up",
                landAnim = "land";
    int32_t airHits = 0;

protected:
    // A box of the unit's own frame (facing right, feet at the origin) mirrored, scaled and placed.
    Rect2D toWorld(const Rect2D& local) const;
    bool spriteHas(const char* animation) const;
    void freeRootBone();

    engine::RefPtr<UnitSprite> _sprite;
    std::unique_ptr<UnitPhysics> _physics;
    bool bouncing = false;
    std::string stateName;
    bool stateDirty = false;
    int32_t liveState = LIVE_ALIVE;
    int32_t battleState = BATTLE_NONE;
    uint64_t actionFlags = 0;
    int32_t deathStance = DEATH_ON_FLOOR;
    Rect2D attackBox;
    bool shaking = false;
    float shakeAmpX = 0.f, shakeAmpY = 0.f, shakeTime = 0.f, shakeElapsed = 0.f;
    Skill* currentSkill = nullptr;
    std::map<int32_t, std::unique_ptr<Skill>> skills;
    std::unique_ptr<CooldownManager> _cooldowns;
};

}  // namespace zol
