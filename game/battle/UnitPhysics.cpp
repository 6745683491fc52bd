/*
 * Steps one unit's position through the world each frame and reports back to its owner. Actions
 * such as a jump, a slide or a blink only set a forced stance and velocities; refresh then reads
 * the keys, lets stance, root motion and height choose one way to move, clamps the result and
 * hands it to the body. A height of exactly zero means on the floor, so launches lift the unit
 * slightly and refreshAirborne snaps it back to zero before calling the owner's land.
 */
#include "battle/UnitPhysics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "app/Utils.h"
#include "battle/BattleWorld.h"
#include "battle/PhysicsOwner.h"
#include "data/Option.h"
#include "data/Physics.h"

namespace zol {
namespace {

// Height a unit is lifted by when it leaves the floor, so it counts as airborne at once.
constexpr float TAKE_OFF_LIFT = 0.1f;
// Below this height an airborne unit has reached the floor.
constexpr float FLOOR_EPSILON = 0.0001f;
// Share of the straight walking speed that each axis gets on a diagonal.
constexpr double DIAGONAL_SHARE = 0.707;
// Gravity grows by a fifth after every this many hits in the air, so juggles end.
constexpr int AIR_HITS_PER_GRAVITY_STEP = 32;

float signOf(float v) {
    return v < 0.f ? -1.f : 1.f;
}

}  // namespace

UnitPhysics::UnitPhysics(PhysicsOwner* owner) : _owner(owner) {
    assert(owner);
}

void UnitPhysics::reset(float x, float y, float z) {
    _pos = {x, y, z};
    _vx = _vy = _vz = 0.f;
    _blink = {};
    _dirX = _dirZ = 1;
    _forcedStance = STANCE_NONE;
    keys = {};
}

// refreshWalk copies _dirX to the body, so a turn made elsewhere must also come through here or
// the next walking frame undoes it.
void UnitPhysics::setDirX(Object::Facing f) {
    _dirX = f == Object::FACING_LEFT ? -1 : 1;
}

void UnitPhysics::stop() {
    _vx = _vz = 0.f;
    _forcedStance = STANCE_NONE;
    keys = {};
}

// A forced stance wins over height, and height over movement, so a unit thrown by fall is not
// reported as jumping.
Stance UnitPhysics::stance() const {
    if (_forcedStance != STANCE_NONE) return _forcedStance;
    if (_pos.y != 0.f) return STANCE_JUMP;
    if (_movingX || _movingZ) return STANCE_WALK;
    return STANCE_STAND;
}

void UnitPhysics::shift(float v) {
    _forcedStance = STANCE_SHIFT;
    _vx = v;
}

void UnitPhysics::fall(float vx, float vy) {
    _forcedStance = STANCE_FALL;
    _vx = vx;
    _vy = vy;
    _vz = 0.f;
    _pos.y += TAKE_OFF_LIFT;
}

// With a crouch, the velocities the caller has just set wait unused, because refresh holds still
// in STANCE_JUMP_PRE.
void UnitPhysics::enterJump(bool withPrepare) {
    if (withPrepare) {
        _forcedStance = STANCE_JUMP_PRE;
    } else {
        doJump();
    }
}

bool UnitPhysics::jump(float vx, float vy, float vz, bool withPrepare) {
    _jumpMode = JUMP_MODE_VELOCITY;
    _vx = vx;
    _vy = vy;
    _vz = vz;
    enterJump(withPrepare);
    return true;
}

void UnitPhysics::doJump() {
    _forcedStance = STANCE_JUMP;
    // Without the lift refresh would still see height zero and walk the unit instead of flying it.
    _pos.y += TAKE_OFF_LIFT;
}

bool UnitPhysics::jumpTo(float tx, float tz, float height, bool withPrepare) {
    _jumpMode = JUMP_MODE_TARGETED;
    _jumpStart = {_pos.x, 0.f, _pos.z};
    _jumpTarget = {tx, 0.f, tz};
    _jumpHeight = height;
    _jumpDistance = std::hypot(tx - _pos.x, tz - _pos.z);
    if (_jumpDistance < 1.f) return false;
    const float flightTime = calcParabolicTime(height, -physics::env::gravity);
    // A flat or upside-down throw never comes down in finite time; it would send the unit away.
    if (!(flightTime > 0.f) || !std::isfinite(flightTime)) return false;
    // Spreads the distance evenly over the flight: 300 units in 1.5 seconds gives 200 per second.
    // _vy is not set, since this mode derives height from the distance covered.
    _vx = (tx - _pos.x) / flightTime;
    _vz = (tz - _pos.z) / flightTime;
    enterJump(withPrepare);
    return true;
}

bool UnitPhysics::bounce() {
    if (!(_vy < -BOUNCE_MIN_FALL_SPEED)) return false;
    // Falling at 450 gives 225 back up; falling at 900 gives 450, which the cap cuts to 300.
    const double up = std::fabs(std::trunc(static_cast<double>(_vy))) * 0.5;
    _vy = static_cast<float>(std::min(up, static_cast<double>(BOUNCE_MAX_SPEED)));
    _pos.y = TAKE_OFF_LIFT;
    return true;
}

// Only the crouch clears the velocities, as its jump has not begun. Slides, falls, lying and
// rising are left as they are.
void UnitPhysics::stopInterruptableStance() {
    switch (_forcedStance) {
        case STANCE_JUMP_PRE:
            _forcedStance = STANCE_NONE;
            _vx = _vy = _vz = 0.f;
            break;
        case STANCE_JUMP:
        case STANCE_LAND:
        case STANCE_BLINK:
            _forcedStance = STANCE_NONE;
            break;
        default:
            break;
    }
}

bool UnitPhysics::blink(float tx, float ty, float tz) {
    if (_forcedStance != STANCE_NONE) return false;
    _forcedStance = STANCE_BLINK;
    _blink = {tx, ty, tz};
    return true;
}

void UnitPhysics::relocate() {
    _pos = _blink;
}

void UnitPhysics::trimXZ(float* x, float* z) {
    if (const BattleWorld* world = _owner->physicsBody()->getScene()) world->trimXZ(x, z);
}

void UnitPhysics::refresh(float dt) {
    readKeys();
    if (_forcedStance == STANCE_JUMP_PRE || _forcedStance == STANCE_BLINK) {
        // Holding still: crouching for a jump, or waiting for the blink to relocate.
    } else if (_owner->isRootMotion()) {
        applyRootMotion();
    } else if (_pos.y != 0.f) {
        refreshAirborne(dt);
    } else if (_forcedStance == STANCE_SHIFT) {
        refreshSlide(dt);
    } else {
        refreshWalk(dt);
    }
    // Runs after every branch, even when holding still, so a position set by relocate is clamped
    // and published too.
    trimXZ(&_pos.x, &_pos.z);
    _owner->physicsBody()->setPos(_pos);
}

// Opposite keys cancel out: the axis counts as not moving and keeps its last direction.
void UnitPhysics::readKeys() {
    if (keys.left && !keys.right) _dirX = -1;
    if (keys.right && !keys.left) _dirX = 1;
    if (keys.up && !keys.down) _dirZ = 1;
    if (keys.down && !keys.up) _dirZ = -1;
    _movingX = keys.left != keys.right;
    _movingZ = keys.up != keys.down;
}

// Replaces gravity, walking and the floor check for the frame; only x follows the facing.
void UnitPhysics::applyRootMotion() {
    const engine::Vec2 delta = _owner->getDeltaRootPos();
    _pos.x += delta.x * static_cast<float>(_owner->physicsBody()->getFacing());
    _pos.y += delta.y;
}

void UnitPhysics::refreshAirborne(float dt) {
    if (_forcedStance == STANCE_JUMP && _jumpMode == JUMP_MODE_TARGETED) {
        refreshJumpInterpParabola(dt);
    } else {
        refreshJump(dt);
    }
    Object* body = _owner->physicsBody();
    if (option::visualbox) {
        if (BattleWorld* world = body->getScene()) world->drawDebugPoint(body->getViewX(), body->getViewY());
    }
    if (_pos.y < FLOOR_EPSILON) {
        // Must come before land, because a bounce started from there sets its own small height.
        _pos.y = 0.f;
        _owner->land();
    }
}

void UnitPhysics::refreshSlide(float dt) {
    _pos.x += _vx * dt;
    const float loss = physics::env::frictionGround * dt;
    // Stops dead once friction would reverse the slide: with a loss of 10 per frame, 25 goes to
    // 15, 5, then 0.
    if (std::fabs(_vx) < loss) {
        _vx = 0.f;
        _forcedStance = STANCE_NONE;
    } else {
        _vx -= loss * signOf(_vx);
    }
}

void UnitPhysics::refreshWalk(float dt) {
    // Returning here also freezes the facing.
    if (!_owner->canWalk()) return;
    const float step = static_cast<float>(_owner->getWalkSpeed()) * dt;
    if (_movingX && _movingZ) {
        _pos.x += DIAGONAL_SHARE * step * _dirX;
        _pos.z += DIAGONAL_SHARE * step * _dirZ;
    } else if (_movingX) {
        _pos.x += step * static_cast<float>(_dirX);
    } else if (_movingZ) {
        _pos.z += step * static_cast<float>(_dirZ);
    }
    // Also when idle, so a unit keeps facing the last horizontal direction it was given.
    _owner->physicsBody()->setFacing(_dirX > 0 ? Object::FACING_RIGHT : Object::FACING_LEFT);
}

void UnitPhysics::refreshJump(float dt) {
    _pos.z += _vz * dt;
    _pos.x += _vx * dt;

    const float speedX = std::fabs(_vx);
    if (speedX > physics::env::minAirXVelocity) {
        // Air friction never brakes below minAirXVelocity; a slower unit keeps its speed.
        const float d = std::min(physics::env::frictionAir * dt, speedX - physics::env::minAirXVelocity);
        _vx -= d * signOf(_vx);
    }

    // Integer division makes steps: 0 to 31 hits give 1.0, 32 give 1.2, 64 give 1.4. The terminal
    // speed grows by the same factor.
    const double k = 1.0 + 0.2 * (_owner->getAirHits() / AIR_HITS_PER_GRAVITY_STEP);
    const float vyBefore = _vy;
    _vy = static_cast<float>(_vy - static_cast<double>(physics::env::gravity) * dt * k);
    const double terminal = static_cast<double>(physics::env::maxYVelocity) * k;
    if (_vy < -terminal) _vy = static_cast<float>(-terminal);

    // True only in the frame where the rise turns into a fall, so the animation is started once
    // per jump.
    if (_forcedStance == STANCE_JUMP && vyBefore > 0.f && _vy < 0.f) _owner->playJumpDown();
    _pos.y += _vy * dt;
}

void UnitPhysics::refreshJumpInterpParabola(float dt) {
    _pos.x += _vx * dt;
    _pos.z += _vz * dt;
    const float covered = std::hypot(_pos.x - _jumpStart.x, _pos.z - _jumpStart.z);
    _pos.y = calcParabolicCurveY(_jumpDistance, covered, _jumpHeight, -physics::env::gravity);
}

}  // namespace zol
