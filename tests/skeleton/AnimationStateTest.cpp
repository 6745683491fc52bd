#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonTestUtil.h"
#include "skel/AnimatedSkeleton.h"

using namespace skel;

namespace {

constexpr const char* RIG = R"({
"bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
"events": { "a": {}, "b": { "int": 7, "float": 0.5, "string": "setup" }, "c": {}, "hit": {}, "x": {} },
"animations": {
  "loop": {
    "bones": { "b": { "rotate": [ { "time": 0 }, { "time": 1 } ] } },
    "events": [ { "time": 0, "name": "a" }, { "time": 0.5, "name": "b", "string": "key" }, { "time": 0.9, "name": "c" } ]
  },
  "once": {
    "bones": { "b": { "rotate": [ { "time": 0 }, { "time": 0.5 } ] } },
    "events": [ { "time": 0.25, "name": "hit" } ]
  },
  "other": {
    "bones": { "b": { "rotate": [ { "time": 0 }, { "time": 1 } ] } },
    "events": [ { "time": 0, "name": "x" } ]
  },
  "left": { "bones": { "b": { "rotate": [ { "angle": 90 } ] } } },
  "right": { "bones": { "b": { "rotate": [ { "angle": 0 } ], "translate": [ { "x": 10 } ] } } }
}})";

class State : public ::testing::Test {
protected:
    void SetUp() override {
        data = skeltest::load(RIG);
        ASSERT_TRUE(data);
        anim = std::make_unique<AnimatedSkeleton>(*data);
        AnimationStateListener& l = anim->state().listener;
        auto name = [](const TrackEntry& e) { return e.animation->name(); };
        l.start = [&, name](TrackEntry& e) { log.push_back("start:" + name(e)); };
        l.interrupt = [&, name](TrackEntry& e) { log.push_back("interrupt:" + name(e)); };
        l.end = [&, name](TrackEntry& e) { log.push_back("end:" + name(e)); };
        l.complete = [&, name](TrackEntry& e, int n) { log.push_back("complete:" + name(e) + ":" + std::to_string(n)); };
        l.event = [&, name](TrackEntry& e, const Event& ev) { log.push_back(name(e) + ":" + ev.name()); };
    }
    // The log since the last call.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    void step(float dt) { anim->update(dt); }

    std::unique_ptr<SkeletonData> data;
    std::unique_ptr<AnimatedSkeleton> anim;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(State, EventsFireOncePerPassInTimeOrderAcrossLoopEnds) {
    ASSERT_TRUE(anim->setAnimation(0, "loop", true));
    EXPECT_EQ(take(), (Log{"start:loop"}));
    step(0.4f);
    EXPECT_EQ(take(), (Log{"loop:a"}));
    step(0.4f);
    EXPECT_EQ(take(), (Log{"loop:b"}));
    step(0.4f);  // 1.2: the end of the first pass lies inside this frame
    EXPECT_EQ(take(), (Log{"loop:c", "complete:loop:1", "loop:a"}));
    step(0.4f);
    EXPECT_EQ(take(), (Log{"loop:b"}));
    step(2.f);  // 3.6: two loop ends in one frame
    EXPECT_EQ(take(), (Log{"loop:c", "complete:loop:2", "loop:a", "loop:b", "loop:c", "complete:loop:3", "loop:a", "loop:b"}));
    step(0.f);
    EXPECT_EQ(take(), Log{});
}

TEST_F(State, AFrameEndingExactlyOnTheLoopEnd) {
    anim->setAnimation(0, "loop", true);
    take();
    for (int i = 0; i < 4; ++i) step(0.25f);  // lands on 1.0
    EXPECT_EQ(take(), (Log{"loop:a", "loop:b", "loop:c", "complete:loop:1", "loop:a"}));
    step(0.25f);
    EXPECT_EQ(take(), Log{});  // the key at 0 of the second pass fired once, not again
}

TEST_F(State, EventValuesComeFromTheKeyOrTheEvent) {
    std::vector<Event> seen;
    anim->state().listener.event = [&](TrackEntry&, const Event& e) { seen.push_back(e); };
    anim->setAnimation(0, "loop", true);
    step(0.6f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name(), "b");
    EXPECT_EQ(seen[1].intValue, 7);
    EXPECT_FLOAT_EQ(seen[1].floatValue, 0.5f);
    EXPECT_EQ(seen[1].stringValue, "key");
}

TEST_F(State, APlayOnceCompletesOnceAndHoldsItsLastFrame) {
    anim->setAnimation(0, "once", false);
    step(0.3f);
    step(0.3f);
    EXPECT_EQ(take(), (Log{"start:once", "once:hit", "complete:once:1"}));
    step(1.f);
    step(1.f);
    EXPECT_EQ(take(), Log{});
    ASSERT_TRUE(anim->state().getCurrent(0));
    EXPECT_FLOAT_EQ(anim->state().getCurrent(0)->animationTime(), 0.5f);
}

TEST_F(State, ReplacingAnEntryReportsInOrder) {
    anim->setAnimation(0, "loop", true);
    step(0.1f);
    take();
    anim->setAnimation(0, "other", true);
    EXPECT_EQ(take(), (Log{"interrupt:loop", "end:loop", "start:other"}));
    step(0.1f);
    EXPECT_EQ(take(), (Log{"other:x"}));
    anim->clearTracks();
    EXPECT_EQ(take(), (Log{"interrupt:other", "end:other"}));
    EXPECT_EQ(anim->state().getCurrent(0), nullptr);
}

TEST_F(State, UnknownAnimationReturnsNullAndChangesNothing) {
    TrackEntry* loop = anim->setAnimation(0, "loop", true);
    step(0.2f);
    take();
    EXPECT_EQ(anim->setAnimation(0, "ghost", true), nullptr);
    EXPECT_EQ(anim->addAnimation(0, "ghost", true, 0.f), nullptr);
    EXPECT_EQ(anim->setAnimation(-1, "loop", true), nullptr);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(anim->state().getCurrent(0), loop);
    EXPECT_EQ(loop->next, nullptr);
    EXPECT_NEAR(loop->trackTime, 0.2f, 1e-6f);
}

TEST_F(State, QueuedAfterAPlayOnceStartsAtItsEnd) {
    anim->setAnimation(0, "once", false);
    ASSERT_TRUE(anim->addAnimation(0, "other", true, 0.f));
    step(0.6f);  // past the end of "once" by 0.1
    EXPECT_EQ(take(), (Log{"start:once", "once:hit", "complete:once:1", "interrupt:once", "end:once", "start:other",
                           "other:x"}));
    TrackEntry* current = anim->state().getCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->animation->name(), "other");
    EXPECT_NEAR(current->trackTime, 0.1f, 1e-5f);
}

TEST_F(State, QueuedAfterALoopStartsAtTheLoopEndWithoutStartingAnotherPass) {
    anim->setAnimation(0, "loop", true);
    step(0.25f);
    anim->addAnimation(0, "other", false, 0.f);
    take();
    step(0.75f);  // exactly the loop end
    EXPECT_EQ(take(), (Log{"loop:b", "loop:c", "complete:loop:1", "interrupt:loop", "end:loop", "start:other", "other:x"}));
}

TEST_F(State, APositiveDelayCountsFromThePreviousStart) {
    anim->setAnimation(0, "loop", true);
    anim->addAnimation(0, "other", true, 0.3f);
    take();
    step(0.2f);
    EXPECT_EQ(anim->state().getCurrent(0)->animation->name(), "loop");
    step(0.2f);
    EXPECT_EQ(anim->state().getCurrent(0)->animation->name(), "other");
    EXPECT_NEAR(anim->state().getCurrent(0)->trackTime, 0.1f, 1e-5f);
    // An empty track waits out the delay before playing.
    anim->clearTracks();
    anim->addAnimation(1, "once", false, 0.5f);
    take();
    step(0.3f);
    EXPECT_EQ(take(), Log{});
    step(0.3f);
    EXPECT_EQ(take(), Log{});  // 0.1 into "once": its key at 0.25 is still ahead
    step(0.2f);
    EXPECT_EQ(take(), (Log{"once:hit"}));
}

TEST_F(State, AListenerMayChangeTheAnimationFromItsCallback) {
    TrackEntry* replacement = nullptr;
    anim->state().listener.complete = [&](TrackEntry& e, int) {
        log.push_back("complete:" + e.animation->name());
        if (e.animation->name() == "loop") {
            replacement = anim->setAnimation(0, "once", false);
            ASSERT_TRUE(replacement);
            replacement->timeScale = 2.f;  // the handed-out entry is alive and ours to change
        }
    };
    anim->setAnimation(0, "loop", true);
    take();
    step(1.6f);  // the first pass completes; the rest of this frame's "loop" keys are stale
    EXPECT_EQ(take(), (Log{"loop:a", "loop:b", "loop:c", "complete:loop", "interrupt:loop", "end:loop", "start:once"}));
    ASSERT_EQ(anim->state().getCurrent(0), replacement);
    step(0.2f);  // 0.4 at double speed
    EXPECT_EQ(take(), (Log{"once:hit"}));

    // From an event callback too; the completion that the same frame would report is dropped.
    anim->state().listener.event = [&](TrackEntry& e, const Event& ev) {
        log.push_back(e.animation->name() + ":" + ev.name());
        if (ev.name() == "hit") anim->setAnimation(0, "other", true);
    };
    anim->setAnimation(0, "once", false);
    take();
    step(1.f);
    EXPECT_EQ(take(), (Log{"once:hit", "interrupt:once", "end:once", "start:other"}));
    step(0.1f);
    EXPECT_EQ(take(), (Log{"other:x"}));

    // Clearing from a callback ends the entry and nothing else fires.
    anim->state().listener.event = [&](TrackEntry& e, const Event& ev) {
        log.push_back(e.animation->name() + ":" + ev.name());
        anim->clearTracks();
    };
    anim->setAnimation(0, "loop", true);
    take();
    step(2.5f);
    EXPECT_EQ(take(), (Log{"loop:a", "interrupt:loop", "end:loop"}));
    step(1.f);
    EXPECT_EQ(take(), Log{});
}

TEST_F(State, AnEntrysOwnListenerRunsBeforeTheStates) {
    TrackEntry* e = anim->setAnimation(0, "once", false);
    e->listener.complete = [&](TrackEntry&, int n) { log.push_back("own complete " + std::to_string(n)); };
    e->listener.event = [&](TrackEntry&, const Event& ev) { log.push_back("own " + ev.name()); };
    take();
    step(1.f);
    EXPECT_EQ(take(), (Log{"own hit", "once:hit", "own complete 1", "complete:once:1"}));
}

TEST_F(State, TimeScalesOfStateEntryAndOwner) {
    TrackEntry* e = anim->setAnimation(0, "loop", true);
    anim->state().timeScale = 0.5f;
    e->timeScale = 3.f;
    anim->timeScale = 2.f;
    step(0.1f);
    EXPECT_NEAR(e->trackTime, 0.3f, 1e-5f);
    anim->timeScale = 0.f;  // holds the frame
    take();
    step(5.f);
    EXPECT_NEAR(e->trackTime, 0.3f, 1e-5f);
    EXPECT_EQ(take(), Log{});
}

TEST_F(State, AMixCrossfadesBetweenPoses) {
    anim->stateData().setDefaultMix(0.4f);
    ASSERT_TRUE(anim->stateData().setMix("left", "other", 0.f));
    EXPECT_FALSE(anim->stateData().setMix("left", "ghost", 1.f));
    anim->setAnimation(0, "left", true);
    step(0.f);
    const Bone& b = *anim->findBone("b");
    EXPECT_NEAR(b.rotation, 90.f, 1e-4f);
    anim->setAnimation(0, "right", true);
    step(0.2f);  // halfway through the mix
    EXPECT_NEAR(b.rotation, 45.f, 1e-3f);
    EXPECT_NEAR(b.x, 5.f, 1e-3f);
    take();
    step(0.3f);  // mix over: the old entry ends
    EXPECT_EQ(take(), (Log{"end:left"}));
    EXPECT_NEAR(b.rotation, 0.f, 1e-3f);
    EXPECT_NEAR(b.x, 10.f, 1e-3f);
}

TEST_F(State, AHigherTrackWinsWhereBothKey) {
    anim->setAnimation(0, "left", true);
    anim->setAnimation(1, "right", true);
    step(0.1f);
    const Bone& b = *anim->findBone("b");
    EXPECT_NEAR(b.rotation, 0.f, 1e-4f);
    EXPECT_NEAR(b.x, 10.f, 1e-4f);
    anim->clearTrack(1);
    step(0.1f);
    EXPECT_NEAR(b.rotation, 90.f, 1e-4f);
    EXPECT_NEAR(b.x, 0.f, 1e-4f);
}

TEST(StateTracks, AHigherTrackLeavesAttachmentsAndOrderAloneBeforeItsFirstKey) {
    auto data = skeltest::load(R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "face", "bone": "root", "attachment": "calm" }, { "name": "hat", "bone": "root" } ],
    "skins": [ { "name": "default", "attachments": { "face": { "calm": {}, "shout": {}, "blink": {} } } } ],
    "animations": {
      "talk": { "slots": { "face": { "attachment": [ { "name": "shout" } ] } },
                "drawOrder": [ { "offsets": [ { "slot": "face", "offset": 1 } ] } ] },
      "blink": { "slots": { "face": { "attachment": [ { "time": 0.5, "name": "blink" }, { "time": 1, "name": "calm" } ] } },
                 "drawOrder": [ { "time": 0.5 } ] }
    }})");
    ASSERT_TRUE(data);
    AnimatedSkeleton anim(*data);
    const Slot& face = *anim.findSlot("face");
    auto shown = [&] { return face.attachment() ? face.attachment()->name() : std::string("none"); };
    auto first = [&] { return anim.skeleton().drawOrder()[0]->data().name; };

    ASSERT_TRUE(anim.setAnimation(0, "talk", true));
    ASSERT_TRUE(anim.setAnimation(1, "blink", true));
    anim.update(0.2f);
    EXPECT_EQ(shown(), "shout");  // track 0's key holds until track 1's first key
    EXPECT_EQ(first(), "hat");
    anim.update(0.4f);
    EXPECT_EQ(shown(), "blink");
    EXPECT_EQ(first(), "face");  // the empty key is the setup order

    // On the lowest track the same animation shows the setup pose before its first key.
    anim.clearTracks();
    ASSERT_TRUE(anim.setAnimation(0, "blink", true));
    anim.update(0.2f);
    EXPECT_EQ(shown(), "calm");
    EXPECT_EQ(first(), "face");
}
