/*
 * Angle constants and float helpers for trigonometry in degrees. Wrapping subtracts the nearest
 * whole number of turns, so 270 degrees becomes -90 and -190 becomes 170.
 */
#pragma once

#include <cmath>

namespace skel::math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_RAD = PI / 180.f;
inline constexpr float RAD_DEG = 180.f / PI;

inline float cosDeg(float d) { return std::cos(d * DEG_RAD); }
inline float sinDeg(float d) { return std::sin(d * DEG_RAD); }
inline float atan2Deg(float y, float x) { return std::atan2(y, x) * RAD_DEG; }
// Into [-180, 180].
inline float wrapDegrees(float d) { return d - 360.f * std::round(d / 360.f); }
inline float wrapRadians(float r) { return r - 2.f * PI * std::round(r / (2.f * PI)); }

}  // namespace skel::math
