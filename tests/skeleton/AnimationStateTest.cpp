#include <gtest/gtest.h>

#include <cmath>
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
        anim = std::make_unique<AnimatedSkeleton>(data);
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

    std::shared_ptr<SkeletonData> data;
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
    step(0.6f);  // past the end of "once" by 0.1: its last frame shows
    EXPECT_EQ(take(), (Log{"start:once", "once:hit", "complete:once:1"}));
    step(0.1f);  // the next one takes over with the 0.1 beyond the end and this step
    EXPECT_EQ(take(), (Log{"interrupt:once", "end:once", "start:other", "other:x"}));
    TrackEntry* current = anim->state().getCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->animation->name(), "other");
    EXPECT_NEAR(current->trackTime, 0.2f, 1e-5f);
}

TEST_F(State, QueuedAfterALoopStartsInTheFrameAfterTheLoopEnd) {
    anim->setAnimation(0, "loop", true);
    step(0.25f);
    anim->addAnimation(0, "other", false, 0.f);
    take();
    step(0.75f);  // exactly the loop end: the next pass's first frame shows
    EXPECT_EQ(take(), (Log{"loop:b", "loop:c", "complete:loop:1", "loop:a"}));
    step(0.1f);
    EXPECT_EQ(take(), (Log{"interrupt:loop", "end:loop", "start:other", "other:x"}));
}

TEST_F(State, APositiveDelayCountsFromThePreviousStart) {
    anim->setAnimation(0, "loop", true);
    anim->addAnimation(0, "other", true, 0.3f);
    take();
    step(0.2f);
    EXPECT_EQ(anim->state().getCurrent(0)->animation->name(), "loop");
    step(0.2f);  // the pose at 0.4 passes the delay
    EXPECT_EQ(anim->state().getCurrent(0)->animation->name(), "loop");
    step(0.2f);
    EXPECT_EQ(anim->state().getCurrent(0)->animation->name(), "other");
    EXPECT_NEAR(anim->state().getCurrent(0)->trackTime, 0.1f + 0.2f, 1e-5f);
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
    std::shared_ptr<SkeletonData> data = skeltest::load(R"({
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
    AnimatedSkeleton anim(data);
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

namespace {

// A queued entry takes over in the frame after its track's last pose reached the delay.
struct QueueCase {
    const char* name;
    float delay;
    std::vector<Log> frames;  // what each step of 0.25 reports
    double nextTrackTime;     // the queued entry's time once it runs
};

}  // namespace

TEST_F(State, AQueuedEntryStartsInTheFrameAfterItsDelayWasReached) {
    const std::vector<QueueCase> cases = {
        // Delay 0 after a loop: its end at 1.0. That frame still shows the next pass's start and
        // reports its key at 0; the queued entry runs from the frame after, 0.25 in.
        {"loop end",
         0.f,
         {{"loop:a"},
          {"loop:b"},
          {},
          {"loop:c", "complete:loop:1", "loop:a"},
          {"interrupt:loop", "end:loop", "start:other", "other:x"}},
         0.25},
        // Delay 0.6: reached by the pose at 0.75, so the switch is one frame later, 0.15 + 0.25 in;
        // the old entry's key at 0.9 is never reached.
        {"delay",
         0.6f,
         {{"loop:a"}, {"loop:b"}, {}, {"interrupt:loop", "end:loop", "start:other", "other:x"}},
         0.4},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        anim->clearTracks();
        anim->setAnimation(0, "loop", true);
        ASSERT_TRUE(anim->addAnimation(0, "other", true, c.delay));
        take();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            step(0.25f);
            EXPECT_EQ(take(), c.frames[f]) << "frame " << f + 1;
        }
        const TrackEntry* current = anim->state().getCurrent(0);
        ASSERT_TRUE(current);
        EXPECT_EQ(current->animation->name(), "other");
        EXPECT_NEAR(current->trackTime, c.nextTrackTime, 1e-6);
    }
}

namespace {

constexpr const char* TIMING = R"({
"bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
"events": { "end": {} },
"animations": {
  "fast": { "bones": { "b": { "translate": [ { "time": 1.9, "x": 0 }, { "time": 2.1, "x": 240 } ] } } },
  "tick": { "bones": { "b": { "rotate": [ { "time": 0 }, { "time": 1 } ] } }, "events": [ { "time": 1, "name": "end" } ] }
}})";

}  // namespace

TEST(StateTime, ManyFrameStepsSumWithoutDrift) {
    std::shared_ptr<SkeletonData> data = skeltest::load(TIMING);
    ASSERT_TRUE(data);
    AnimatedSkeleton anim(data);
    anim.setAnimation(0, "fast", false);
    const float dt = 1.f / 60;
    for (int i = 0; i < 120; ++i) anim.update(dt);
    // 1200 units a second: summing the steps in floats would leave the bone 1.6e-3 behind.
    const double t = 120.0 * dt, t0 = 1.9f, t1 = 2.1f;
    EXPECT_NEAR(anim.findBone("b")->x, 240.0 * (t - t0) / (t1 - t0), 1e-4);
}

TEST(StateTime, AKeyAtTheLoopEndFiresInTheFrameThatReachesIt) {
    std::shared_ptr<SkeletonData> data = skeltest::load(TIMING);
    ASSERT_TRUE(data);
    AnimatedSkeleton anim(data);
    std::vector<std::string> log;
    anim.state().listener.event = [&](TrackEntry&, const Event& e) { log.push_back(e.name()); };
    anim.state().listener.complete = [&](TrackEntry&, int n) {
        log.push_back("complete " + std::to_string(n));
    };
    anim.setAnimation(0, "tick", true);
    // Sixty steps of 1/60 pass 1.0 (60 x 0.016666668 = 1.00000005): the key at the end and the
    // loop's completion belong to frame 60, not 61.
    for (int frame = 1; frame <= 61; ++frame) {
        anim.update(1.f / 60);
        EXPECT_EQ(log, frame == 60 ? (Log{"end", "complete 1"}) : Log{}) << "frame " << frame;
        log.clear();
    }
}

namespace {

constexpr const char* MIXING = R"({
"bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
"slots": [ { "name": "s", "bone": "b", "attachment": "one" }, { "name": "t", "bone": "b" } ],
"skins": [ { "name": "default", "attachments": { "s": { "one": {}, "two": {} }, "t": { "eye": {} } } } ],
"animations": {
  "hold": { "bones": { "b": { "rotate": [ { "angle": 0 } ], "translate": [ { "x": 10 } ] } },
            "slots": { "s": { "attachment": [ { "name": "two" } ], "color": [ { "color": "ff0000ff" } ] } } },
  "late": { "bones": { "b": { "translate": [ { "time": 0.5, "x": 20 }, { "time": 1, "x": 20 } ] } },
            "slots": { "s": { "color": [ { "time": 0.5, "color": "0000ffff" } ] } } },
  "spin": { "bones": { "b": { "rotate": [ { "angle": 170 }, { "time": 1, "angle": 190 } ] } } },
  "wink": { "bones": { "b": { "rotate": [ { "time": 0 }, { "time": 1 } ] } },
            "slots": { "t": { "attachment": [ { "time": 0.5, "name": "eye" } ] } } }
}})";

class Mixing : public ::testing::Test {
protected:
    void SetUp() override {
        data = skeltest::load(MIXING);
        ASSERT_TRUE(data);
        anim = std::make_unique<AnimatedSkeleton>(data);
        anim->stateData().setDefaultMix(1.f);
    }
    // From `hold`, fully shown, into `to`.
    void mixInto(const char* to) {
        anim->setAnimation(0, "hold", true);
        anim->update(0.f);
        anim->setAnimation(0, to, true);
    }
    const Bone& bone() { return *anim->findBone("b"); }
    std::string shown(const char* slot) {
        const Attachment* a = anim->findSlot(slot)->attachment();
        return a ? a->name() : "none";
    }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<AnimatedSkeleton> anim;
};

}  // namespace

TEST_F(Mixing, BeforeTheIncomingFirstKeyTheMixBlendsTowardTheSetupPose) {
    mixInto("late");
    const engine::Color4F& c = anim->findSlot("s")->color;
    anim->update(0.25f);  // mix 0.25; `late` keys x and the colour only from 0.5
    EXPECT_NEAR(bone().x, 10.f * 0.75f, 1e-4f);
    EXPECT_NEAR(c.r, 1.f, 1e-4f);  // red toward the setup white
    EXPECT_NEAR(c.g, 0.25f, 1e-4f);
    anim->update(0.5f);  // mix 0.75, keyed: 20 over the held 10, blue over the held red
    EXPECT_NEAR(bone().x, 10.f + 10.f * 0.75f, 1e-4f);
    EXPECT_NEAR(c.r, 0.25f, 1e-4f);
    EXPECT_NEAR(c.g, 0.f, 1e-4f);
    EXPECT_NEAR(c.b, 0.75f, 1e-4f);
}

TEST_F(Mixing, ARotationKeepsTheWayRoundItStartedWith) {
    mixInto("spin");
    // The target turns 175, 180, 185 degrees from the held 0: the first frame starts the
    // positive way, and the mix goes on that way past 180 instead of flipping to -175.
    const float expected[] = {175.f * 0.25f, 180.f * 0.5f, 185.f * 0.75f};
    for (float e : expected) {
        anim->update(0.25f);
        EXPECT_NEAR(std::remainder(bone().rotation - e, 360.f), 0.f, 1e-3f) << bone().rotation;
    }
}

TEST_F(Mixing, ASlotOnlyTheOutgoingAnimationKeysShowsItsSetupAttachmentFromTheMixStart) {
    mixInto("late");
    EXPECT_EQ(shown("s"), "two");
    anim->update(0.1f);
    EXPECT_EQ(shown("s"), "one");
    anim->update(1.f);  // the mix is over
    EXPECT_EQ(shown("s"), "one");
    // Keyed by the incoming animation too, the slot is that animation's to set.
    mixInto("hold");
    anim->update(0.1f);
    EXPECT_EQ(shown("s"), "two");
}

TEST_F(Mixing, AHigherTrackShowsTheSetupAttachmentBeforeItsFirstKeyAfterALoop) {
    anim->setAnimation(1, "wink", true);
    anim->update(0.6f);
    EXPECT_EQ(shown("t"), "eye");
    anim->update(0.6f);  // 0.2 into the second pass: before the key, nothing below keys the slot
    EXPECT_EQ(shown("t"), "none");
    anim->update(0.4f);
    EXPECT_EQ(shown("t"), "eye");
}
