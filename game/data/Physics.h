#pragma once

// Physics and combat tuning, loaded from the physics tables; the initial values are the built-ins.
namespace zol::physics {

namespace combat {
extern float zTolerance;
extern float floatHitVx;
extern float floatHitVy;
extern float floatDieVx;
extern float floatDieVy;
extern float shiftDieVx;
extern float zTolerancePickup;
void setDefaults();
}  // namespace combat

namespace env {
extern float walkSpeed;
extern float frictionGround;
extern float frictionAir;
extern float gravity;
extern float maxYVelocity;
inline constexpr float minAirXVelocity = 150.f;
void setDefaults();
}  // namespace env

}  // namespace zol::physics
