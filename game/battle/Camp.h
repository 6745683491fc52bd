#pragma once

#include <cstdint>

// Camps decide who fights whom: two objects are hostile exactly when their camps differ.
namespace zol {

inline constexpr int32_t CAMP_NONE = 0;  // a fresh object, before its kind sets a camp
inline constexpr int32_t CAMP_HERO = 100;
inline constexpr int32_t CAMP_MOB = 250;  // props placed by the level stand with the mobs

inline bool campsHostile(int32_t a, int32_t b) {
    return a != b;
}

}  // namespace zol
