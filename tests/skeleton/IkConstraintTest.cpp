#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonTestUtil.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

constexpr float PI = 3.14159265358979f;

engine::Vec2 tip(const Bone& bone) { return bone.localToWorld({bone.data().length, 0.f}); }

// Two bones of length 10 (the lower at the upper's x 10) under a bone "pp" posed by ppPose, and
// a target at the world point (tx, ty).
std::string twoBoneRig(const std::string& ppPose, const std::string& upperPose, float tx, float ty, bool bendPositive) {
    return R"({"bones":[{"name":"root"},{"name":"pp","parent":"root")" + ppPose +
           R"(},{"name":"upper","parent":"pp","length":10)" + upperPose +
           R"(},{"name":"lower","parent":"upper","x":10,"length":10},{"name":"t","parent":"root","x":)" +
           std::to_string(tx) + R"(,"y":)" + std::to_string(ty) +
           R"(}],"ik":[{"name":"k","bones":["upper","lower"],"target":"t","bendPositive":)" +
           (bendPositive ? "true" : "false") + "}]}";
}

void expectNear(engine::Vec2 got, float x, float y, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, x, tolerance);
    EXPECT_NEAR(got.y, y, tolerance);
}

}  // namespace

// The chain bends inside the space of the bone above it: a target at that bone's (10, 10) puts
// the elbow at its (10, 0) bending positive, at its (0, 10) bending negative, whatever that
// space's scale, shear or mirror makes of those points in the world.
TEST(IkConstraint, TwoBonesBendInTheSpaceOfTheBoneAboveThem) {
    struct Case {
        const char* name;
        std::string ppPose;
        // The world matrix of pp, worked out by hand.
        float a, b, c, d;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"scaled (2, 0.5)", R"(,"scaleX":2,"scaleY":0.5)", 2, 0, 0, 0.5f},
        // Shear Y 45 leans the y axis to (cos 135, sin 135).
        {"sheared", R"(,"shearY":45)", 1, -h, 0, h},
        {"mirrored", R"(,"scaleX":-1)", -1, 0, 0, 1},
        {"turned and mirrored", R"(,"rotation":90,"scaleY":-1)", 0, 1, 1, 0},
    };
    auto world = [](const Case& c, float x, float y) { return engine::Vec2{c.a * x + c.b * y, c.c * x + c.d * y}; };
    for (const Case& c : cases) {
        for (bool positive : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (positive ? " bending positive" : " bending negative"));
            engine::Vec2 target = world(c, 10, 10);
            auto data = skeltest::load(twoBoneRig(c.ppPose, "", target.x, target.y, positive));
            ASSERT_TRUE(data);
            Skeleton s(*data);
            s.updateWorldTransform();
            const Bone& lower = *s.findBone("lower");
            engine::Vec2 elbow = positive ? world(c, 10, 0) : world(c, 0, 10);
            expectNear({lower.worldX, lower.worldY}, elbow.x, elbow.y);
            expectNear(tip(lower), target.x, target.y);
        }
    }
}

// A parent bone scaled (2, 0.5) in its own axes turns the child's reach into an ellipse around
// the elbow; the tip still lands on a reachable target, the elbow stays 20 from the shoulder,
// and the child's y offset is dropped.
TEST(IkConstraint, TwoBonesUnderTheirOwnNonUniformScaleStillReach) {
    for (bool positive : {true, false}) {
        SCOPED_TRACE(positive ? "bending positive" : "bending negative");
        std::string json = twoBoneRig("", R"(,"scaleX":2,"scaleY":0.5)", 20, 20, positive);
        const std::string plain = R"("x":10,"length":10)";
        json.replace(json.find(plain), plain.size(), R"("x":10,"y":3,"length":10)");
        auto data = skeltest::load(json);
        ASSERT_TRUE(data);
        Skeleton s(*data);
        s.updateWorldTransform();
        const Bone& upper = *s.findBone("upper");
        const Bone& lower = *s.findBone("lower");
        expectNear(tip(lower), 20, 20, 1e-2f);
        EXPECT_NEAR(std::hypot(lower.worldX, lower.worldY), 20.f, 1e-3f);
        EXPECT_NEAR(lower.ay, 0.f, 1e-6f);
        // Which side of the line to the target the elbow lies on follows the bend.
        float side = 20 * lower.worldY - 20 * lower.worldX;
        EXPECT_EQ(side < 0, positive) << side;
        EXPECT_NEAR(upper.worldScaleX(), 2.f, 1e-4f);
    }
}

// A shoulder mirrored on its own x bends the same way in the space above it; a sheared one
// loses its shear, which the two-bone solution has no room for.
TEST(IkConstraint, TwoBonesUnderAMirroredOrShearedShoulder) {
    struct Shoulder {
        const char* pose;
        bool mirrored;
    };
    const Shoulder shoulders[] = {{R"(,"scaleX":-1)", true}, {R"(,"shearX":20,"shearY":30)", false}};
    for (const Shoulder& shoulder : shoulders) {
        for (bool positive : {true, false}) {
            SCOPED_TRACE(std::string(shoulder.pose) + (positive ? " bending positive" : " bending negative"));
            auto data = skeltest::load(twoBoneRig("", shoulder.pose, 10, 10, positive));
            ASSERT_TRUE(data);
            Skeleton s(*data);
            s.updateWorldTransform();
            const Bone& lower = *s.findBone("lower");
            expectNear({lower.worldX, lower.worldY}, positive ? 10.f : 0.f, positive ? 0.f : 10.f);
            expectNear(tip(lower), 10, 10);
            const Bone& upper = *s.findBone("upper");
            EXPECT_NEAR(upper.a * upper.b + upper.c * upper.d, 0.f, 1e-4f);  // axes at right angles
            EXPECT_EQ(upper.a * upper.d - upper.b * upper.c < 0.f, shoulder.mirrored);
        }
    }
}

// One bone points at the target in the world, whatever its parent does to it and whatever its
// transform mode keeps of that.
TEST(IkConstraint, OneBonePointsAtTheTarget) {
    struct Case {
        const char* parentPose;
        const char* mode;
    };
    const Case cases[] = {
        {R"("scaleX":2,"scaleY":0.5)", "normal"},
        {R"("shearX":20,"shearY":-30)", "normal"},
        {R"("scaleX":-1)", "normal"},
        {R"("rotation":90)", "noRotationOrReflection"},
        {R"("rotation":90,"scaleX":2,"scaleY":2)", "noRotationOrReflection"},
        {R"("rotation":-60)", "onlyTranslation"},
        {R"("scaleX":-1)", "noRotationOrReflection"},
        {R"("rotation":30,"scaleY":-1)", "noRotationOrReflection"},
        {R"("rotation":120)", "noScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parentPose) + " " + c.mode);
        auto data = skeltest::load(std::string(R"({"bones":[{"name":"root"},
            {"name":"p","parent":"root","x":3,"y":4,)") + c.parentPose +
                                   R"(},{"name":"b","parent":"p","x":5,"length":10,"transform":")" + c.mode +
                                   R"("},{"name":"t","parent":"root","x":-20,"y":30}],
            "ik":[{"name":"k","bones":["b"],"target":"t"}]})");
        ASSERT_TRUE(data);
        Skeleton s(*data);
        s.updateWorldTransform();
        const Bone& b = *s.findBone("b");
        float want = std::atan2(30.f - b.worldY, -20.f - b.worldX);
        float got = std::atan2(b.c, b.a);
        float diff = std::remainder(got - want, 2 * PI);
        EXPECT_NEAR(diff, 0.f, 1e-4f) << "points at " << got * 180 / PI << ", target at " << want * 180 / PI;
    }
}

// Stretching measures the reach in the world for a bone that ignores its parent's scale.
TEST(IkConstraint, OneBoneStretchesToTheTarget) {
    for (const char* mode : {"normal", "noScale", "noScaleOrReflection"}) {
        SCOPED_TRACE(mode);
        auto data = skeltest::load(std::string(R"({"bones":[{"name":"root"},
            {"name":"p","parent":"root","scaleX":2,"scaleY":2},
            {"name":"b","parent":"p","length":10,"transform":")") + mode +
                                   R"("},{"name":"t","parent":"root","x":0,"y":30}],
            "ik":[{"name":"k","bones":["b"],"target":"t","stretch":true}]})");
        ASSERT_TRUE(data);
        Skeleton s(*data);
        s.updateWorldTransform();
        expectNear(tip(*s.findBone("b")), 0, 30);
    }
}
