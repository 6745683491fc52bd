// A sprite on a small skeleton of its own (bones, bounding boxes and events; nothing to draw, so no
// GL): root motion, boxes, loops, events and weapon slots, where the built skeletons cannot show
// the edge (their root bone never moves, their body box sits on the root).
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "SpriteFixture.h"
#include "battle/PlayerSprite.h"
#include "battle/UnitSprite.h"
#include "skel/SkeletonJson.h"

namespace zol {
namespace {

using test::EventRecorder;

// The comparison allows a thousandth of a unit because boxes come out of float bone transforms.
// Each edge has its own non-fatal check, so one failing call reports every edge that is off.
void expectBox(const Rect2D& box, const Rect2D& expected) {
    EXPECT_NEAR(box.minX, expected.minX, 1e-3f);
    EXPECT_NEAR(box.minY, expected.minY, 1e-3f);
    EXPECT_NEAR(box.maxX, expected.maxX, 1e-3f);
    EXPECT_NEAR(box.maxY, expected.maxY, 1e-3f);
}
using test::SpriteStage;

// Root set up at (4, 2); "walk" moves it 30 to the right and 6 up over one second; "sway" moves the
// body bone the body box hangs on; "strike" fires strikes, one naming an attachment "ba" lacks.
constexpr const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8.99"},
  "bones": [
    {"name": "root", "x": 4, "y": 2},
    {"name": "body", "parent": "root"},
    {"name": "htgr", "parent": "root", "x": 3, "y": 50}
  ],
  "slots": [
    {"name": "bd", "bone": "body", "attachment": "bd"},
    {"name": "ba", "bone": "root"},
    {"name": "wsc", "bone": "root", "attachment": "1"},
    {"name": "wqd", "bone": "root", "attachment": "1"},
    {"name": "wqq", "bone": "root", "attachment": "1"}
  ],
  "skins": [{"name": "default", "attachments": {
    "bd": {"bd": {"type": "boundingbox", "vertexCount": 4, "vertices": [-40, 0, -10, 0, -10, 60, -40, 60]}},
    "ba": {"cut": {"type": "boundingbox", "vertexCount": 4, "vertices": [10, 20, 70, 20, 70, 80, 10, 80]}},
    "wsc": {"1": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]},
            "7": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}},
    "wqd": {"1": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}},
    "wqq": {"1": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]},
            "7": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}
  }}],
  "events": {"attack_begin": {}, "attack_end": {}, "camera_shake_heavy_x": {"float": 0.4}, "footstep": {}},
  "animations": {
    "idle": {"bones": {"body": {"rotate": [{"time": 0}, {"time": 1}]}}},
    "walk": {"bones": {"root": {"translate": [{"time": 0}, {"time": 1, "x": 30, "y": 6}]}}},
    "sway": {"bones": {"body": {"translate": [{"time": 0}, {"time": 1, "x": 50}]}}},
    "strike": {
      "bones": {"body": {"rotate": [{"time": 0}, {"time": 0.5}]}},
      "events": [
        {"time": 0.1, "name": "attack_begin", "string": "cut", "int": 3, "float": 1.5},
        {"time": 0.2, "name": "footstep"},
        {"time": 0.25, "name": "attack_begin", "string": "missing"},
        {"time": 0.3, "name": "camera_shake_heavy_x"},
        {"time": 0.35, "name": "attack_end", "string": "cut"}
      ]
    }
  }
})";

class UnitSpriteTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests use the sprite
    // without a null check. The sprite reports to the recorder and hangs on the stage's layer, so
    // the tests drive it by stepping the stage.
    void SetUp() override {
        std::shared_ptr<const skel::SkeletonData> data = skel::SkeletonJson().readSkeletonData(kSkeleton);
        ASSERT_TRUE(data);
        sprite = UnitSprite::createWithData(data, 1.f, &recorder);
        ASSERT_TRUE(sprite);
        stage.layer->addChild(sprite.get());
    }

    // gtest builds a new fixture for each test, so no recorded event, pose or accumulated root
    // motion carries over from one test to the next.
    SpriteStage stage;
    EventRecorder recorder;
    engine::RefPtr<UnitSprite> sprite;
};

// The offset is the root's setup position negated. The htgr bone lies at (3, 50) under a root at
// (4, 2), so at (7, 52) in the skeleton; adding (-4, -2) gives the (3, 50) expected here.
TEST_F(UnitSpriteTest, TheRootStandsAtTheOrigin) {
    EXPECT_EQ(sprite->getRootOffset(), engine::Vec2(-4.f, -2.f));
    EXPECT_EQ(sprite->getSkeleton()->getPosition(), engine::Vec2(-4.f, -2.f));
    stage.step(1);
    EXPECT_NEAR(sprite->getHitTrigPos().x, 3.f, 1e-4f);
    EXPECT_NEAR(sprite->getHitTrigPos().y, 50.f, 1e-4f);
}

TEST_F(UnitSpriteTest, LockedRootAccumulatesItsMotionAndHandsItOutOnce) {
    sprite->playStateAnimation(UnitSprite::ANIM_NAME_WALK, 0);
    sprite->lockRootBone();
    stage.seconds(0.5f);
    const engine::Vec2 half = sprite->getDeltaRootPos();
    // Walk covers 30 units in a second, so half a second gives 15 across and 3 up. The tolerances
    // leave room for about one frame, which at 60 frames a second moves the root 0.5 across.
    EXPECT_NEAR(half.x, 15.f, 0.6f);
    EXPECT_NEAR(half.y, 3.f, 0.2f);
    EXPECT_EQ(sprite->getDeltaRootPos(), engine::Vec2(0.f, 0.f)) << "handed out once";
    // The picture stays: the root is held at its setup place.
    EXPECT_NEAR(sprite->findBone("root")->worldX, 4.f, 1e-3f);
    // Only motion since the last read counts: a quarter second is 7.5 units, where a running total
    // would give 22.5.
    stage.seconds(0.25f);
    EXPECT_NEAR(sprite->getDeltaRootPos().x, 7.5f, 0.6f);
}

TEST_F(UnitSpriteTest, FreeingTheRootDiscardsWhatWasAccumulatedAndLetsThePictureMove) {
    sprite->playStateAnimation(UnitSprite::ANIM_NAME_WALK, 0);
    sprite->lockRootBone();
    stage.seconds(0.5f);
    sprite->freeRootBone();
    EXPECT_EQ(sprite->getDeltaRootPos(), engine::Vec2(0.f, 0.f));
    stage.seconds(0.25f);
    EXPECT_EQ(sprite->getDeltaRootPos(), engine::Vec2(0.f, 0.f));
    // The animation is now 0.75 seconds in, so the unlocked root should stand near 4 + 22.5 =
    // 26.5. The bound of 24 fails if the root is still held at 4.
    EXPECT_GT(sprite->findBone("root")->worldX, 4.f + 20.f);

    sprite->lockRootBone();
    stage.seconds(0.1f);
    // Locked again for a tenth of a second, the root has about 3 units gathered; the reset has to
    // drop them without the root being freed.
    sprite->resetRootBone();
    EXPECT_EQ(sprite->getDeltaRootPos(), engine::Vec2(0.f, 0.f));
}

TEST_F(UnitSpriteTest, RootMotionIsAtTheSpritesScale) {
    // The second sprite shares the first one's skeleton data and differs in its scale of 2, so the
    // distance, its tolerance and the root offset all double. It has no listener.
    auto big = engine::RefPtr<UnitSprite>(
        UnitSprite::createWithData(sprite->getSkeleton()->animated().sharedData(), 2.f, nullptr));
    stage.layer->addChild(big.get());
    big->playStateAnimation(UnitSprite::ANIM_NAME_WALK, 0);
    big->lockRootBone();
    stage.seconds(0.5f);
    EXPECT_NEAR(big->getDeltaRootPos().x, 30.f, 1.2f);
    EXPECT_EQ(big->getRootOffset(), engine::Vec2(-8.f, -4.f));
}

TEST_F(UnitSpriteTest, ABodyBoxLeftOfTheRootEndsAtANegativeMaxXAndFollowsThePose) {
    stage.step(1);
    // The box lies wholly left of the root, so its right edge is negative. A maximum that started
    // from zero instead of from the first vertex would give 0 here, not -10.
    Rect2D box;
    sprite->getBodyBox(box);
    // The bone sits on the root at (4, 2); the root offset takes that back off.
    expectBox(box, Rect2D{-40.f, 0.f, -10.f, 60.f});
    sprite->playStateAnimation("sway", 0);
    stage.seconds(0.5f);
    sprite->getBodyBox(box);
    // Sway shifts the body bone 50 units in a second, so after half a second both side edges have
    // moved by 25, while the top stays at 60.
    EXPECT_NEAR(box.minX, -40.f + 25.f, 0.6f);
    EXPECT_NEAR(box.maxX, -10.f + 25.f, 0.6f);
    EXPECT_NEAR(box.maxY, 60.f, 1e-3f);
}

TEST_F(UnitSpriteTest, AMissingBoxLeavesTheBoxAsItWas) {
    stage.step(1);
    // Four different values make a write to any edge show up. The two lookups fail in different
    // ways: a known slot without that attachment, then an unknown slot.
    Rect2D box{1.f, 2.f, 3.f, 4.f};
    EXPECT_FALSE(sprite->getCustomBoundingBox("nothing", box, "ba"));
    EXPECT_FALSE(sprite->getCustomBoundingBox("bd", box, "noslot"));
    EXPECT_EQ(box, (Rect2D{1.f, 2.f, 3.f, 4.f}));
}

TEST_F(UnitSpriteTest, EventsCarryTheirValuesAndAStrikeNamingNoAttachmentHasAZeroBox) {
    sprite->playStateAnimation("strike", 1);
    ASSERT_TRUE(stage.stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE));
    // The strike has five event keys, but footstep yields no sprite event. What remains is the
    // start, two attack begins, the shake, the attack end and the completion, in time order.
    const std::vector<int32_t> expected = {0, 2, 2, 16, 3, 1};
    EXPECT_EQ(recorder.types(), expected);
    const SpriteEvent& cut = recorder.events[1].event;
    EXPECT_EQ(cut.str, "cut");
    EXPECT_EQ(cut.intValue, 3);
    EXPECT_FLOAT_EQ(cut.floatValue, 1.5f);
    expectBox(cut.box, Rect2D{10.f, 20.f, 70.f, 80.f});
    const SpriteEvent& missing = recorder.events[2].event;
    EXPECT_EQ(missing.str, "missing");
    // The box must be zero, not the one left over from the "cut" strike just before it.
    EXPECT_EQ(missing.box, Rect2D{});
    // The key in the animation gives no float, so 0.4 comes from the default in the skeleton's
    // event list.
    EXPECT_FLOAT_EQ(recorder.events[3].event.floatValue, 0.4f) << "shake duration";
    EXPECT_EQ(recorder.events[3].event.str, "");
    EXPECT_EQ(recorder.events[3].event.box, Rect2D{});
}

TEST_F(UnitSpriteTest, AStateAnimationPlayedThreeTimesReportsEachPassThenHolds) {
    sprite->playStateAnimation("strike", 3);
    // A pass lasts 0.5 seconds, so three end at 1.5. The remaining half second is long enough for
    // an unwanted fourth pass to be counted.
    stage.seconds(2.f, &recorder);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ANIM_COMPLETE), 3u);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ANIM_START), 1u);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ATTACK_END), 3u) << "three passes, then the picture holds";
    // The hold shows as a time scale of zero, which stops the skeleton's clock.
    EXPECT_FLOAT_EQ(sprite->getSkeleton()->getTimeScale(), 0.f);
    // The passes are half a second apart.
    std::vector<int> frames;
    for (const auto& e : recorder.events)
        if (e.event.type == SpriteEvent::TYPE_ANIM_COMPLETE) frames.push_back(e.frame);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[1] - frames[0], 30, 1);
    EXPECT_NEAR(frames[2] - frames[1], 30, 1);
}

TEST_F(UnitSpriteTest, AnEndlessAnimationReportsEveryPass) {
    sprite->playStateAnimation("strike", 0);
    // A count of 0 loops without end. Passes finish at 0.5, 1, 1.5 and 2 seconds; the extra 0.05
    // keeps frame rounding from pushing the fourth out, and the fifth is far off at 2.5.
    stage.seconds(2.05f, &recorder);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ANIM_COMPLETE), 4u);
    EXPECT_FLOAT_EQ(sprite->getSkeleton()->getTimeScale(), 1.f);
}

TEST_F(UnitSpriteTest, AMissingStateAnimationIsLoggedAndPlaysNothing) {
    // The capture has to exist before the play call, or the log line would be missed.
    test_support::LogCapture log;
    EXPECT_FALSE(sprite->hasAnimation(UnitSprite::ANIM_NAME_DIE));
    sprite->playStateAnimation(UnitSprite::ANIM_NAME_DIE, 1);
    stage.seconds(0.5f, &recorder);
    EXPECT_TRUE(recorder.events.empty());
    // This check is fatal because the next line reads the first entry.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_NE(log.lines()[0].message.find("'die'"), std::string::npos);
}

// Weapon 7 exists for wsc and wqq but not for wqd. The swap is not rolled back on refusal: wsc
// keeps 7, and wqq stays on 1 although it has a 7, which proves the swap stopped at wqd.
TEST_F(UnitSpriteTest, WeaponSwapStopsAtTheFirstSlotThatLacksTheWeapon) {
    EXPECT_FALSE(swapWeaponSlots(*sprite, 7));
    const auto* wsc = sprite->getSkeleton()->findSlot("wsc");
    const auto* wqd = sprite->getSkeleton()->findSlot("wqd");
    const auto* wqq = sprite->getSkeleton()->findSlot("wqq");
    EXPECT_EQ(wsc->attachment(), sprite->getSkeleton()->getAttachment("wsc", "7"))
        << "changed before the refusal";
    EXPECT_EQ(wqd->attachment(), sprite->getSkeleton()->getAttachment("wqd", "1"));
    EXPECT_EQ(wqq->attachment(), sprite->getSkeleton()->getAttachment("wqq", "1")) << "not reached";
    // A swap to a weapon all three slots have succeeds from that mixed state and brings wsc back
    // into line.
    EXPECT_TRUE(swapWeaponSlots(*sprite, 1));
    EXPECT_EQ(wsc->attachment(), sprite->getSkeleton()->getAttachment("wsc", "1"));
}

TEST_F(UnitSpriteTest, DepthOrdersTheSpriteAndItsShadow) {
    sprite->setDepth(250.7f);
    // Greater depth gives a lower order. The result fits 1000 minus the depth cut to 250; cutting
    // after the subtraction would turn 749.3 into 749.
    EXPECT_EQ(sprite->getLocalZOrder(), 750);
    sprite->setFacing(-1);
    // Facing left is a mirrored horizontal scale, here -1 because the sprite was made at scale 1.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), -1.f);
    sprite->setPos(12.f, 34.f);
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(12.f, 34.f));
}

}  // namespace
}  // namespace zol
