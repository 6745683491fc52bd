/*
 * Each case in one table becomes a small skeleton in JSON text: a root with a follower and a
 * target bone, tied by one transform constraint. The text goes through the real reader, and a
 * single world update applies the constraint. The follower's world matrix is then compared with
 * one built from the expected pose, so equal angles written differently, such as 180 and -180,
 * both pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonTestUtil.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

constexpr float DEG = 3.14159265358979f / 180.f;

// std::to_string writes fixed six-decimal text, so 0.5 becomes 0.500000, which is a valid JSON
// number.
std::string number(float v) { return std::to_string(v); }

}  // namespace

// The local absolute mode moves the follower's local values towards the target's: rotation the
// short way round, scale and shear Y by plain differences, a zero scale left alone.
TEST(TransformConstraint, LocalAbsoluteMixesLocalValues) {
    struct Pose {
        float x, y, rotation, scaleX, scaleY, shearY;
    };
    // One mix serves all four channels, and offsetScaleX is written for both scale axes.
    // Translation has an offset on x only.
    struct Case {
        const char* name;
        Pose follower, target;
        float mix, offsetRotation, offsetX, offsetScaleX, offsetShearY;
        Pose want;
    };
    // The expected value is follower + (target + offset - follower) * mix. For the rotation offset
    // that is 10 + (40 + 20 - 10) * 0.5 = 35. Shear is not wrapped: -100 + 200 * 0.25 = -50.
    const Case cases[] = {
        {"rotation wraps the short way", {0, 0, 170, 1, 1, 0}, {0, 0, -170, 1, 1, 0}, 0.5f, 0, 0, 0, 0,
         {0, 0, 180, 1, 1, 0}},
        {"rotation offset", {0, 0, 10, 1, 1, 0}, {0, 0, 40, 1, 1, 0}, 0.5f, 20, 0, 0, 0, {0, 0, 35, 1, 1, 0}},
        {"translation with offset", {2, 4, 0, 1, 1, 0}, {10, 8, 0, 1, 1, 0}, 0.5f, 0, 4, 0, 0, {8, 6, 0, 1, 1, 0}},
        {"scale halfway with offset", {0, 0, 0, 1.5f, 0.5f, 0}, {0, 0, 0, 2, 1.5f, 0}, 0.5f, 0, 0, 0.5f, 0,
         {0, 0, 0, 2, 1.25f, 0}},
        {"a zero scale stays", {0, 0, 0, 0, 1, 0}, {0, 0, 0, 2, 3, 0}, 1, 0, 0, 0, 0, {0, 0, 0, 0, 3, 0}},
        {"shear Y by its difference", {0, 0, 0, 1, 1, -100}, {0, 0, 0, 1, 1, 100}, 0.25f, 0, 0, 0, 0,
         {0, 0, 0, 1, 1, -50}},
        {"shear Y offset", {0, 0, 0, 1, 1, 10}, {0, 0, 0, 1, 1, 20}, 1, 0, 0, 0, 15, {0, 0, 0, 1, 1, 35}},
    };
    auto bone = [](const char* name, const Pose& p) {
        return std::string(R"({"name":")") + name + R"(","parent":"root","x":)" + number(p.x) + R"(,"y":)" +
               number(p.y) + R"(,"rotation":)" + number(p.rotation) + R"(,"scaleX":)" + number(p.scaleX) +
               R"(,"scaleY":)" + number(p.scaleY) + R"(,"shearY":)" + number(p.shearY) + "}";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = R"({"bones":[{"name":"root"},)" + bone("f", c.follower) + "," + bone("t", c.target) +
                           R"(],"transform":[{"name":"c","bones":["f"],"target":"t","local":true,"rotation":)" +
                           number(c.offsetRotation) + R"(,"x":)" + number(c.offsetX) + R"(,"scaleX":)" +
                           number(c.offsetScaleX) + R"(,"scaleY":)" + number(c.offsetScaleX) + R"(,"shearY":)" +
                           number(c.offsetShearY) + R"(,"rotateMix":)" + number(c.mix) + R"(,"translateMix":)" +
                           number(c.mix) + R"(,"scaleMix":)" + number(c.mix) + R"(,"shearMix":)" + number(c.mix) +
                           "}]}";
        auto data = skeltest::load(json);
        // A failed load ends the whole test here, so the remaining cases do not run.
        ASSERT_TRUE(data);
        Skeleton s(*data);
        s.updateWorldTransform();
        const Bone& f = *s.findBone("f");
        // The follower hangs from an unmoved root, so its matrix is its local one.
        const Pose& w = c.want;
        EXPECT_NEAR(f.a, std::cos(w.rotation * DEG) * w.scaleX, 1e-4f);
        EXPECT_NEAR(f.c, std::sin(w.rotation * DEG) * w.scaleX, 1e-4f);
        // The Y axis stands at rotation + 90 + shear Y, so an expected shear of -50 puts it at 40
        // degrees.
        EXPECT_NEAR(f.b, std::cos((w.rotation + 90 + w.shearY) * DEG) * w.scaleY, 1e-4f);
        EXPECT_NEAR(f.d, std::sin((w.rotation + 90 + w.shearY) * DEG) * w.scaleY, 1e-4f);
        EXPECT_NEAR(f.worldX, w.x, 1e-4f);
        EXPECT_NEAR(f.worldY, w.y, 1e-4f);
    }
}
