#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletonTestUtil.h"
#include "skel/Animation.h"
#include "skel/Attachment.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float R = 100.f;
// Handle length that makes four cubics a circle to within 0.03 % of its radius.
constexpr float K = 0.5522847f * R;

std::string num(float v) { return std::to_string(v); }

// Three bones of length 20, each at the end of the one before, on the path the slot "path"
// shows. The straight path runs from (0, 50) to (0, 150): 100 along x in a bone turned 90.
std::string straightRig(const std::string& constraint, const std::string& animations = "{}") {
    return R"({"bones":[{"name":"root"},{"name":"carrier","parent":"root","y":50,"rotation":90},
        {"name":"b0","parent":"root","length":20},{"name":"b1","parent":"b0","x":20,"length":20},
        {"name":"b2","parent":"b1","x":20,"length":20}],
      "slots":[{"name":"path","bone":"carrier","attachment":"line"}],
      "skins":[{"name":"default","attachments":{"path":{"line":{"type":"path","lengths":[100,200],"vertexCount":6,
        "vertices":[-33.333333,0, 0,0, 33.333333,0, 66.666667,0, 100,0, 133.333333,0]}}}}],
      "path":[{"name":"follow","bones":["b0","b1","b2"],"target":"path")" +
           constraint + R"(}],"animations":)" + animations + "}";
}

// Four bones of length 30 chained end to end on a closed circle of radius 100 around the origin,
// running counter-clockwise from (100, 0).
std::string circleRig(const std::string& constraint) {
    std::string v;
    for (int k = 0; k < 4; ++k) {
        float a = static_cast<float>(k) * PI / 2, x = R * std::cos(a), y = R * std::sin(a);
        float tx = -std::sin(a), ty = std::cos(a);
        for (float h : {-K, 0.f, K}) {
            if (!v.empty()) v += ',';
            v += num(x + tx * h);
            v += ',';
            v += num(y + ty * h);
        }
    }
    return R"({"bones":[{"name":"root"},{"name":"b0","parent":"root","length":30},
        {"name":"b1","parent":"b0","x":30,"length":30},{"name":"b2","parent":"b1","x":30,"length":30},
        {"name":"b3","parent":"b2","x":30,"length":30}],
      "slots":[{"name":"path","bone":"root","attachment":"circle"}],
      "skins":[{"name":"default","attachments":{"path":{"circle":{"type":"path","closed":true,
        "lengths":[157.08,314.16,471.24,628.32],"vertexCount":12,"vertices":[)" +
           v + R"(]}}}}],
      "path":[{"name":"follow","bones":["b0","b1","b2","b3"],"target":"path")" +
           constraint + "}]}";
}

struct Posed {
    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

Posed pose(const std::string& json) {
    Posed p;
    p.data = skeltest::load(json);
    if (!p.data) return p;
    p.skeleton = std::make_unique<Skeleton>(*p.data);
    p.skeleton->updateWorldTransform();
    return p;
}

float degrees(float radians) { return radians * 180.f / PI; }

// a - b in degrees, into [-180, 180].
float angleBetween(float a, float b) { return std::remainder(a - b, 360.f); }

engine::Vec2 tipOf(const Bone& b) { return b.localToWorld({b.data().length, 0.f}); }

}  // namespace

// Along the straight path every bone turns to the path's direction (90) and sits where the
// position and spacing put it: distances along the path, which starts at y 50.
TEST(PathConstraint, BonesSitAlongAStraightPath) {
    struct Case {
        const char* name;
        std::string constraint;
        float along[3];
    };
    const Case cases[] = {
        {"percent position, length spacing", R"(,"position":0.1)", {10, 30, 50}},
        {"length spacing adds the spacing to each bone's length", R"(,"position":0.1,"spacing":5)", {10, 35, 60}},
        {"fixed position and spacing", R"(,"positionMode":"fixed","position":25,"spacingMode":"fixed","spacing":15)",
         {25, 40, 55}},
        {"percent spacing", R"(,"spacingMode":"percent","spacing":0.25)", {0, 25, 50}},
        {"past the end the path goes on straight", R"(,"position":0.9)", {90, 110, 130}},
        {"before the start too", R"(,"positionMode":"fixed","position":-30)", {-30, -10, 10}},
        {"chain turns towards the next bone", R"(,"position":0.2,"rotateMode":"chain")", {20, 40, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Posed p = pose(straightRig(c.constraint));
        ASSERT_TRUE(p.skeleton);
        for (int i = 0; i < 3; ++i) {
            const Bone& b = *p.skeleton->bones()[static_cast<size_t>(2 + i)];
            EXPECT_NEAR(b.worldX, 0.f, 1e-3f) << i;
            EXPECT_NEAR(b.worldY, 50.f + c.along[i], 2e-3f) << i;
            EXPECT_NEAR(angleBetween(b.worldRotationX(), 90.f), 0.f, 1e-3f) << i;
            engine::Vec2 tip = tipOf(b);
            EXPECT_NEAR(tip.x, 0.f, 1e-3f) << i;
            EXPECT_NEAR(tip.y, 50.f + c.along[i] + 20.f, 2e-3f) << i;
        }
    }
}

// On the circle, percent positions and spacing are fractions of the way round: bones sit on the
// circle at 360 times them, each turned along the circle (90 past its angle). A closed path wraps.
TEST(PathConstraint, TangentBonesOnACircle) {
    struct Case {
        float position, spacing;
    };
    for (const Case& c : {Case{0.f, 0.1f}, Case{0.3f, 0.05f}, Case{0.95f, 0.1f}}) {
        SCOPED_TRACE(std::to_string(c.position) + " spaced " + std::to_string(c.spacing));
        Posed p = pose(circleRig(R"(,"spacingMode":"percent","position":)" + num(c.position) + R"(,"spacing":)" +
                                 num(c.spacing)));
        ASSERT_TRUE(p.skeleton);
        for (int i = 0; i < 4; ++i) {
            const Bone& b = *p.skeleton->bones()[static_cast<size_t>(1 + i)];
            float angle = 360.f * (c.position + c.spacing * static_cast<float>(i));
            float rad = angle * PI / 180.f;
            EXPECT_NEAR(b.worldX, R * std::cos(rad), 0.3f) << i;
            EXPECT_NEAR(b.worldY, R * std::sin(rad), 0.3f) << i;
            EXPECT_NEAR(std::hypot(b.worldX, b.worldY), R, 0.05f) << i;
            EXPECT_NEAR(angleBetween(b.worldRotationX(), angle + 90.f), 0.f, 0.3f) << i;
        }
    }
}

// chainScale stretches each bone to reach the next one's place on the circle; chain (without an
// offset) starts each bone at the tip of the one before and aims it at the next place.
TEST(PathConstraint, ChainsOnACircle) {
    {
        Posed p = pose(circleRig(R"(,"rotateMode":"chainScale","spacingMode":"percent","spacing":0.125)"));
        ASSERT_TRUE(p.skeleton);
        for (int i = 0; i < 4; ++i) {
            const Bone& b = *p.skeleton->bones()[static_cast<size_t>(1 + i)];
            float next = 45.f * static_cast<float>(i + 1) * PI / 180.f;
            engine::Vec2 tip = tipOf(b);
            EXPECT_NEAR(tip.x, R * std::cos(next), 0.3f) << i;
            EXPECT_NEAR(tip.y, R * std::sin(next), 0.3f) << i;
        }
    }
    {
        Posed p = pose(circleRig(R"(,"rotateMode":"chain","spacingMode":"percent","spacing":0.125)"));
        ASSERT_TRUE(p.skeleton);
        const auto& bones = p.skeleton->bones();
        EXPECT_NEAR(bones[1]->worldX, R, 0.05f);
        EXPECT_NEAR(bones[1]->worldY, 0.f, 0.05f);
        for (int i = 0; i < 4; ++i) {
            const Bone& b = *bones[static_cast<size_t>(1 + i)];
            float next = 45.f * static_cast<float>(i + 1) * PI / 180.f;
            float aim = degrees(std::atan2(R * std::sin(next) - b.worldY, R * std::cos(next) - b.worldX));
            EXPECT_NEAR(angleBetween(b.worldRotationX(), aim), 0.f, 0.3f) << i;
            EXPECT_NEAR(b.worldScaleX(), 1.f, 1e-4f) << i;
            if (i == 3) break;
            const Bone& following = *bones[static_cast<size_t>(2 + i)];
            engine::Vec2 tip = tipOf(b);
            EXPECT_NEAR(following.worldX, tip.x, 1e-3f) << i;
            EXPECT_NEAR(following.worldY, tip.y, 1e-3f) << i;
        }
    }
}

// With handles on their knots a straight curve eases in and out: constant speed still places by
// distance, the exported lengths place by curve parameter, x = 100 (3t^2 - 2t^3).
TEST(PathConstraint, ConstantSpeedPlacesByDistance) {
    for (bool constant : {true, false}) {
        SCOPED_TRACE(constant ? "constant speed" : "by parameter");
        std::string json = straightRig(R"(,"position":0.25)");
        const std::string even = R"("vertices":[-33.333333,0, 0,0, 33.333333,0, 66.666667,0, 100,0, 133.333333,0])";
        json.replace(json.find(even), even.size(),
                     std::string(R"("constantSpeed":)") + (constant ? "true" : "false") +
                         R"(,"vertices":[0,0, 0,0, 0,0, 100,0, 100,0, 100,0])");
        Posed p = pose(json);
        ASSERT_TRUE(p.skeleton);
        const Bone& b0 = *p.skeleton->findBone("b0");
        float want = constant ? 25.f : 100.f * (3 * 0.0625f - 2 * 0.015625f);
        EXPECT_NEAR(b0.worldY, 50.f + want, constant ? 0.8f : 1e-3f);
    }
}

// Weighted path vertices follow their bones: the far knot and its handles ride on "end".
TEST(PathConstraint, WeightedPathsFollowTheirBones) {
    auto data = skeltest::load(R"({"bones":[{"name":"root"},{"name":"start","parent":"root"},
        {"name":"end","parent":"root"},{"name":"b","parent":"root","length":10}],
      "slots":[{"name":"path","bone":"root","attachment":"line"}],
      "skins":[{"name":"default","attachments":{"path":{"line":{"type":"path","lengths":[100,200],"vertexCount":6,
        "vertices":[1,1,-33.333333,0,1, 1,1,0,0,1, 1,1,33.333333,0,1,
                    1,2,66.666667,0,1, 1,2,100,0,1, 1,2,133.333333,0,1]}}}}],
      "path":[{"name":"follow","bones":["b"],"target":"path","position":0.5}]})");
    ASSERT_TRUE(data);
    const auto* line = static_cast<const PathAttachment*>(data->defaultSkin->getAttachment(0, "line"));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->weighted());
    Skeleton s(*data);
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("b")->worldX, 50.f, 1e-3f);
    // Moving the far end 100 further makes the path twice as long and its middle lie at 100.
    s.findBone("end")->x = 100;
    s.updateWorldTransform();
    EXPECT_NEAR(s.findBone("b")->worldX, 100.f, 0.8f);
    EXPECT_NEAR(s.findBone("b")->worldY, 0.f, 1e-3f);
}

// Keys move the position, the spacing and the mixes over time.
TEST(PathConstraint, TimelinesChangeItOverTime) {
    Posed p = pose(straightRig(R"(,"spacingMode":"fixed","spacing":0)",
                               R"({"slide":{"path":{"follow":{
          "position":[{"time":0,"position":0},{"time":1,"position":0.5}],
          "spacing":[{"time":0,"spacing":10},{"time":1,"spacing":30}],
          "mix":[{"time":0,"rotateMix":1,"translateMix":1},{"time":1,"rotateMix":0,"translateMix":0}]}}}})"));
    ASSERT_TRUE(p.skeleton);
    const Animation* slide = p.data->findAnimation("slide");
    ASSERT_TRUE(slide);
    EXPECT_FLOAT_EQ(slide->duration(), 1.f);
    Skeleton& s = *p.skeleton;
    struct Key {
        float time, position, spacing;
        float b0x, b0y, b0rotation, b1x, b1y;
    };
    // The bones' own places are b0 at (0, 0) turned 0 and b1 at (20, 0); the path's places start
    // at (0, 50) and go up. At 0.5 the position is a quarter of the path (25), the spacing 20 and
    // both mixes a half: half way from their own places to (0, 75) and (0, 95), turned 45.
    const Key keys[] = {
        {0.f, 0.f, 10.f, 0, 50, 90, 0, 60},
        {0.5f, 0.25f, 20.f, 0, 37.5f, 45, 10, 47.5f},
        {1.f, 0.5f, 30.f, 0, 0, 0, 20, 0},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.time);
        s.setToSetupPose();
        slide->apply(s, k.time, 1.f, Animation::Discrete::KEYED);
        s.updateWorldTransform();
        const PathConstraint& c = *s.pathConstraints()[0];
        EXPECT_NEAR(c.position, k.position, 1e-5f);
        EXPECT_NEAR(c.spacing, k.spacing, 1e-4f);
        const Bone& b0 = *s.findBone("b0");
        const Bone& b1 = *s.findBone("b1");
        EXPECT_NEAR(b0.worldX, k.b0x, 1e-3f);
        EXPECT_NEAR(b0.worldY, k.b0y, 1e-3f);
        EXPECT_NEAR(angleBetween(b0.worldRotationX(), k.b0rotation), 0.f, 1e-3f);
        EXPECT_NEAR(b1.worldX, k.b1x, 1e-3f);
        EXPECT_NEAR(b1.worldY, k.b1y, 1e-3f);
    }
}

// The path and the IK constraint run in their order: moved onto the path first, the rider is
// where the pointer aims; aimed at first, the pointer keeps aiming at where the rider was.
TEST(PathConstraint, RunsInTheConstraintOrder) {
    for (bool pathFirst : {true, false}) {
        SCOPED_TRACE(pathFirst ? "path first" : "ik first");
        std::string json = R"({"bones":[{"name":"root"},{"name":"rider","parent":"root","y":30},
            {"name":"pointer","parent":"root","y":-50,"length":10}],
          "slots":[{"name":"path","bone":"root","attachment":"line"}],
          "skins":[{"name":"default","attachments":{"path":{"line":{"type":"path","lengths":[100,200],
            "vertexCount":6,"vertices":[-33.333333,0, 0,0, 33.333333,0, 66.666667,0, 100,0, 133.333333,0]}}}}],
          "path":[{"name":"onto","order":)" + std::string(pathFirst ? "0" : "1") +
                           R"(,"bones":["rider"],"target":"path","position":0.5}],
          "ik":[{"name":"aim","order":)" + std::string(pathFirst ? "1" : "0") +
                           R"(,"bones":["pointer"],"target":"rider"}]})";
        Posed p = pose(json);
        ASSERT_TRUE(p.skeleton);
        EXPECT_NEAR(p.skeleton->findBone("rider")->worldX, 50.f, 1e-3f);
        EXPECT_NEAR(p.skeleton->findBone("pointer")->worldRotationX(), pathFirst ? 45.f : 90.f, 1e-3f);
    }
}

// A slot showing no path, or the setup's other attachment, leaves the bones alone.
TEST(PathConstraint, NoPathNoChange) {
    Posed p = pose(straightRig(R"(,"position":0.5)"));
    ASSERT_TRUE(p.skeleton);
    EXPECT_NEAR(p.skeleton->findBone("b0")->worldY, 100.f, 1e-3f);
    ASSERT_TRUE(p.skeleton->setAttachment("path", ""));
    p.skeleton->updateWorldTransform();
    EXPECT_NEAR(p.skeleton->findBone("b0")->worldX, 0.f, 1e-6f);
    EXPECT_NEAR(p.skeleton->findBone("b0")->worldY, 0.f, 1e-6f);
    EXPECT_NEAR(p.skeleton->findBone("b2")->worldX, 40.f, 1e-6f);
}

// Before their first key the timelines ease the constraint back toward its setup values.
TEST(PathConstraint, TimelinesEaseBackToTheSetup) {
    Posed p = pose(straightRig(R"(,"position":0.1,"spacing":4,"rotateMix":0.5,"translateMix":0.75)",
                               R"({"late":{"path":{"follow":{"position":[{"time":1,"position":0.9}],
          "spacing":[{"time":1,"spacing":20}],"mix":[{"time":1,"rotateMix":0,"translateMix":0}]}}}})"));
    ASSERT_TRUE(p.skeleton);
    const Animation* late = p.data->findAnimation("late");
    ASSERT_TRUE(late);
    PathConstraint& c = *p.skeleton->pathConstraints()[0];
    c.position = 0.5f;
    c.spacing = 10.f;
    c.rotateMix = 1.f;
    c.translateMix = 0.25f;
    for (TimelineType type : {TimelineType::PATH_POSITION, TimelineType::PATH_SPACING, TimelineType::PATH_MIX}) {
        const Timeline* t = late->findTimeline(type, 0);
        ASSERT_TRUE(t);
        t->toSetup(*p.skeleton, 0.5f);
    }
    EXPECT_NEAR(c.position, 0.3f, 1e-6f);
    EXPECT_NEAR(c.spacing, 7.f, 1e-5f);
    EXPECT_NEAR(c.rotateMix, 0.75f, 1e-6f);
    EXPECT_NEAR(c.translateMix, 0.5f, 1e-6f);
}
