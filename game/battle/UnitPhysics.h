#pragma once

#include <cstdint>

#include "battle/Object.h"
#include "battle/Stance.h"
#include "battle/WorldPos.h"

// Moves one unit through the battle world once per frame: walking from four held keys, sliding
// to a stop, velocity jumps and launches under gravity, parabolic jumps to a target, bounces on
// hard landings, blinking and root motion, always kept inside the walkable area. Explicit Euler
// steps in map pixels and seconds, tuned by physics::env. The physics holds the master copy of
// the position and writes it to the owner every frame; it never reads a clock or a random source.
namespace zol {

class PhysicsOwner;

class UnitPhysics {
public:
    // Directional input held this frame; the hero's input handling or a mob's behaviour writes it.
    struct Keys {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
    };
    Keys keys;

    // Downward speed below which a launched unit bounces instead of coming to lie, and the cap
    // on the speed it bounces back up with.
    static constexpr float BOUNCE_MIN_FALL_SPEED = 200.f;
    static constexpr float BOUNCE_MAX_SPEED = 300.f;

    // How the current jump flies: by its velocity under gravity, or along a parabola to a target.
    static constexpr int32_t JUMP_MODE_VELOCITY = 0;
    static constexpr int32_t JUMP_MODE_TARGETED = 1;

    explicit UnitPhysics(PhysicsOwner* owner);

    void reset(float x, float y, float z);
    void setDirX(Object::Facing f);
    // Drops horizontal speed, the forced stance and the keys; vertical speed is kept.
    void stop();
    Stance stance() const;
    Stance forcedStance() const { return _forcedStance; }

    void shift(float v);
    void fall(float vx, float vy);
    // With withPrepare the unit crouches until its prepare animation ends and calls doJump.
    bool jump(float vx, float vy, float vz, bool withPrepare);
    void doJump();
    // False, with the stance unchanged, for a target under 1 unit away or a flight that has no
    // finite positive time (a height or gravity that is not positive).
    bool jumpTo(float tx, float tz, float height, bool withPrepare);
    // After a fall reached the floor: true, and thrown back up at half the speed (at most
    // BOUNCE_MAX_SPEED), when it came down faster than BOUNCE_MIN_FALL_SPEED; else nothing changes.
    bool bounce();

    void land() { _forcedStance = STANCE_LAND; }
    void lie() { _forcedStance = STANCE_LIE; }
    void rise() { _forcedStance = STANCE_RISE; }
    void stopForcedStance() { _forcedStance = STANCE_NONE; }
    // A hit ends a crouch (and its pending jump), a jump, a landing or a blink.
    void stopInterruptableStance();

    // Refused while any stance is forced. The unit moves only when relocate() is called.
    bool blink(float tx, float ty, float tz);
    void relocate();

    // Clamps into the walkable area of the owner's world; no world, no clamp.
    void trimXZ(float* x, float* z);

    void refresh(float dt);

    float getX() const { return _pos.x; }
    float getY() const { return _pos.y; }
    float getZ() const { return _pos.z; }
    const WorldPos& getPos() const { return _pos; }
    float getVX() const { return _vx; }
    float getVY() const { return _vy; }
    float getVZ() const { return _vz; }
    void setVY(float vy) { _vy = vy; }
    const WorldPos& getBlinkTarget() const { return _blink; }
    int32_t getDirX() const { return _dirX; }
    int32_t getDirZ() const { return _dirZ; }
    bool isMovingX() const { return _movingX; }
    bool isMovingZ() const { return _movingZ; }
    int32_t getJumpMode() const { return _jumpMode; }
    float getJumpHeight() const { return _jumpHeight; }
    float getJumpDistance() const { return _jumpDistance; }

private:
    void readKeys();
    void applyRootMotion();
    void refreshAirborne(float dt);
    void refreshSlide(float dt);
    void refreshWalk(float dt);
    void refreshJump(float dt);
    void refreshJumpInterpParabola(float dt);
    void enterJump(bool withPrepare);

    PhysicsOwner* _owner;
    WorldPos _pos;
    float _vx = 0.f;
    float _vy = 0.f;
    float _vz = 0.f;
    WorldPos _blink;
    int32_t _dirX = 1;
    int32_t _dirZ = 1;
    bool _movingX = false;
    bool _movingZ = false;
    Stance _forcedStance = STANCE_NONE;
    int32_t _jumpMode = JUMP_MODE_VELOCITY;
    WorldPos _jumpStart;
    WorldPos _jumpTarget;
    float _jumpHeight = 0.f;
    float _jumpDistance = 0.f;
};

}  // namespace zol
