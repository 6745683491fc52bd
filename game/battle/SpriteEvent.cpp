/*
 * Maps animation event names to numeric types, trying exact names first and prefixes after them,
 * with camera shakes parsed piece by piece into a strength and an axis.
 */
#include "battle/SpriteEvent.h"

namespace zol {

namespace {

// Advances the view only on a match, so a failed try leaves the text whole for the next suffix.
bool consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

int32_t cameraShakeTypeOf(std::string_view eventName) {
    std::string_view rest = eventName;
    consume(rest, "camera_shake");
    int strength = 2;
    if (consume(rest, "_light"))
        strength = 0;
    else if (consume(rest, "_medium"))
        strength = 1;
    else if (consume(rest, "_heavy"))
        strength = 2;
    int axis = 0;
    if (rest == "_x")
        axis = 1;
    else if (rest == "_y")
        axis = 2;
    // For "camera_shake_medium_x" strength and axis are both 1, which gives 9 + 3 + 1 = 13.
    return SpriteEvent::TYPE_CAMERA_SHAKE_FIRST + 3 * strength + axis;
}

int32_t spriteEventTypeOf(std::string_view eventName) {
    if (eventName == "attack_begin") return SpriteEvent::TYPE_ATTACK_BEGIN;
    if (eventName == "attack_end") return SpriteEvent::TYPE_ATTACK_END;
    if (eventName == "stun_end") return SpriteEvent::TYPE_STUN_END;
    if (eventName == "sound") return SpriteEvent::TYPE_SOUND;
    if (eventName == "relocate") return SpriteEvent::TYPE_RELOCATE;
    if (eventName.substr(0, 10) == "projectile") return SpriteEvent::TYPE_PROJECTILE;
    if (eventName.substr(0, 12) == "camera_shake") return cameraShakeTypeOf(eventName);
    return SpriteEvent::TYPE_IGNORED;
}

}  // namespace zol
