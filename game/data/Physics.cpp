/*
 * Keeps combat and movement tuning as mutable globals in two groups, each with a setDefaults that
 * restores that group alone. Every starting number is written twice, as initializer and in the
 * reset, so a changed built-in must be changed in both.
 */
#include "data/Physics.h"

namespace zol::physics {

namespace combat {
float zTolerance = 10.f;
float floatHitVx = 100.f;
float floatHitVy = 200.f;
float floatDieVx = 100.f;
float floatDieVy = 100.f;
float shiftDieVx = 100.f;
float zTolerancePickup = 50.f;

void setDefaults() {
    zTolerance = 10.f;
    floatHitVx = 100.f;
    floatHitVy = 200.f;
    floatDieVx = 100.f;
    floatDieVy = 100.f;
    shiftDieVx = 100.f;
    zTolerancePickup = 50.f;
}
}  // namespace combat

namespace env {
float walkSpeed = 100.f;
float frictionGround = 10.f;
float frictionAir = 10.f;
float gravity = 800.f;
float maxYVelocity = 100.f;

void setDefaults() {
    walkSpeed = 100.f;
    frictionGround = 10.f;
    frictionAir = 10.f;
    gravity = 800.f;
    maxYVelocity = 100.f;
}
}  // namespace env

}  // namespace zol::physics
