#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletonTestUtil.h"
#include "skel/AnimatedSkeleton.h"
#include "skel/Attachment.h"
#include "skel/Curve.h"
#include "skel/Skeleton.h"

using namespace skel;

namespace {

// The cubic of the format: from (0, 0) through control points to (1, 1), at parameter t.
float bezierCoord(float t, float p1, float p2) {
    float u = 1.f - t;
    return 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t;
}

constexpr const char* RIG = R"({
"bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 1, "rotation": 10, "scaleX": 2 } ],
"slots": [
  { "name": "s1", "bone": "b", "attachment": "one", "color": "ffffffff", "dark": "000000" },
  { "name": "s2", "bone": "b", "attachment": "mesh" },
  { "name": "s3", "bone": "b", "attachment": "wmesh" }
],
"ik": [ { "name": "ik", "bones": [ "b" ], "target": "root", "mix": 0 } ],
"skins": [ { "name": "default", "attachments": {
  "s1": { "one": { "width": 2, "height": 2 }, "two": { "width": 4, "height": 4 } },
  "s2": { "mesh": { "type": "mesh", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 10,0, 10,10] } },
  "s3": { "wmesh": { "type": "mesh", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2],
                     "vertices": [1, 0, 0, 0, 1,  1, 0, 10, 0, 1,  2, 0, 10, 10, 0.5, 1, 10, 10, 0.5] } }
} } ],
"animations": {
  "rotate": { "bones": { "b": { "rotate": [ { "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
  "stepped": { "bones": { "b": { "rotate": [ { "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } } },
  "eased": { "bones": { "b": { "rotate": [ { "angle": 0, "curve": 0.7, "c2": 0.1, "c3": 0.3, "c4": 0.9 },
                                           { "time": 1, "angle": 90 } ] } } },
  "older": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0, "curve": [ 0.7, 0.1, 0.3, 0.9 ] },
                                           { "time": 1, "angle": 90 } ] } } },
  "wrap": { "bones": { "b": { "rotate": [ { "angle": 170 }, { "time": 1, "angle": -170 } ] } } },
  "move": { "bones": { "b": {
      "translate": [ { "x": 0, "y": 0 }, { "time": 1, "x": 10, "y": -20 } ],
      "scale": [ { "x": 1, "y": 1 }, { "time": 1, "x": 3, "y": 0.5 } ],
      "shear": [ { "x": 0 }, { "time": 1, "x": 20, "y": 10 } ] } } },
  "swap": { "slots": { "s1": { "attachment": [ { "time": 0.5, "name": "two" }, { "time": 0.8, "name": null } ] } } },
  "fade": { "slots": { "s1": { "color": [ { "color": "ff000000" }, { "time": 1, "color": "0000ffff" } ] } } },
  "tint": { "slots": { "s1": {
      "color": [ { "color": "ff000000" }, { "time": 1, "color": "0000ffff" } ],
      "twoColor": [ { "time": 2, "light": "00ff00ff", "dark": "ff0000" }, { "time": 3, "light": "ffffffff", "dark": "0000ff" } ] } } },
  "order": { "drawOrder": [ { "time": 0.5, "offsets": [ { "slot": "s1", "offset": 2 } ] }, { "time": 1 } ] },
  "deform": { "deform": { "default": {
      "s2": { "mesh": [ { "time": 0 }, { "time": 1, "offset": 2, "vertices": [ 4, 2 ] } ] },
      "s3": { "wmesh": [ { "time": 0, "vertices": [ 0, 5 ] } ] } } } },
  "ik": { "ik": { "ik": [ { "mix": 0 }, { "time": 1, "mix": 1, "bendPositive": false } ] } }
}})";

class Timelines : public ::testing::Test {
protected:
    void SetUp() override {
        data = skeltest::load(RIG);
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(*data);
    }
    // The animation's pose at time over the setup pose.
    void pose(const char* animation, float time) {
        const Animation* a = data->findAnimation(animation);
        ASSERT_TRUE(a) << animation;
        skeleton->setBonesToSetupPose();
        for (const auto& s : skeleton->slots()) {
            s->color = s->data().color;
            s->dark = s->data().dark;
            s->deform.clear();
        }
        a->apply(*skeleton, time, 1.f, Animation::Discrete::SETUP_BEFORE_KEYS);
        skeleton->updateWorldTransform();
    }
    Bone& bone() { return *skeleton->findBone("b"); }
    Slot& slot(const char* name) { return *skeleton->findSlot(name); }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
};

}  // namespace

// The ten-segment rule from the cubic itself: straight lines between its points at t = 0, 0.1, ... 1.
float tenSegments(const float c[4], float percent) {
    float x0 = 0.f, y0 = 0.f;
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.f;
        const float x = bezierCoord(t, c[0], c[2]), y = bezierCoord(t, c[1], c[3]);
        if (x >= percent) return x > x0 ? y0 + (y - y0) * (percent - x0) / (x - x0) : y;
        x0 = x;
        y0 = y;
    }
    return 1.f;
}

TEST(Curve, LinearSteppedAndBezier) {
    Curve linear;
    Curve stepped;
    stepped.kind = Curve::Kind::STEPPED;
    for (float p : {0.f, 0.3f, 0.99f}) {
        EXPECT_FLOAT_EQ(linear.apply(p), p);
        EXPECT_FLOAT_EQ(stepped.apply(p), 0.f);
    }
    EXPECT_FLOAT_EQ(stepped.apply(1.f), 1.f);

    // A Bezier is read as ten straight segments of its cubic, for curves that ease in, out, and
    // overshoot; on the segment ends it meets the cubic.
    const float curves[][4] = {{0.25f, 0.f, 0.75f, 1.f}, {0.7f, 0.1f, 0.3f, 0.9f}, {0.f, 0.f, 1.f, 1.f},
                               {0.2f, -0.5f, 0.8f, 1.5f}, {1.f, 0.f, 0.f, 1.f}};
    for (const auto& c : curves) {
        Curve b = Curve::bezier(c[0], c[1], c[2], c[3]);
        for (float p = 0.f; p <= 1.f; p += 0.0125f)
            EXPECT_NEAR(b.apply(p), tenSegments(c, p), 2e-5f)
                << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << " p=" << p;
        for (int i = 1; i < 10; ++i) {
            const float t = static_cast<float>(i) / 10.f;
            EXPECT_NEAR(b.apply(bezierCoord(t, c[0], c[2])), bezierCoord(t, c[1], c[3]), 2e-5f);
        }
        EXPECT_NEAR(b.apply(0.f), 0.f, 1e-6f);
        EXPECT_NEAR(b.apply(1.f), 1.f, 1e-6f);
        EXPECT_NEAR(b.apply(-0.5f), 0.f, 1e-6f);  // clamped
        EXPECT_NEAR(b.apply(1.5f), 1.f, 1e-6f);
    }
    // x(t) = t here, so the segment ends sit at x = 0.1, 0.2 ...; y(t) = 3t^2 - 2t^3. At 0.25 the
    // segments give the middle of y(0.2) = 0.104 and y(0.3) = 0.216, where the cubic has 0.15625.
    Curve even = Curve::bezier(1.f / 3.f, 0.f, 2.f / 3.f, 1.f);
    EXPECT_NEAR(even.apply(0.25f), 0.16f, 1e-5f);
    EXPECT_NEAR(even.apply(0.05f), 0.014f, 1e-5f);  // half of y(0.1) = 0.028, from (0, 0)
    EXPECT_NEAR(even.apply(0.95f), 0.986f, 1e-5f);  // halfway from y(0.9) = 0.972 to (1, 1)
    // Control points (0, 0) and (1, 1) make a straight line.
    EXPECT_NEAR(Curve::bezier(0, 0, 1, 1).apply(0.3f), 0.3f, 1e-5f);
}

TEST_F(Timelines, RotateInterpolatesWithItsCurve) {
    pose("rotate", 0.5f);
    EXPECT_NEAR(bone().rotation, 55.f, 1e-4f);  // setup 10 + 45
    pose("stepped", 0.99f);
    EXPECT_NEAR(bone().rotation, 10.f, 1e-4f);
    pose("stepped", 1.f);
    EXPECT_NEAR(bone().rotation, 100.f, 1e-4f);
    pose("rotate", 5.f);  // past the last key: held
    EXPECT_NEAR(bone().rotation, 100.f, 1e-4f);

    // Both ways of writing a curve key, posed by the ten-segment rule (up to 7 degrees from the cubic).
    const float c[4] = {0.7f, 0.1f, 0.3f, 0.9f};
    for (const char* name : {"eased", "older"}) {
        SCOPED_TRACE(name);
        for (float t : {0.03f, 0.25f, 0.5f, 0.8f, 0.97f}) {
            pose(name, t);
            EXPECT_NEAR(bone().rotation, 10.f + 90.f * tenSegments(c, t), 2e-3f) << t;
        }
    }
    // 170 to -170 goes the short way, through 180.
    pose("wrap", 0.5f);
    EXPECT_NEAR(std::fabs(std::remainder(bone().rotation - 10.f, 360.f)), 180.f, 1e-3f);
    pose("wrap", 0.25f);
    EXPECT_NEAR(std::remainder(bone().rotation - 10.f, 360.f), 175.f, 1e-3f);
}

TEST_F(Timelines, TranslateAddsScaleMultipliesShearAdds) {
    pose("move", 0.5f);
    EXPECT_NEAR(bone().x, 6.f, 1e-4f);
    EXPECT_NEAR(bone().y, -10.f, 1e-4f);
    EXPECT_NEAR(bone().scaleX, 4.f, 1e-4f);  // setup 2 x 2
    EXPECT_NEAR(bone().scaleY, 0.75f, 1e-4f);
    EXPECT_NEAR(bone().shearX, 10.f, 1e-4f);
    EXPECT_NEAR(bone().shearY, 5.f, 1e-4f);
}

TEST_F(Timelines, AttachmentKeysAndTheSetupBeforeTheFirstKey) {
    const Attachment* one = skeleton->getAttachment(0, "one");
    const Attachment* two = skeleton->getAttachment(0, "two");
    pose("swap", 0.6f);
    EXPECT_EQ(slot("s1").attachment(), two);
    pose("swap", 0.9f);
    EXPECT_EQ(slot("s1").attachment(), nullptr);
    // A loop starting again shows the setup attachment until the first key.
    pose("swap", 0.1f);
    EXPECT_EQ(slot("s1").attachment(), one);
}

TEST_F(Timelines, ColourAndTwoColour) {
    pose("fade", 0.5f);
    const engine::Color4F& c = slot("s1").color;
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.f, 1e-3f);
    EXPECT_NEAR(c.b, 0.5f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    // Before its first key the two-colour timeline shows the setup colours, as every timeline of
    // the lowest track does, over the colour keys before it.
    pose("tint", 0.5f);
    EXPECT_NEAR(c.r, 1.f, 1e-3f);
    EXPECT_NEAR(c.g, 1.f, 1e-3f);
    EXPECT_NEAR(slot("s1").dark.r, 0.f, 1e-3f);
    // The two-colour keys start later and win where both key the slot (they come after).
    pose("tint", 2.5f);
    EXPECT_NEAR(slot("s1").color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(slot("s1").color.g, 1.f, 1e-3f);
    EXPECT_NEAR(slot("s1").dark.r, 0.5f, 1e-3f);
    EXPECT_NEAR(slot("s1").dark.b, 0.5f, 1e-3f);
    EXPECT_NEAR(slot("s1").dark.g, 0.f, 1e-3f);
}

TEST_F(Timelines, DrawOrderMovesSlotsAndReturns) {
    auto names = [&] {
        std::vector<std::string> out;
        for (const Slot* s : skeleton->drawOrder()) out.push_back(s->data().name);
        return out;
    };
    pose("order", 0.6f);
    EXPECT_EQ(names(), (std::vector<std::string>{"s2", "s3", "s1"}));
    pose("order", 1.f);
    EXPECT_EQ(names(), (std::vector<std::string>{"s1", "s2", "s3"}));
    pose("order", 0.6f);
    pose("order", 0.2f);  // before the first key: the setup order
    EXPECT_EQ(names(), (std::vector<std::string>{"s1", "s2", "s3"}));
}

TEST_F(Timelines, DeformMovesMeshVertices) {
    pose("deform", 0.5f);
    const auto& mesh = static_cast<const MeshAttachment&>(*slot("s2").attachment());
    ASSERT_EQ(slot("s2").deform.size(), 6u);
    // Unweighted keys are offsets from the setup vertices; the second vertex moves half of (4, 2).
    EXPECT_EQ(slot("s2").deform, (std::vector<float>{0, 0, 12, 1, 10, 10}));
    std::vector<float> world(6);
    skeleton->updateWorldTransform();
    mesh.computeWorldVertices(slot("s2"), world.data());
    const Bone& b = bone();
    EXPECT_NEAR(world[2], 12 * b.a + 1 * b.b + b.worldX, 1e-4f);
    EXPECT_NEAR(world[3], 12 * b.c + 1 * b.d + b.worldY, 1e-4f);

    // Weighted keys offset each bone entry: the first vertex (one entry) moves (0, 5) in root space.
    const auto& wmesh = static_cast<const MeshAttachment&>(*slot("s3").attachment());
    ASSERT_EQ(slot("s3").deform.size(), 8u);
    wmesh.computeWorldVertices(slot("s3"), world.data());
    EXPECT_NEAR(world[0], 0.f, 1e-4f);
    EXPECT_NEAR(world[1], 5.f, 1e-4f);
    // The third vertex is half root (10, 10) and half bone b's (10, 10).
    engine::Vec2 onB = b.localToWorld({10, 10});
    EXPECT_NEAR(world[4], 0.5f * 10 + 0.5f * onB.x, 1e-4f);
    EXPECT_NEAR(world[5], 0.5f * 10 + 0.5f * onB.y, 1e-4f);

    // A new attachment drops the deform of the old one.
    slot("s2").setAttachment(nullptr);
    EXPECT_TRUE(slot("s2").deform.empty());
}

TEST_F(Timelines, IkMixAndBend) {
    pose("ik", 0.5f);
    const IkConstraint& ik = *skeleton->ikConstraints()[0];
    EXPECT_NEAR(ik.mix, 0.5f, 1e-4f);
    EXPECT_EQ(ik.bendDirection, 1);
    pose("ik", 1.f);
    EXPECT_NEAR(ik.mix, 1.f, 1e-4f);
    EXPECT_EQ(ik.bendDirection, -1);
}

// Copies of the rig with one character changed (a digit to another number, a letter renaming a
// reference) or cut short load or fail without harm, and what loads plays every animation. Run in
// the sanitizer build this looks for reads out of bounds behind the loader's checks.
TEST(DamagedRig, LoadsOrFailsAndPlaysWithoutHarm) {
    const std::string rig = RIG;
    std::vector<std::string> copies;
    for (size_t i = 0; i < rig.size(); ++i) {
        const char c = rig[i];
        if (c >= '0' && c <= '9') {
            for (char d : {'0', '7', '-'}) copies.push_back(rig.substr(0, i) + d + rig.substr(i + 1));
        } else if (c >= 'a' && c <= 'z') {
            copies.push_back(rig.substr(0, i) + 'q' + rig.substr(i + 1));
        }
        if (i % 40 == 0) copies.push_back(rig.substr(0, i));
    }
    int loaded = 0;
    std::vector<float> world;
    testing::internal::CaptureStderr();  // thousands of log lines
    for (const std::string& json : copies) {
        std::shared_ptr<SkeletonData> data = skeltest::load(json);
        if (!data) continue;
        ++loaded;
        AnimatedSkeleton anim(data);
        for (const auto& a : data->animations) {
            anim.setAnimation(0, a->name(), true);
            for (int step = 0; step < 4; ++step) {
                anim.update(0.3f);
                for (const auto& slot : anim.skeleton().slots()) {
                    const Attachment* att = slot->attachment();
                    if (!att || att->type() == AttachmentType::POINT) continue;
                    if (att->type() == AttachmentType::REGION) {
                        world.resize(8);
                        static_cast<const RegionAttachment*>(att)->computeWorldVertices(*slot, world.data());
                    } else {
                        const auto* v = static_cast<const VertexAttachment*>(att);
                        world.resize(static_cast<size_t>(v->worldVerticesLength));
                        v->computeWorldVertices(*slot, world.data());
                    }
                }
            }
        }
    }
    testing::internal::GetCapturedStderr();
    // Most single-character changes leave valid JSON: the check above ran on real variety.
    EXPECT_GT(loaded, static_cast<int>(copies.size()) / 2);
}
