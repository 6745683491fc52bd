#include <gtest/gtest.h>

#include "SkeletonTestUtil.h"
#include "skel/AnimatedSkeleton.h"
#include "skel/Attachment.h"

using namespace skel;

namespace {

class Fighter : public ::testing::Test {
protected:
    void SetUp() override {
        data = skeltest::load(skeltest::fixture("fighter.json"));
        ASSERT_TRUE(data);
        anim = std::make_unique<AnimatedSkeleton>(data);
    }
    const Attachment* shown(const char* slot) { return anim->findSlot(slot)->attachment(); }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<AnimatedSkeleton> anim;
};

void expectVertices(const std::vector<engine::Vec2>& got, const std::vector<engine::Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "vertex " << i;
    }
}

}  // namespace

TEST_F(Fighter, FindsBonesSlotsAndTheirPositions) {
    Bone* hit = anim->findBone("htgr");
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->x, 20.f);
    EXPECT_FLOAT_EQ(hit->y, -12.f);
    // Torso stands at (5, 42) turned 90 degrees: its (20, -12) is (17, 62).
    EXPECT_NEAR(hit->worldX, 17.f, 1e-4f);
    EXPECT_NEAR(hit->worldY, 62.f, 1e-4f);
    EXPECT_EQ(anim->findBone("nobody"), nullptr);
    ASSERT_TRUE(anim->findSlot("ba"));
    EXPECT_EQ(anim->findSlot("ba")->attachment(), nullptr);
    EXPECT_EQ(anim->findSlot("nothing"), nullptr);
}

TEST_F(Fighter, AnswersAboutAnimations) {
    EXPECT_TRUE(anim->hasAnimation("walk"));
    EXPECT_FALSE(anim->hasAnimation("fly"));
    EXPECT_FLOAT_EQ(anim->animationDuration("attack"), 0.6f);
    EXPECT_FLOAT_EQ(anim->animationDuration("fly"), 0.f);
    EXPECT_EQ(anim->eventCount("attack", "attack_begin"), 2);
    EXPECT_EQ(anim->eventCount("attack", "sound"), 1);
    EXPECT_EQ(anim->eventCount("attack", "projectile"), 0);
    EXPECT_EQ(anim->eventCount("idle", "attack_begin"), 0);
    EXPECT_EQ(anim->eventCount("fly", "attack_begin"), 0);
}

TEST_F(Fighter, SkinSwitchSwapsWhatTheNewSkinHas) {
    const Attachment* defaultBody = shown("body");
    const Attachment* head = shown("head");
    ASSERT_TRUE(defaultBody);
    ASSERT_TRUE(anim->setSkin("red"));
    const Attachment* redBody = shown("body");
    ASSERT_TRUE(redBody);
    EXPECT_NE(redBody, defaultBody);
    EXPECT_EQ(static_cast<const RegionAttachment*>(redBody)->path, "body_red");
    EXPECT_EQ(shown("head"), head);  // the red skin has no head: the default one stays
    EXPECT_EQ(anim->getAttachment("body", "body"), redBody);
    EXPECT_EQ(anim->getAttachment("head", "head"), head);  // falls back to the default skin
    EXPECT_EQ(anim->getAttachment("head", "hat"), nullptr);
    EXPECT_EQ(anim->getAttachment("hat", "head"), nullptr);

    EXPECT_FALSE(anim->setSkin("blue"));
    EXPECT_EQ(shown("body"), redBody);

    ASSERT_TRUE(anim->setSkin("default"));
    EXPECT_EQ(shown("body"), defaultBody);
}

TEST_F(Fighter, SetsSlotAttachmentsByName) {
    const Attachment* one = shown("wsc");
    EXPECT_TRUE(anim->setAttachment("wsc", "2"));
    EXPECT_NE(shown("wsc"), one);
    EXPECT_FALSE(anim->setAttachment("wsc", "3"));
    EXPECT_NE(shown("wsc"), nullptr);  // a refusal changes nothing
    EXPECT_FALSE(anim->setAttachment("shield", "1"));
    EXPECT_TRUE(anim->setAttachment("wsc", ""));
    EXPECT_EQ(shown("wsc"), nullptr);
}

TEST_F(Fighter, BoundingBoxVerticesInSkeletonSpace) {
    // The body box hangs on the root bone at (5, 2).
    expectVertices(anim->boundingBoxVertices("bd", "bd"), {{-10, 2}, {20, 2}, {20, 82}, {-10, 82}});
    // Attack boxes are named by events and need not be shown in their slot.
    expectVertices(anim->boundingBoxVertices("ba", "behind"), {{-35, 12}, {-15, 12}, {-25, 32}});
    EXPECT_TRUE(anim->boundingBoxVertices("ba", "attack9").empty());
    EXPECT_TRUE(anim->boundingBoxVertices("body", "body").empty());  // a region, not a box
    EXPECT_TRUE(anim->boundingBoxVertices("nothing", "bd").empty());

    // They follow the pose.
    ASSERT_TRUE(anim->setAnimation(0, "walk", true));
    anim->update(0.5f);
    expectVertices(anim->boundingBoxVertices("bd", "bd"), {{40, 2}, {70, 2}, {70, 82}, {40, 82}});
}

TEST_F(Fighter, ALockedRootAccumulatesItsMotion) {
    anim->lockRootBone();
    EXPECT_TRUE(anim->isRootLocked());
    ASSERT_TRUE(anim->setAnimation(0, "walk", true));
    anim->update(0.5f);
    const Bone& root = *anim->findBone("root");
    EXPECT_FLOAT_EQ(root.x, 5.f);  // the picture stays
    EXPECT_FLOAT_EQ(root.worldX, 5.f);
    engine::Vec2 d = anim->takeRootMotion();
    EXPECT_NEAR(d.x, 50.f, 1e-3f);
    EXPECT_NEAR(d.y, 0.f, 1e-4f);
    EXPECT_NEAR(anim->takeRootMotion().x, 0.f, 1e-6f);  // taking restarts the sum

    anim->update(0.75f);  // 1.25: the rest of the first loop and a quarter of the second
    EXPECT_NEAR(anim->takeRootMotion().x, 75.f, 1e-3f);
    anim->update(2.f);  // two whole loops in one frame
    EXPECT_NEAR(anim->takeRootMotion().x, 200.f, 1e-3f);

    anim->update(0.25f);
    anim->resetRootBone();
    EXPECT_NEAR(anim->takeRootMotion().x, 0.f, 1e-6f);
    EXPECT_TRUE(anim->isRootLocked());

    anim->update(0.25f);
    anim->freeRootBone();  // discards the 25 gathered so far, and the root moves again
    EXPECT_FALSE(anim->isRootLocked());
    EXPECT_NEAR(anim->takeRootMotion().x, 0.f, 1e-6f);
    anim->update(0.f);
    EXPECT_NEAR(root.x, 5.f + 75.f, 1e-3f);  // 3.75 into the loop
}

TEST_F(Fighter, AnimationPosesTheSkeleton) {
    ASSERT_TRUE(anim->setAnimation(0, "attack", false));
    const Attachment* one = shown("wsc");
    anim->update(0.3f);
    EXPECT_NE(shown("wsc"), one);  // attachment key at 0.2
    EXPECT_NEAR(anim->findBone("arm")->rotation, -90.f + 90.f, 1e-4f);  // stepped at 90 from 0.2
    EXPECT_NEAR(anim->findSlot("wsc")->color.a, 0.75f, 1e-3f);
    // The draw order key moves the arm three places towards the back.
    EXPECT_EQ(anim->skeleton().drawOrder()[0]->data().name, "bd");
    EXPECT_EQ(anim->skeleton().drawOrder()[1]->data().name, "arm");
    anim->update(0.5f);  // past the end: the last key holds, the setup order is back
    EXPECT_EQ(anim->skeleton().drawOrder()[4]->data().name, "arm");
    EXPECT_NEAR(anim->findBone("arm")->rotation, -90.f, 1e-4f);
    // Clearing puts the slots a finished animation keyed back to their setup attachments.
    anim->clearTracks();
    anim->update(0.f);
    EXPECT_EQ(shown("wsc"), one);
}

// Skins in the older object form behave as the array form does: switching swaps only what the
// old skin showed and the new skin has; lookups fall back to the default skin.
TEST(Skins, SwitchingInTheOlderObjectForm) {
    std::shared_ptr<SkeletonData> data = skeltest::load(R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "body", "bone": "root", "attachment": "body" }, { "name": "head", "bone": "root", "attachment": "head" },
               { "name": "hand", "bone": "root" } ],
    "skins": {
      "default": { "body": { "body": { "width": 1 } }, "head": { "head": { "width": 2 } }, "hand": { "fist": { "width": 3 } } },
      "red": { "body": { "body": { "width": 10 } }, "hand": { "fist": { "width": 30 } } },
      "blue": { "body": { "body": { "width": 100 } } }
    }})");
    ASSERT_TRUE(data);
    AnimatedSkeleton anim(data);
    auto width = [&](const char* slot) {
        const Attachment* a = anim.findSlot(slot)->attachment();
        return a ? static_cast<const RegionAttachment*>(a)->width : 0.f;
    };
    EXPECT_EQ(width("body"), 1.f);
    EXPECT_EQ(width("head"), 2.f);
    EXPECT_EQ(width("hand"), 0.f);

    ASSERT_TRUE(anim.setSkin("red"));  // from no skin: the setup attachments the new skin has
    EXPECT_EQ(width("body"), 10.f);
    EXPECT_EQ(width("head"), 2.f);
    EXPECT_EQ(width("hand"), 0.f);  // not shown before, not shown now
    ASSERT_TRUE(anim.setAttachment("hand", "fist"));
    EXPECT_EQ(width("hand"), 30.f);  // the current skin first

    ASSERT_TRUE(anim.setSkin("blue"));
    EXPECT_EQ(width("body"), 100.f);
    EXPECT_EQ(width("hand"), 30.f);  // blue has no fist: red's stays shown
    ASSERT_TRUE(anim.setAttachment("hand", "fist"));
    EXPECT_EQ(width("hand"), 3.f);  // looked up again: blue lacks it, the default skin has it
    EXPECT_FALSE(anim.setAttachment("hand", "claw"));
    EXPECT_EQ(width("hand"), 3.f);
}

TEST(Listeners, SeeTheFramesPose) {
    std::shared_ptr<SkeletonData> data = skeltest::load(R"({
    "bones": [ { "name": "root" }, { "name": "blade", "parent": "root" } ],
    "slots": [ { "name": "hit", "bone": "blade" } ],
    "skins": [ { "name": "default", "attachments": { "hit": {
        "box": { "type": "boundingbox", "vertexCount": 3, "vertices": [ 0, 0, 10, 0, 0, 10 ] } } } } ],
    "events": { "attack_begin": {} },
    "animations": { "swing": {
        "bones": { "blade": { "translate": [ { "x": 0 }, { "time": 1, "x": 100 } ] } },
        "events": [ { "time": 0.5, "name": "attack_begin" } ] } }
    })");
    ASSERT_TRUE(data);
    AnimatedSkeleton anim(data);
    std::vector<engine::Vec2> seen;
    anim.state().listener.event = [&](TrackEntry&, const Event&) {
        seen = anim.boundingBoxVertices("hit", "box");
    };
    ASSERT_TRUE(anim.setAnimation(0, "swing", false));
    anim.update(0.4f);
    EXPECT_TRUE(seen.empty());
    anim.update(0.2f);  // the key at 0.5 passes; the blade stands at 60
    expectVertices(seen, {{60, 0}, {70, 0}, {60, 10}});
}
