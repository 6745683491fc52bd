#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonTestUtil.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

// A parent turned 90 degrees and scaled 2, and a mirrored parent (scaleX -1), each with one child
// per transform mode at local (5, 0).
constexpr const char* MODES = R"({
"bones": [
  { "name": "root" },
  { "name": "p", "parent": "root", "x": 10, "rotation": 90, "scaleX": 2, "scaleY": 2 },
  { "name": "p.normal", "parent": "p", "x": 5 },
  { "name": "p.onlyTranslation", "parent": "p", "x": 5, "transform": "onlyTranslation" },
  { "name": "p.noRotationOrReflection", "parent": "p", "x": 5, "transform": "noRotationOrReflection" },
  { "name": "p.noScale", "parent": "p", "x": 5, "transform": "noScale" },
  { "name": "p.noScaleOrReflection", "parent": "p", "x": 5, "transform": "noScaleOrReflection" },
  { "name": "m", "parent": "root", "scaleX": -1 },
  { "name": "m.normal", "parent": "m", "x": 5 },
  { "name": "m.noRotationOrReflection", "parent": "m", "x": 5, "transform": "noRotationOrReflection" },
  { "name": "m.noScale", "parent": "m", "x": 5, "transform": "noScale" },
  { "name": "m.noScaleOrReflection", "parent": "m", "x": 5, "transform": "noScaleOrReflection" }
]})";

struct Expect {
    const char* bone;
    float a, b, c, d, x, y;
};

void expectWorld(const Skeleton& s, const Expect& e) {
    SCOPED_TRACE(e.bone);
    const Bone* bone = s.findBone(e.bone);
    ASSERT_TRUE(bone);
    EXPECT_NEAR(bone->a, e.a, 1e-4f);
    EXPECT_NEAR(bone->b, e.b, 1e-4f);
    EXPECT_NEAR(bone->c, e.c, 1e-4f);
    EXPECT_NEAR(bone->d, e.d, 1e-4f);
    EXPECT_NEAR(bone->worldX, e.x, 1e-4f);
    EXPECT_NEAR(bone->worldY, e.y, 1e-4f);
}

}  // namespace

TEST(Bone, EveryTransformModeInheritsWhatItNames) {
    auto data = skeltest::load(MODES);
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.updateWorldTransform();
    // The parent's matrix is [0 -2; 2 0]: the child's origin is always fully inherited, at (10, 10).
    const Expect cases[] = {
        {"p", 0, -2, 2, 0, 10, 0},
        {"p.normal", 0, -2, 2, 0, 10, 10},
        {"p.onlyTranslation", 1, 0, 0, 1, 10, 10},
        {"p.noRotationOrReflection", 2, 0, 0, 2, 10, 10},
        {"p.noScale", 0, -1, 1, 0, 10, 10},
        {"p.noScaleOrReflection", 0, -1, 1, 0, 10, 10},
        // Under a mirror: keep the mirror, lose it as a turn instead, or drop it entirely.
        {"m.normal", -1, 0, 0, 1, -5, 0},
        {"m.noScale", -1, 0, 0, 1, -5, 0},
        {"m.noScaleOrReflection", -1, 0, 0, -1, -5, 0},
        {"m.noRotationOrReflection", 1, 0, 0, 1, -5, 0},
    };
    for (const Expect& e : cases) expectWorld(s, e);
}

TEST(Bone, SkeletonScaleAndPositionApplyToEveryMode) {
    auto data = skeltest::load(MODES);
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.x = 100;
    s.y = 50;
    s.scaleX = -1;  // the whole skeleton mirrored, as a unit facing left
    s.updateWorldTransform();
    // The parent becomes [-1 0; 0 1] x [0 -2; 2 0] = [0 2; 2 0].
    expectWorld(s, {"p.normal", 0, 2, 2, 0, 90, 60});
    expectWorld(s, {"p.onlyTranslation", -1, 0, 0, 1, 90, 60});
    expectWorld(s, {"p.noScale", 0, 1, 1, 0, 90, 60});
}

TEST(Bone, ConvertsBetweenWorldAndLocal) {
    auto data = skeltest::load(MODES);
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.updateWorldTransform();
    const Bone* p = s.findBone("p");
    engine::Vec2 w = p->localToWorld({5, 1});
    EXPECT_NEAR(w.x, 8.f, 1e-4f);
    EXPECT_NEAR(w.y, 10.f, 1e-4f);
    engine::Vec2 l = p->worldToLocal(w);
    EXPECT_NEAR(l.x, 5.f, 1e-4f);
    EXPECT_NEAR(l.y, 1.f, 1e-4f);
    EXPECT_NEAR(p->worldRotationX(), 90.f, 1e-4f);
    EXPECT_NEAR(p->worldScaleX(), 2.f, 1e-4f);
}

TEST(Bone, IkReachesTheTarget) {
    auto data = skeltest::load(R"({"bones":[
        {"name":"root"},
        {"name":"arm","parent":"root","length":10},
        {"name":"upper","parent":"root","length":10,"y":100},
        {"name":"lower","parent":"upper","length":10,"x":10},
        {"name":"t1","parent":"root","x":0,"y":10},
        {"name":"t2","parent":"root","x":10,"y":110}],
        "ik":[{"name":"one","bones":["arm"],"target":"t1"},
              {"name":"two","bones":["upper","lower"],"target":"t2"}]})");
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("arm")->worldRotationX(), 90.f, 1e-3f);
    const Bone* lower = s.findBone("lower");
    engine::Vec2 tip = lower->localToWorld({10, 0});
    EXPECT_NEAR(tip.x, 10.f, 1e-3f);
    EXPECT_NEAR(tip.y, 110.f, 1e-3f);
    // Bend positive: the lower bone turns counter-clockwise from the upper, so the elbow lies
    // below the line to the target, at (10, 100).
    EXPECT_LT(lower->worldY, 110.f);
    EXPECT_GT(lower->worldX, 5.f);

    // Half the mix turns the single bone halfway.
    s.ikConstraints()[0]->mix = 0.5f;
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("arm")->worldRotationX(), 45.f, 1e-3f);
}

TEST(Bone, TransformConstraintMovesTowardsTheTarget) {
    auto data = skeltest::load(R"({"bones":[
        {"name":"root"}, {"name":"follower","parent":"root","x":0}, {"name":"child","parent":"follower","x":1},
        {"name":"target","parent":"root","x":20,"y":10,"rotation":90}],
        "transform":[{"name":"c","bones":["follower"],"target":"target","x":2,"translateMix":0.5,"rotateMix":1,
                      "scaleMix":0,"shearMix":0}]})");
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.updateWorldTransform();
    const Bone* f = s.findBone("follower");
    // Target point: the target's (2, 0) in world, (20, 12); half-way from (0, 0).
    EXPECT_NEAR(f->worldX, 10.f, 1e-3f);
    EXPECT_NEAR(f->worldY, 6.f, 1e-3f);
    EXPECT_NEAR(f->worldRotationX(), 90.f, 1e-3f);
    // The child follows the moved bone.
    const Bone* child = s.findBone("child");
    EXPECT_NEAR(child->worldX, 10.f, 1e-3f);
    EXPECT_NEAR(child->worldY, 7.f, 1e-3f);
}

TEST(Bone, SkinRequiredBonesAndConstraintsFollowTheSkin) {
    auto data = skeltest::load(R"({"bones":[{"name":"root"},{"name":"cape","parent":"root","skin":true},
        {"name":"tip","parent":"cape"},{"name":"t","parent":"root","y":5}],
        "ik":[{"name":"reach","bones":["cape"],"target":"t","skin":true}],
        "skins":[{"name":"default"},{"name":"caped","bones":["cape"],"ik":["reach"]}]})");
    ASSERT_TRUE(data);
    Skeleton s(*data);
    EXPECT_FALSE(s.findBone("cape")->active);
    EXPECT_FALSE(s.findBone("tip")->active);  // below an inactive bone
    EXPECT_FALSE(s.ikConstraints()[0]->active);
    ASSERT_TRUE(s.setSkin("caped"));
    EXPECT_TRUE(s.findBone("cape")->active);
    EXPECT_TRUE(s.findBone("tip")->active);
    EXPECT_TRUE(s.ikConstraints()[0]->active);
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("cape")->worldRotationX(), 90.f, 1e-3f);
}

TEST(Bone, ModesUnderANonUniformParent) {
    // The parent turned 90 and stretched 2 along its own x: [0 -1; 2 0].
    auto data = skeltest::load(R"({"bones":[{"name":"root"},
        {"name":"q","parent":"root","y":20,"rotation":90,"scaleX":2},
        {"name":"normal","parent":"q","x":5},
        {"name":"onlyTranslation","parent":"q","x":5,"transform":"onlyTranslation"},
        {"name":"noScale","parent":"q","x":5,"transform":"noScale"},
        {"name":"noRotationOrReflection","parent":"q","x":5,"transform":"noRotationOrReflection"}]})");
    ASSERT_TRUE(data);
    Skeleton s(*data);
    s.updateWorldTransform();
    const Expect cases[] = {
        {"normal", 0, -1, 2, 0, 0, 30},
        {"onlyTranslation", 1, 0, 0, 1, 0, 30},
        {"noScale", 0, -1, 1, 0, 0, 30},  // the turn alone
        // The turn is undone inside the parent's stretched axes, so the stretch lands on world y.
        {"noRotationOrReflection", 1, 0, 0, 2, 0, 30},
    };
    for (const Expect& e : cases) expectWorld(s, e);
}

// A follower at (1, 2) turned 10 and a target at (20, 10) turned 90 with scale 2, offsets of 5
// degrees and x 3, full mixes. World modes place the offset in the target's (scaled) space; local
// modes add it to the local values. Relative modes add the target's values to the follower's own.
TEST(Bone, TransformConstraintModes) {
    struct Case {
        bool local, relative;
        float rotation, x, y, scaleX;
    };
    const Case cases[] = {
        {false, false, 95, 20, 16, 2},  // the target's (3, 0) is (20, 16)
        {false, true, 105, 21, 18, 2},  // (1, 2) + (20, 16)
        {true, false, 95, 23, 10, 2},   // target x + 3, target y
        {true, true, 105, 24, 12, 2},   // (1 + 20 + 3, 2 + 10)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.local ? "local" : "world") + (c.relative ? " relative" : " absolute"));
        std::string json =
            R"({"bones":[{"name":"root"},{"name":"f","parent":"root","x":1,"y":2,"rotation":10},
            {"name":"t","parent":"root","x":20,"y":10,"rotation":90,"scaleX":2,"scaleY":2}],
            "transform":[{"name":"c","bones":["f"],"target":"t","rotation":5,"x":3,"shearMix":0,"local":)" +
            std::string(c.local ? "true" : "false") + R"(,"relative":)" +
            std::string(c.relative ? "true" : "false") + "}]}";
        auto data = skeltest::load(json);
        ASSERT_TRUE(data);
        Skeleton s(*data);
        s.updateWorldTransform();
        const Bone& f = *s.findBone("f");
        EXPECT_NEAR(f.worldRotationX(), c.rotation, 1e-3f);
        EXPECT_NEAR(f.worldX, c.x, 1e-3f);
        EXPECT_NEAR(f.worldY, c.y, 1e-3f);
        EXPECT_NEAR(f.worldScaleX(), c.scaleX, 1e-3f);
    }
}
