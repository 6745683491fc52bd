#pragma once

#include "engine/Geometry.h"

// What a unit's physics reads from and tells the unit that owns it. The unit implements it beside
// Object; the physics moves the unit's body and never owns it.
namespace zol {

class Object;

class PhysicsOwner {
public:
    virtual ~PhysicsOwner() = default;

    // The object whose position and facing the physics drives (the unit itself).
    virtual Object* physicsBody() = 0;
    // Whether the unit may walk from its keys this frame.
    virtual bool canWalk() const = 0;
    // Walking speed in units per second.
    virtual int getWalkSpeed() const = 0;
    // Hits taken while airborne since the unit last came to lie; they make gravity stronger.
    virtual int getAirHits() const = 0;
    // While set, the animation's root bone moves the unit instead of walking or flying.
    virtual bool isRootMotion() const = 0;
    // The root bone's displacement since the previous call.
    virtual engine::Vec2 getDeltaRootPos() = 0;
    // The floor was reached; the unit decides between landing, lying, bouncing or nothing.
    virtual void land() = 0;
    // A jump passed its apex and starts down.
    virtual void playJumpDown() = 0;
};

}  // namespace zol
