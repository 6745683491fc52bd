#pragma once

#include <cstdint>

// The kinds of battle object; an object's type is half of its GUID.
namespace zol {

enum ObjectType : uint32_t {
    OBJECT_PLAYER = 3,
    OBJECT_MOB = 4,
    OBJECT_PROJECTILE = 5,
    OBJECT_PICKUP = 6,
    OBJECT_REACTOR = 7,
};

}  // namespace zol
