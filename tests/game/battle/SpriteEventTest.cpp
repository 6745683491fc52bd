// How named animation events map to sprite event types, camera shakes above all.
#include <gtest/gtest.h>

#include "battle/SpriteEvent.h"

namespace zol {
namespace {

// The strength sets a base of 9, 12 or 15 and the axis adds 0 for none, 1 for x and 2 for y:
// medium with y is 12 + 2 = 14. A missing or unknown strength counts as heavy, an unknown axis as
// none. Strength is matched by its beginning, so "lightning" still reads as light.
TEST(SpriteEventTest, CameraShakeTypesFollowStrengthThenAxis) {
    const struct {
        const char* name;
        int32_t type;
    } cases[] = {
        {"camera_shake_light", 9},     {"camera_shake_light_x", 10},  {"camera_shake_light_y", 11},
        {"camera_shake_medium", 12},   {"camera_shake_medium_x", 13}, {"camera_shake_medium_y", 14},
        {"camera_shake_heavy", 15},    {"camera_shake_heavy_x", 16},  {"camera_shake_heavy_y", 17},
        {"camera_shake", 15},          {"camera_shake_x", 16},        {"camera_shake_y", 17},
        {"camera_shake_wobble", 15},   {"camera_shake_light_z", 9},   {"camera_shake_medium_xy", 12},
        {"camera_shake_lightning", 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spriteEventTypeOf(c.name), c.type) << c.name;
        EXPECT_TRUE(SpriteEvent::isCameraShake(spriteEventTypeOf(c.name))) << c.name;
    }
}

// These names must match whole, so "attack_begin2" and "sounds" are ignored. Projectile is the
// exception: a suffix such as "_2" keeps its type.
TEST(SpriteEventTest, NamedEventsMapToTheirTypesAndOthersAreIgnored) {
    const struct {
        const char* name;
        int32_t type;
    } cases[] = {
        {"attack_begin", SpriteEvent::TYPE_ATTACK_BEGIN},
        {"attack_end", SpriteEvent::TYPE_ATTACK_END},
        {"stun_end", SpriteEvent::TYPE_STUN_END},
        {"sound", SpriteEvent::TYPE_SOUND},
        {"relocate", SpriteEvent::TYPE_RELOCATE},
        {"projectile", SpriteEvent::TYPE_PROJECTILE},
        {"projectile_2", SpriteEvent::TYPE_PROJECTILE},
        {"attack_begin2", SpriteEvent::TYPE_IGNORED},
        {"sounds", SpriteEvent::TYPE_IGNORED},
        {"camera", SpriteEvent::TYPE_IGNORED},
        {"", SpriteEvent::TYPE_IGNORED},
        {"footstep", SpriteEvent::TYPE_IGNORED},
    };
    for (const auto& c : cases) EXPECT_EQ(spriteEventTypeOf(c.name), c.type) << c.name;
    EXPECT_FALSE(SpriteEvent::isCameraShake(SpriteEvent::TYPE_RELOCATE));
    // 18 is one past the last shake type, 17, and checks the upper end of the range.
    EXPECT_FALSE(SpriteEvent::isCameraShake(18));
}

}  // namespace
}  // namespace zol
