#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "battle/Rect2D.h"

// What a unit's sprite tells its unit: animation starts and completions, skill acts, and the named
// events of the animations (strikes, sounds, projectiles, relocation, camera shakes).
namespace zol {

struct SpriteEvent {
    enum Type : int32_t {
        TYPE_ANIM_START = 0,
        TYPE_ANIM_COMPLETE = 1,
        TYPE_ATTACK_BEGIN = 2,
        TYPE_ATTACK_END = 3,
        TYPE_STUN_END = 4,
        TYPE_SOUND = 5,
        TYPE_ACT_BEGIN = 6,
        TYPE_PROJECTILE = 7,
        TYPE_RELOCATE = 8,
        // 9 + 3 * strength + axis; strength 0 light, 1 medium, 2 heavy; axis 0 both, 1 x, 2 y.
        TYPE_CAMERA_SHAKE_FIRST = 9,
        TYPE_CAMERA_SHAKE_LAST = 17,
        TYPE_IGNORED = -1,
    };

    int32_t type = 0;
    std::string str;  // the event's string value; empty when it has none
    int32_t intValue = 0;
    float floatValue = 0.f;
    Rect2D box;

    static bool isCameraShake(int32_t type) {
        return type >= TYPE_CAMERA_SHAKE_FIRST && type <= TYPE_CAMERA_SHAKE_LAST;
    }
};

// The event type of a named animation event, TYPE_IGNORED for names the game does not use.
int32_t spriteEventTypeOf(std::string_view eventName);
// The shake type of a name that begins with "camera_shake": a strength suffix ("_light", "_medium",
// "_heavy"; heavy when absent) then an axis suffix ("_x", "_y"; both for none or anything else).
int32_t cameraShakeTypeOf(std::string_view eventName);

}  // namespace zol
