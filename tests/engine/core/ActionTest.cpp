/*
 * Drives actions on nodes through the director's loop at 1/60 s a frame and compares node state,
 * call order or frame numbers with hand-computed values. A test gives the fixture's node, or one
 * of its own, an action, advances whole frames and reads the result back. Frames are counted in
 * two ways: framesUntilDone counts until the node is idle, while step advances a counter that the
 * calls built by mark write down. Plain frames() leaves that counter alone, so a test using mark
 * has to advance with step. Durations are chosen to be whole numbers of frames, such as 0.5 s for
 * 30, so an action ending a frame early or late shows up as a wrong number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

using namespace engine;

namespace {

// Fixture with one plain node already on the running scene. CoreTest::SetUp has to run first,
// because it makes the scene the node is added to. The parent keeps the node alive when the pool
// is drained at the end of a frame.
class ActionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    // Runs frames until the node has no action, up to a limit; returns the number of frames it took.
    int framesUntilDone(int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            // Checked after the frame, so an action that ends on its first step gives 1. A node
            // that was idle from the start also gives 1, not 0.
            if (node->getNumberOfRunningActions() == 0) return n;
        }
        // No expected frame count is negative, so an action that never ends fails the comparison
        // instead of hanging the test.
        return -1;
    }

    // A call that records the frame it ran in.
    CallFunc* mark(std::vector<int>& into) {
        // The vector is captured by reference and must outlive the action. The value stored is the
        // fixture's counter at the moment of the call, which is right only while the test advances
        // with step.
        return CallFunc::create([this, &into] { into.push_back(frame); });
    }

    // frames(1), counting.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so a call made during the first frame records 1.
            ++frame;
            frames(1);
        }
    }

    // Not an owning pointer: the scene holds the node.
    Node* node = nullptr;
    // Frames advanced by step since the test began, read by the calls that mark creates.
    int frame = 0;
};

// Sets the caller's bool when it is destroyed, which lets a test see the moment the last reference
// goes without touching the dead node. The bool is held by reference and must outlive the node.
class DestroyFlagNode : public Node {
public:
    // The new node is handed to the autorelease pool, so unless a parent or a RefPtr takes it, the
    // next drain destroys it.
    static DestroyFlagNode* create(bool& flag) {
        auto* node = new DestroyFlagNode(flag);
        node->init();
        node->autorelease();
        return node;
    }
    ~DestroyFlagNode() override { _flag = true; }

private:
    explicit DestroyFlagNode(bool& flag) : _flag(flag) {}
    bool& _flag;
};

}  // namespace

TEST_F(ActionTest, OneSecondActionEndsOnTheSixtiethFrame) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    EXPECT_EQ(framesUntilDone(), 60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, LongActionsAndTimersStillEndOnTheirFrame) {
    // Sixty steps a second for up to a minute: the small error of each step must not add up to a
    // frame late, for actions and for timers alike.
    for (float seconds : {0.1f, 1.2f, 5.1f, 20.f, 60.f}) {
        SCOPED_TRACE(seconds);
        // Rounded, not truncated: 5.1f is stored slightly below 5.1, so the product may fall just
        // short of 306 and a plain cast could then give 305.
        const int expected = static_cast<int>(std::lround(seconds * 60.f));
        node->runAction(DelayTime::create(seconds));
        // Declared outside the loop because the timer's lambda reads n by reference. While
        // frames(1) runs, n is the number of that frame.
        int timerFrame = -1, n = 0;
        node->scheduleOnce([&](float) { timerFrame = n; }, seconds, "once");
        int actionFrame = -1;
        // The five spare frames let a late finish appear as its real number, such as 307 for 306,
        // where a tight loop would leave just -1.
        for (n = 1; n <= expected + 5; ++n) {
            frames(1);
            // The first idle frame is kept; without the sign test each later idle frame would
            // overwrite it.
            if (actionFrame < 0 && node->getNumberOfRunningActions() == 0) actionFrame = n;
        }
        EXPECT_EQ(actionFrame, expected);
        EXPECT_EQ(timerFrame, expected);
    }
}

TEST_F(ActionTest, SequenceRunsItsPartsOnTheirFrames) {
    std::vector<int> calls;
    // Each move takes 30 frames at one unit a frame. Frame 30 ends the x move and makes the first
    // call, frames 31 to 60 do the y move, and the second call comes on frame 60 together with the
    // end of the sequence.
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(30.f, 0.f)), mark(calls),
                                     MoveBy::create(0.5f, Vec2(0.f, 30.f)), mark(calls)));
    step(29);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(node->getPositionX(), 29.f, 1e-3f);
    step(1);
    EXPECT_EQ(calls, (std::vector<int>{30}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    // The first move used up the whole of frame 30, so nothing is left over for the y move yet.
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    step(15);
    EXPECT_NEAR(node->getPositionY(), 15.f, 1e-3f);
    step(15);
    EXPECT_EQ(calls, (std::vector<int>{30, 60}));
    EXPECT_FLOAT_EQ(node->getPositionY(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceInstantsKeepTheirOrderWithinOneStep) {
    std::vector<std::string> seen;
    // The lambda keeps just the pointer, which is enough because the arguments are string literals
    // and those live for the whole program.
    auto say = [&](const char* what) { return CallFunc::create([&seen, what] { seen.push_back(what); }); };
    node->runAction(Sequence::create(say("a"), say("b"), DelayTime::create(0.1f), say("c"), Place::create(Vec2(5, 5)),
                                     say("d")));
    frames(1, 1.f);  // one long step crosses the whole timeline
    // The step of 1 s is ten times the length of the sequence, yet no instant is skipped or moved:
    // each part passed over still runs, in list order.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 5.f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceStartingWithACallRunsItOnTheFirstFrame) {
    std::vector<int> calls;
    // The leading call takes no time, so the delay of 0.1 s starts in frame 1 as well and ends on
    // frame 6. If the call used up a step of its own, the second mark would read 7.
    node->runAction(Sequence::create(mark(calls), DelayTime::create(0.1f), mark(calls)));
    step(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    step(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 6}));
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestPart) {
    // Half way, at frame 30, the fade is finished and the move is at 30 of 60. The node still
    // counts one running action, since the parts belong to the spawn.
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(60.f, 0.f)), FadeTo::create(0.5f, 0)));
    step(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // framesUntilDone starts again from 1, so these 30 frames come on top of the 30 already run
    // and make 60.
    EXPECT_EQ(framesUntilDone(), 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, RepeatRunsItsPassesBackToBack) {
    std::vector<int> calls;
    // A pass is 0.25 s, or 15 frames. The move starts from wherever the previous pass left the
    // node, so x goes 10, 20, 30 rather than returning to 0 each time.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)), mark(calls)), 3));
    step(45);
    EXPECT_EQ(calls, (std::vector<int>{15, 30, 45}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverNeverEndsAndCarriesTimeOver) {
    std::vector<int> calls;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), mark(calls))));
    step(30);
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18, 24, 30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // A pass of 0.25 s at 0.1 s steps: the calls come 2.5 steps apart on average, not every 3.
    node->stopAllActions();
    int count = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++count; }))));
    // Ten steps make 1 s, which holds four passes of 0.25 s: the calls fall on steps 3, 5, 8 and
    // 10. If the time left over at the end of a pass were dropped, each pass would take three
    // steps and the count would be 3.
    for (int i = 0; i < 10; ++i) frames(1, 0.1f);
    EXPECT_EQ(count, 4);
}

TEST_F(ActionTest, BlinkHidesTheFirstHalfOfEachBlinkAndRestoresVisibility) {
    node->runAction(Blink::create(1.f, 2));
    std::string seen;
    for (int i = 1; i <= 60; ++i) {
        frames(1);
        seen += node->isVisible() ? '#' : '.';
    }
    // A blink lasts 30 frames and is hidden for its first half. Frames 1 to 14 are hidden and
    // frame 15, exactly half way, already shows. Frame 30 begins the second blink and hides the
    // node until 44, then 45 to 59 show. The single # at the end is frame 60, where the action
    // finishes and puts the visibility back.
    std::string expected = std::string(14, '.') + std::string(15, '#') + std::string(15, '.') +
                           std::string(15, '#') + "#";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Stopped while hidden: the node shows again.
    node->runAction(Blink::create(1.f, 7));
    // Seven blinks a second last about 8.6 frames each with the first 4.3 hidden, so frame 2 is
    // well inside the hidden part.
    frames(2);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());

    // A hidden node blinks and ends hidden.
    node->setVisible(false);
    // One blink of 30 frames: frame 20 is in the shown half, and on frame 30 the node gets back
    // the hidden state it started with.
    node->runAction(Blink::create(0.5f, 1));
    frames(20);
    EXPECT_TRUE(node->isVisible());
    frames(10);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, RepeatedBlinkStoppedLeavesTheNodeVisible) {
    // A pass is 60 frames of four blinks, 15 frames each. Stopping in a later pass must still
    // bring back the visibility from before the first one, not a hidden state met along the way.
    node->runAction(RepeatForever::create(Blink::create(1.f, 4)));
    bool sawHidden = false, sawShown = false;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        (node->isVisible() ? sawShown : sawHidden) = true;
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_TRUE(sawShown);
    // Frame 91 is the 31st of the second pass. Two blinks take 30 frames, so this is the first
    // frame of the third.
    frames(1);  // frame 91: early in a blink, hidden
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, EasingCurvesAtSomePoints) {
    struct Case {
        const char* name;
        std::function<float(float)> curve;
        float t;
        float expected;
    };
    // Most values follow from short formulas. Exponential in at 0.5 is 2^-5 = 0.03125, and the
    // in-out curve at 0.25 is half of that. At 0 the bare power would be 2^-10, about 0.00098, so
    // the expected 0 requires the end point to be exact. Power out takes a root, 0.25^(1/2) = 0.5,
    // and so differs from quad out, which is 1 - (1 - t)^2.
    const std::vector<Case> cases = {
        {"exponential in at 0", easing::exponentialIn, 0.f, 0.f},
        {"exponential in at 0.5", easing::exponentialIn, 0.5f, 0.03125f},
        {"exponential in at 1", easing::exponentialIn, 1.f, 1.f},
        {"exponential out at 0", easing::exponentialOut, 0.f, 0.f},
        {"exponential out at 0.5", easing::exponentialOut, 0.5f, 0.96875f},
        {"exponential out at 1", easing::exponentialOut, 1.f, 1.f},
        {"exponential in-out at 0.25", easing::exponentialInOut, 0.25f, 0.015625f},
        {"exponential in-out at 0.5", easing::exponentialInOut, 0.5f, 0.5f},
        {"exponential in-out at 0.75", easing::exponentialInOut, 0.75f, 0.984375f},
        {"sine in at 0.5", easing::sineIn, 0.5f, 1.f - std::sqrt(0.5f)},
        {"sine out at 0.5", easing::sineOut, 0.5f, std::sqrt(0.5f)},
        {"sine in-out at 0.5", easing::sineInOut, 0.5f, 0.5f},
        {"quad in at 0.5", easing::quadIn, 0.5f, 0.25f},
        {"quad out at 0.5", easing::quadOut, 0.5f, 0.75f},
        {"quad in-out at 0.25", easing::quadInOut, 0.25f, 0.125f},
        {"power in rate 3 at 0.5", [](float t) { return easing::powerIn(t, 3.f); }, 0.5f, 0.125f},
        {"power out rate 2 at 0.25", [](float t) { return easing::powerOut(t, 2.f); }, 0.25f, 0.5f},
        {"power in-out rate 2 at 0.25", [](float t) { return easing::powerInOut(t, 2.f); }, 0.25f, 0.125f},
        {"back in ends at 1", easing::backIn, 1.f, 1.f},
        {"back out starts at 0", easing::backOut, 0.f, 0.f},
        {"bounce out at 1", easing::bounceOut, 1.f, 1.f},
        {"bounce out at 0.5", easing::bounceOut, 0.5f, 0.765625f},
        {"elastic out ends at 1", [](float t) { return easing::elasticOut(t, 0.3f); }, 1.f, 1.f},
    };
    // The absolute tolerance of 1e-5 allows for float rounding but is far smaller than the 0.00098
    // an unpinned exponential end would leave.
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f) << c.name;
    }
    // Back easing overshoots: below 0 early on the way in, above 1 late on the way out.
    EXPECT_LT(easing::backIn(0.2f), 0.f);
    EXPECT_GT(easing::backOut(0.8f), 1.f);
}

TEST_F(ActionTest, EaseWrapperFeedsEasedProgressToItsAction) {
    // 1.2 s is 72 frames, so 18 frames are a quarter. The eased progress there is 0.015625, which
    // puts y at 1.5625 of 100.
    node->runAction(EaseExponentialInOut::create(MoveBy::create(1.2f, Vec2(0.f, 100.f))));
    frames(18);  // t = 0.25
    EXPECT_NEAR(node->getPositionY(), 1.5625f, 1e-3f);
    frames(18);  // t = 0.5
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-3f);
    // 18 + 18 + 36 = 72: easing bends the progress but leaves the duration as it was.
    EXPECT_EQ(framesUntilDone(), 36);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.f);

    // With rate 2 the progress is squared: half way gives 0.25, so x is 25.
    node->runAction(EaseIn::create(MoveBy::create(1.f, Vec2(100.f, 0.f)), 2.f));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3f);
    node->stopAllActions();

    EXPECT_EQ(EaseExponentialIn::create(nullptr), nullptr);
}

TEST_F(ActionTest, IntervalActionsReachTheirEndStates) {
    // One row of the table: prepare sets the starting state, make builds the action and check
    // looks at the node once the action is over.
    struct Case {
        const char* name;
        std::function<void(Node*)> prepare;
        std::function<Action*()> make;
        std::function<void(Node*)> check;
    };
    auto none = [](Node*) {};
    // The actions are made by lambdas right before they run, so none has to survive the pool
    // drains of the rows before it. Some end values are worth tracing: rotate by gives 10 + 400 =
    // 410 without wrapping, rotate to ends at 10 and not at 370, and tint by gives 300, 50 and
    // -100, held to 255, 50 and 0.
    const std::vector<Case> cases = {
        {"move to", none, [] { return MoveTo::create(0.5f, Vec2(7.f, -3.f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7.f, -3.f)); }},
        {"scale to", [](Node* n) { n->setScale(2.f); }, [] { return ScaleTo::create(0.5f, 0.5f, 3.f); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3.f);
         }},
        {"scale by", [](Node* n) { n->setScale(2.f); }, [] { return ScaleBy::create(0.5f, 1.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3.f); }},
        {"rotate by", [](Node* n) { n->setRotation(10.f); }, [] { return RotateBy::create(0.5f, 400.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 410.f); }},
        {"rotate to", [](Node* n) { n->setRotation(350.f); }, [] { return RotateTo::create(0.5f, 10.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 10.f); }},
        {"fade out", none, [] { return FadeOut::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade to", none, [] { return FadeTo::create(0.5f, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"tint to", none, [] { return TintTo::create(0.5f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"tint by clamps", [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return TintBy::create(0.5f, 200, -50, -200); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 50, 0)); }},
        {"place", none, [] { return Place::create(Vec2(3.f, 4.f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(3.f, 4.f)); }},
        {"hide", none, [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"toggle", none, [] { return ToggleVisibility::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"speed doubles", none, [] { return Speed::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), 2.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new node for each row, so no state is left over from the row before.
        Node* target = Node::create();
        scene->addChild(target);
        c.prepare(target);
        target->runAction(c.make());
        // Thirty frames are the 0.5 s the timed rows need; the speed row fits because its 1 s runs
        // twice as fast. Instant actions leave the loop early, and one that takes too long is
        // caught by the count below.
        for (int i = 0; i < 30 && target->getNumberOfRunningActions() > 0; ++i) frames(1);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        c.check(target);
    }
}

TEST_F(ActionTest, RotateToTurnsTheShortWayAndMovesAddUp) {
    node->setRotation(350.f);
    // The difference of -340 degrees is wrapped to +20, so half way is 350 + 10 = 360.
    node->runAction(RotateTo::create(1.f, 10.f));
    frames(30);
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-3f);  // up through 360, not down through 180
    node->stopAllActions();

    // Two moves at once add up, as do position changes made by others while one runs.
    node->setPosition(0.f, 0.f);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    node->runAction(MoveBy::create(1.f, Vec2(0.f, 60.f)));
    frames(30);
    // Moved from outside at half time. The running move has to add its increments to the current
    // position: 30 + 100 + 30 = 160. Writing start plus progress would wipe out the 100.
    node->setPositionX(node->getPositionX() + 100.f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 160.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.f, 1e-3f);
}

TEST_F(ActionTest, ZeroLengthActionsFinishOnTheirFirstStep) {
    node->runAction(MoveBy::create(0.f, Vec2(5.f, 0.f)));
    node->runAction(FadeTo::create(-1.f, 10));  // a negative duration counts as 0
    // All three passes fit into the single step, which gives y = 3. Together with the first move
    // the position becomes (5, 3).
    node->runAction(Repeat::create(MoveBy::create(0.f, Vec2(0.f, 1.f)), 3));
    node->runAction(Sequence::create(DelayTime::create(0.f), ScaleTo::create(0.f, 4.f)));
    EXPECT_EQ(framesUntilDone(), 1);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 3.f));
    EXPECT_EQ(node->getOpacity(), 10);
    EXPECT_FLOAT_EQ(node->getScale(), 4.f);

    int runs = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++runs; }), 0));  // nothing to run
    // The inner call takes no time, so a loop that repeated until the step's time was used up
    // would never return. One pass a step is the rule, and as the Repeat with 0 passes adds
    // nothing, three frames give 3.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++runs; })));
    frames(3);
    EXPECT_EQ(runs, 3);  // once per frame, not twice
}

TEST_F(ActionTest, FactoriesRefuseEmptyInput) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1.f), nullptr);
    // Refused quietly, so the null result of a factory can be passed straight on.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Nulls inside a list are skipped.
    Sequence* sequence = Sequence::create(std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(0.5f), nullptr});
    // Ends the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
}

TEST_F(ActionTest, ClonesRunIndependentlyAndARunningActionIsNotRunTwice) {
    // Held by a RefPtr because no node owns it while its clones run, and the frames below drain
    // the pool.
    RefPtr<Sequence> prebuilt(Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), FadeOut::create(0.5f)));
    Node* other = Node::create();
    scene->addChild(other);
    Action* first = node->runAction(prebuilt->clone());
    Action* second = other->runAction(prebuilt->clone());
    EXPECT_NE(first, second);
    // An action has one target at a time. The refused call leaves the first action on its node and
    // the second one running on other, as the end positions show.
    EXPECT_EQ(other->runAction(first), nullptr);  // already running on node
    frames(60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.f);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(prebuilt->getTarget(), nullptr);  // the original never ran
    EXPECT_FLOAT_EQ(prebuilt->getDuration(), 1.f);
    // The prebuilt one can still be run itself, once.
    EXPECT_EQ(node->runAction(prebuilt.get()), prebuilt.get());
    // Refused again, this time because the prebuilt action itself now runs on node.
    EXPECT_EQ(other->runAction(prebuilt.get()), nullptr);
}

TEST_F(ActionTest, ReverseUndoesMovesAndSequences) {
    RefPtr<FiniteTimeAction> go(Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)),
                                                 MoveBy::create(0.5f, Vec2(0.f, 20.f))));
    node->runAction(go->clone());
    frames(60);
    // By now the node is at (10, 20). The reversed sequence plays its parts from last to first
    // with the offsets negated: first (0, -20), then (-10, 0).
    node->runAction(go->reverse());
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);  // the y move is undone first
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3f);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-3f);
    // A move to a fixed point doesn't say where it came from, so it has no reverse and returns
    // null.
    EXPECT_EQ(MoveTo::create(1.f, Vec2(1.f, 1.f))->reverse(), nullptr);
}

TEST_F(ActionTest, ActionOnANodeOffStageWaitsUntilItEnters) {
    Node* loose = Node::create();
    // Without a parent nothing else would hold the node through the ten frames below.
    RefPtr<Node> keep(loose);
    loose->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
    frames(10);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.f);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    scene->addChild(loose);
    // The whole 0.5 s is still to run: the ten frames off stage used up none of it.
    frames(30);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 30.f);

    // A node that never enters dies with its action without harm.
    bool gone = false;
    // Neither a parent nor a RefPtr holds this node, and its endless action must not keep it alive
    // either, so the drain at the end of the next frame destroys it.
    DestroyFlagNode* never = DestroyFlagNode::create(gone);
    never->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    frames(1);
    EXPECT_TRUE(gone);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceEndsItAndTheNodeDiesAfterwards) {
    bool gone = false;
    DestroyFlagNode* doomed = DestroyFlagNode::create(gone);
    scene->addChild(doomed);
    bool after = false;
    doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { after = true; })));
    // Drops the pool's reference now, which leaves the scene as the holder. The node then dies
    // because it is removed and not because of a later drain.
    AutoreleasePool::instance().clear();
    frames(5);
    // The delay of 0.1 s is six frames, so after five the node is still in place. This is the last
    // use of the pointer: frame 6 destroys the node.
    EXPECT_EQ(doomed->getParent(), scene);
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(after);  // cleanup stopped the rest of the sequence
    // Further frames check that nothing still tries to step the action of the dead node.
    frames(2);
}

TEST_F(ActionTest, CallbacksThatStopOrRemoveDuringAnAction) {
    // A call that stops every action of its own node, the running sequence included.
    node->runAction(Sequence::create(CallFunc::create([this] { node->stopAllActions(); }),
                                     MoveBy::create(0.5f, Vec2(10.f, 0.f))));
    // Added second, so the call in the first sequence stops it before it has moved at all; y stays
    // 0.
    node->runAction(MoveBy::create(0.5f, Vec2(0.f, 10.f)));
    frames(40);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0.f);

    // A call that removes another node whose action comes later in the same tick.
    bool gone = false;
    DestroyFlagNode* victim = DestroyFlagNode::create(gone);
    scene->addChild(victim);
    Node* killer = Node::create();
    scene->addChild(killer);
    // The raw pointer is good because the call runs once, in the first frame, while the scene
    // still holds the victim.
    killer->runAction(CallFunc::create([victim] { victim->removeFromParent(); }));
    victim->runAction(MoveBy::create(1.f, Vec2(5.f, 0.f)));
    // With the pool's references gone, the removal destroys the victim in the middle of the tick,
    // while its own action is still waiting for its turn.
    AutoreleasePool::instance().clear();
    frames(3);
    EXPECT_TRUE(gone);

    // A call that removes its own node without cleanup: the node is kept by a holder and resumes later.
    Node* kept = Node::create();
    RefPtr<Node> holder(kept);
    scene->addChild(kept);
    kept->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFuncN::create([](Node* n) { n->removeFromParentAndCleanup(false); }),
                                     MoveBy::create(0.5f, Vec2(30.f, 0.f))));
    // The delay ends on frame 6 and the node leaves the scene. The other 14 frames must not move
    // it, though its action is kept because no cleanup was done.
    frames(20);
    EXPECT_NEAR(kept->getPositionX(), 0.f, 1e-3f);  // off stage since frame 6: paused
    scene->addChild(kept);
    // Thirty frames are exactly the length of the move, which therefore starts from its beginning
    // after the return.
    frames(30);
    EXPECT_NEAR(kept->getPositionX(), 30.f, 1e-3f);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    // Two actions share tag 3 on purpose, to show which one a search finds and how many a stop
    // removes.
    Action* a = node->runAction(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    a->setTag(3);
    Action* b = node->runAction(RotateBy::create(1.f, 10.f));
    b->setTag(3);
    node->runAction(FadeOut::create(1.f))->setTag(4);
    EXPECT_EQ(node->getActionByTag(3), a);
    // Stops just the first match in the order of adding, so b is found next and two actions are
    // left.
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Removes every action that still has the tag; the fade with tag 4 is untouched.
    node->stopAllActionsByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(99);  // nothing to stop
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(node->getActionByTag(4));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
