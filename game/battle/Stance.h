#pragma once

#include <cstdint>

// A unit's posture as its physics sees it. Some stances are forced by an operation and held until
// something ends them; without one the stance is derived from height and walking.
namespace zol {

enum Stance : int32_t {
    STANCE_NONE = 0,  // nothing forced
    STANCE_STAND = 1,
    STANCE_WALK = 2,
    STANCE_SHIFT = 3,    // sliding on the floor after a push
    STANCE_GRAB = 4,     // reserved
    STANCE_GRABBED = 5,  // reserved
    STANCE_JUMP_PRE = 6,
    STANCE_JUMP = 7,
    STANCE_LAND = 8,
    STANCE_FALL = 9,  // launched or knocked into the air by a hit
    STANCE_LIE = 10,
    STANCE_RISE = 11,
    STANCE_BLINK = 12,
};

}  // namespace zol
