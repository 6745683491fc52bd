/*
 * Drives node updates, timers and actions through simulated frames and checks when they run, in
 * what order, and when they stop. Most tests put nodes into the fixture's scene, schedule work on
 * them, advance with frames(n) and compare what the callbacks counted. The scheduler behind root()
 * is the one those frames tick; a second scheduler gets time only when a test registers it on the
 * root as an update target or calls its update by hand. The callbacks capture test locals by
 * reference, so they must not run once the test body has ended. Some tests empty the autorelease
 * pool first, because a reference left there would keep a node alive past the moment under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// A node whose per-frame update runs a function.
class UpdateNode : public Node {
public:
    // The node comes back autoreleased, so the pool holds a reference until it is next cleared.
    // Whoever needs the node longer has to add it to a parent or wrap it in a RefPtr.
    static UpdateNode* create(std::function<void(UpdateNode*, float)> onUpdate) {
        auto* node = new UpdateNode();
        node->init();
        node->_onUpdate = std::move(onUpdate);
        node->autorelease();
        return node;
    }
    ~UpdateNode() override {
        if (destroyed) *destroyed = true;
    }
    void update(float dt) override {
        // An empty function is allowed: some tests need the node only as a target or to see when
        // it dies.
        if (_onUpdate) _onUpdate(this, dt);
    }
    void setOnUpdate(std::function<void(UpdateNode*, float)> onUpdate) { _onUpdate = std::move(onUpdate); }
    // Optional flag that the destructor sets to true. It is written through a raw pointer, so it
    // has to outlive the node.
    bool* destroyed = nullptr;

private:
    std::function<void(UpdateNode*, float)> _onUpdate;
};

using SchedulerTest = CoreTest;

}  // namespace

TEST_F(SchedulerTest, IsMadeOnlyThroughCreate) {
    EXPECT_FALSE(std::is_default_constructible_v<Scheduler>);
    // The RefPtr takes its own reference beside the pool's, which is why clearing the pool leaves
    // a count of 1 instead of destroying the scheduler.
    RefPtr<Scheduler> made(Scheduler::create());
    AutoreleasePool::instance().clear();
    EXPECT_EQ(made->getReferenceCount(), 1u);  // the factory's reference went with the pool
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalWithSystemFirst) {
    std::vector<std::string> order;
    // The name is captured by value because the parameter is gone when make returns, while order
    // is shared by all five nodes.
    auto make = [&](const std::string& name, int priority) {
        UpdateNode* node = UpdateNode::create([&order, name](UpdateNode*, float) { order.push_back(name); });
        scene->addChild(node);
        node->scheduleUpdateWithPriority(priority);
        return node;
    };
    // The nodes arrive in an order that differs from the expected one. Lower numbers run first,
    // and the two zeros can only be told apart by arrival, so zero-a has to stay ahead of zero-b.
    make("five", 5);
    make("zero-a", 0);
    make("minus", -3);
    make("zero-b", 0);
    make("system", Scheduler::PRIORITY_SYSTEM);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "minus", "zero-a", "zero-b", "five"}));
}

TEST_F(SchedulerTest, TimerWithDelayIntervalAndRepeatRunsOnExactFrames) {
    Node* node = Node::create();
    scene->addChild(node);
    int frame = 0;
    std::vector<int> runs;
    std::vector<float> passed;
    node->schedule(
        [&](float dt) {
            runs.push_back(frame);
            passed.push_back(dt);
        },
        0.1f, 2, 0.25f, "t");
    // The callback reads the loop counter by reference, so it records the number of the frame it
    // runs in, counted from 1. The frames after 27 show that no fourth run follows.
    for (frame = 1; frame <= 60; ++frame) frames(1);
    // First after the delay (15 frames), then every 6 frames, 1 + 2 repeats in all.
    EXPECT_EQ(runs, (std::vector<int>{15, 21, 27}));
    ASSERT_EQ(passed.size(), 3u);
    // A timer is handed the time since its last run, not the length of the frame: 15 frames of
    // 1/60 s give 0.25 for the first run, then 6 frames give 0.1.
    EXPECT_FLOAT_EQ(passed[0], 0.25f);
    EXPECT_FLOAT_EQ(passed[1], 0.1f);
    // The key is released by itself after the last repeat, without a call to unschedule.
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, TimerKindsTable) {
    struct Case {
        const char* name;
        float interval;
        // Counts the runs after the first one, so 0 means a single run and 2 means three.
        unsigned repeat;
        float delay;
        // Frame numbers from 1 to 10 in which the timer should run. At 60 frames a second, 0.05 s
        // is 3 frames and 0.1 s is 6.
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"every tick", 0.f, Scheduler::REPEAT_FOREVER, 0.f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"interval without delay waits one interval", 0.05f, Scheduler::REPEAT_FOREVER, 0.f, {3, 6, 9}},
        {"once after a delay", 0.f, 0, 0.1f, {6}},
        {"once at the next tick", 0.f, 0, 0.f, {1}},
        {"every tick after a delay", 0.f, 2, 0.1f, {6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        scene->addChild(node);
        int frame = 0;
        std::vector<int> runs;
        node->schedule([&](float) { runs.push_back(frame); }, c.interval, c.repeat, c.delay, "k");
        for (frame = 1; frame <= 10; ++frame) frames(1);
        EXPECT_EQ(runs, c.expected);
        // Removal also drops the timer. A forever-repeating one would otherwise run in the next
        // case and write to this case's frame and runs, which no longer exist.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReplacesItsTiming) {
    Node* node = Node::create();
    scene->addChild(node);
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0.f, "k");
    frames(2);
    // The same key replaces the callback along with the interval: a stays at 2, and b runs in the
    // third and sixth of the next six frames.
    node->schedule([&](float) { ++b; }, 0.05f, "k");
    frames(6);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    node->unschedule("k");
    node->unschedule("k");  // not scheduled: nothing
    frames(6);
    EXPECT_EQ(b, 2);
}

TEST_F(SchedulerTest, TimeScaleScalesDtAndActions) {
    float seen = 0.f;
    UpdateNode* node = UpdateNode::create([&](UpdateNode*, float dt) { seen = dt; });
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    root()->setTimeScale(0.5f);
    // At half scale, 60 frames are worth 0.5 s, so the one-second move gets to 50 of its 100
    // units; the next 60 frames complete it.
    frames(60);
    EXPECT_FLOAT_EQ(seen, kFrame * 0.5f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    root()->setTimeScale(-2.f);  // counts as 0
    EXPECT_EQ(root()->getTimeScale(), 0.f);
    // At scale 0 the update is still called, with a dt of 0. That call is what overwrites the
    // half-frame value left in seen.
    frames(1);
    EXPECT_EQ(seen, 0.f);
    // The scale goes back to 1 first, so that the next zero can only come from the clamped dt and
    // not from the scale.
    root()->setTimeScale(1.f);
    frames(1, -1.f);  // a negative dt counts as 0
    EXPECT_EQ(seen, 0.f);
}

TEST_F(SchedulerTest, SchedulerTickedByRootRunsFirstAndFollowsRootTimeScale) {
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    // The root treats the game scheduler like any other update target and passes it a dt that
    // already has the root's scale in it. The last argument says whether the target starts paused.
    root()->scheduleUpdate(game.get(), Scheduler::PRIORITY_SYSTEM, false);

    std::vector<std::string> order;
    float gameDt = 0.f;
    UpdateNode* onRoot = UpdateNode::create([&](UpdateNode*, float) { order.push_back("root"); });
    UpdateNode* onGame = UpdateNode::create([&](UpdateNode*, float dt) {
        order.push_back("game");
        gameDt = dt;
    });
    // The scheduler is set before anything is scheduled, so the update and the action below both
    // land on game.
    onGame->setScheduler(game.get());
    scene->addChild(onRoot);
    scene->addChild(onGame);
    // The two priorities point the other way on purpose. They only rank targets within one
    // scheduler, so the node at 1000 still runs first because game itself has system priority on
    // the root.
    onRoot->scheduleUpdateWithPriority(-1000);
    onGame->scheduleUpdateWithPriority(1000);
    onGame->runAction(MoveBy::create(1.f, Vec2(0.f, 60.f)));

    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"game", "root"}));
    EXPECT_FLOAT_EQ(gameDt, kFrame);

    // Slow motion on the root slows the game scheduler's updates and actions too.
    root()->setTimeScale(0.25f);
    frames(4);
    EXPECT_FLOAT_EQ(gameDt, kFrame * 0.25f);
    // The move covers 60 units a second, or 1 per full frame: one frame at full speed and four at
    // a quarter make 1 + 1 = 2.
    EXPECT_NEAR(onGame->getPositionY(), 2.f, 1e-3f);
    game->setTimeScale(2.f);  // the scales multiply
    frames(1);
    // 0.25 on the root times 2 on game gives half a frame.
    EXPECT_FLOAT_EQ(gameDt, kFrame * 0.5f);

    // The whole game scheduler paused as a target of the root, twice: one resume starts it again.
    float y = onGame->getPositionY();
    root()->pauseTarget(game.get());
    root()->pauseTarget(game.get());
    order.clear();
    frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "root", "root"}));
    EXPECT_FLOAT_EQ(onGame->getPositionY(), y);
    root()->resumeTarget(game.get());
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"game", "root"}));
    EXPECT_GT(onGame->getPositionY(), y);

    // Taken off the root so that it no longer ticks game after this test lets go of it.
    root()->unscheduleUpdate(game.get());
}

TEST_F(SchedulerTest, PausingATargetPausesUpdatesTimersAndActionsTogether) {
    int updates = 0, timers = 0;
    UpdateNode* node = UpdateNode::create([&](UpdateNode*, float) { ++updates; });
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([&](float) { ++timers; }, "t");
    // At 60 units a second the node moves 1 unit per frame, so position, updates and timers should
    // all show the same number.
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(10);

    node->pause();
    node->pause();  // twice: still just paused
    EXPECT_TRUE(root()->isTargetPaused(node));
    frames(10);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(timers, 10);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);

    node->resume();  // one resume undoes any number of pauses
    // Time spent paused is not made up afterwards: ten more frames add exactly ten to each count.
    frames(10);
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(timers, 20);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    node->resume();  // resuming a running target: nothing
    EXPECT_FALSE(root()->isTargetPaused(node));
}

TEST_F(SchedulerTest, PauseAllReturnsExactlyThePausedSetAndResumeRestoresOnlyThose) {
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    root()->scheduleUpdate(game.get(), Scheduler::PRIORITY_SYSTEM, false);
    // Sets the scheduler before the node enters the scene, and returns the node with its own type
    // so that calls can be chained.
    auto onGame = [&](Node* node) {
        node->setScheduler(game.get());
        scene->addChild(node);
        return node;
    };
    // The nodes a, b and c each carry one kind of work, an update, a timer or an action, to show
    // that any one of them is enough to make a node a target that can be paused.
    int aRuns = 0, bRuns = 0, dRuns = 0;
    UpdateNode* a = UpdateNode::create([&](UpdateNode*, float) { ++aRuns; });
    onGame(a)->scheduleUpdate();
    Node* b = onGame(Node::create());
    b->schedule([&](float) { ++bRuns; }, "timer");
    Node* c = onGame(Node::create());
    c->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    UpdateNode* d = UpdateNode::create([&](UpdateNode*, float) { ++dRuns; });
    onGame(d)->scheduleUpdate();
    d->pause();                        // paused before: not in the set
    Node* idle = onGame(Node::create());  // nothing scheduled: not in the set
    int rootRuns = 0;
    UpdateNode* other = UpdateNode::create([&](UpdateNode*, float) { ++rootRuns; });
    scene->addChild(other);
    other->scheduleUpdate();  // on the root: untouched

    // One frame before the pause brings the counts to 1, so a 1 after the next 30 frames proves
    // that nothing ran in between.
    frames(1);
    // The set holds node ids, and only those that this call paused. That lets the caller resume
    // them later without waking d, which was paused for a reason of its own.
    Scheduler::TargetSet paused = game->pauseAllTargets();
    EXPECT_EQ(paused, (Scheduler::TargetSet{a->getId(), b->getId(), c->getId()}));
    EXPECT_EQ(paused.count(idle->getId()), 0u);
    frames(30);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 1);
    EXPECT_NEAR(c->getPositionX(), 1.f, 1e-3f);
    EXPECT_EQ(dRuns, 0);
    // 1 frame before the pause plus 30 during it: pausing game does not reach targets that sit on
    // the root directly.
    EXPECT_EQ(rootRuns, 31);

    // Pausing everything again returns nothing new.
    EXPECT_TRUE(game->pauseAllTargets().empty());

    game->resumeTargets(paused);
    frames(2);
    EXPECT_EQ(aRuns, 3);
    EXPECT_EQ(bRuns, 3);
    EXPECT_NEAR(c->getPositionX(), 3.f, 1e-3f);
    EXPECT_EQ(dRuns, 0);  // stays paused
    EXPECT_TRUE(game->isTargetPaused(d));

    root()->unscheduleUpdate(game.get());
}

TEST_F(SchedulerTest, ResumingASetSkipsTargetsThatDiedOrMovedAway) {
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    bool gone = false;
    UpdateNode* doomed = UpdateNode::create(nullptr);
    doomed->destroyed = &gone;
    doomed->setScheduler(game.get());
    scene->addChild(doomed);
    doomed->scheduleUpdate();
    Node* moved = Node::create();
    moved->setScheduler(game.get());
    scene->addChild(moved);
    moved->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));

    Scheduler::TargetSet paused = game->pauseAllTargets();
    ASSERT_EQ(paused.size(), 2u);
    // The pool still holds a reference from create(), so leaving the scene is not enough to
    // destroy the node yet.
    doomed->removeFromParent();
    frames(1);  // the pool drains: the node dies
    ASSERT_TRUE(gone);
    // The move takes the action along in its paused state, so from here on game has no target with
    // this id.
    moved->setScheduler(root());

    game->resumeTargets(paused);  // neither is known any more: nothing happens
    EXPECT_TRUE(root()->isTargetPaused(moved));
    // Had the pause been lost in the move, these frames would carry the node 5 units.
    frames(5);
    EXPECT_NEAR(moved->getPositionX(), 0.f, 1e-3f);
}

TEST_F(SchedulerTest, ResumingASetSkipsANewTargetAtTheAddressOfAFreedOne) {
    RefPtr<Scheduler> game(Scheduler::create());
    int firstRuns = 0, secondRuns = 0;
    // One block of storage for both targets, so the second surely reuses the first one's address.
    alignas(UpdateNode) unsigned char storage[sizeof(UpdateNode)];
    // Built in place and not through create(), because a reference in the pool would end in an
    // attempt to delete stack memory.
    auto* first = new (storage) UpdateNode();
    first->setOnUpdate([&](UpdateNode*, float) { ++firstRuns; });
    first->setScheduler(game.get());  // so that it leaves this scheduler when it dies
    game->scheduleUpdate(first, 0, false);
    game->update(kFrame);
    Scheduler::TargetSet paused = game->pauseAllTargets();
    ASSERT_EQ(paused.count(first->getId()), 1u);
    first->~UpdateNode();  // freed while the set is held

    auto* second = new (storage) UpdateNode();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(storage));
    second->setOnUpdate([&](UpdateNode*, float) { ++secondRuns; });
    second->setScheduler(game.get());
    // This pause has nothing to do with the set taken earlier, so resuming that set must leave it
    // in force.
    game->scheduleUpdate(second, 0, true);  // paused by its own owner
    // The address is the same but the id is new. A set keyed by pointers would take the second
    // node for the first and resume it.
    EXPECT_EQ(paused.count(second->getId()), 0u);
    game->resumeTargets(paused);
    EXPECT_TRUE(game->isTargetPaused(second));
    game->update(kFrame);
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(firstRuns, 1);
    // The storage is a plain byte array, so the destructor has to be called by hand, and while
    // game still exists.
    second->~UpdateNode();
}

TEST_F(SchedulerTest, NodeRemovingItselfDuringItsUpdateDiesAfterIt) {
    bool gone = false;
    int laterRuns = 0;
    UpdateNode* self = UpdateNode::create([&](UpdateNode* node, float) {
        // With the pool emptied below, this drops the scene's reference, the only ordinary one.
        // The node must still be held until its callback returns, or the calls after it would
        // touch freed memory.
        node->removeFromParent();
        EXPECT_FALSE(gone);  // still alive inside its own callback
        node->setPosition(1.f, 1.f);
    });
    self->destroyed = &gone;
    scene->addChild(self);
    self->scheduleUpdate();
    UpdateNode* later = UpdateNode::create([&](UpdateNode*, float) { ++laterRuns; });
    scene->addChild(later);
    later->scheduleUpdateWithPriority(10);
    AutoreleasePool::instance().clear();  // the scene holds the only references now

    frames(1);
    EXPECT_TRUE(gone);
    // Losing an entry in the middle of a tick must not make the loop skip the ones after it.
    EXPECT_EQ(laterRuns, 1);
    frames(1);
    EXPECT_EQ(laterRuns, 2);
}

TEST_F(SchedulerTest, RemovingAnotherNodeStopsItsUpdateInTheSameTick) {
    int victimRuns = 0;
    UpdateNode* victim = UpdateNode::create([&](UpdateNode*, float) { ++victimRuns; });
    // The pointer is captured by reference and set to null after the kill, so the second and third
    // frames do not touch the dead node.
    UpdateNode* killer = UpdateNode::create([&victim](UpdateNode*, float) {
        if (!victim) return;
        victim->removeFromParent();  // its last reference: it dies here
        victim = nullptr;
    });
    scene->addChild(killer);
    scene->addChild(victim);
    killer->scheduleUpdateWithPriority(0);
    victim->scheduleUpdateWithPriority(1);
    // Without this the pool would keep the victim alive after its removal, and the test would not
    // cover a target destroyed in the middle of a tick.
    AutoreleasePool::instance().clear();
    frames(3);
    // Zero includes the first frame, in which the victim was already due right after the killer.
    EXPECT_EQ(victimRuns, 0);
}

TEST_F(SchedulerTest, NodeRemovingItselfInItsTimerAndTimersScheduledDuringATick) {
    bool gone = false;
    int runs = 0;
    UpdateNode* node = UpdateNode::create(nullptr);
    node->destroyed = &gone;
    scene->addChild(node);
    node->schedule(
        [&, node](float) {
            ++runs;
            node->removeFromParent();
        },
        "die");
    AutoreleasePool::instance().clear();
    frames(3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(runs, 1);

    // A timer that schedules another one and unschedules itself.
    Node* chain = Node::create();
    scene->addChild(chain);
    std::vector<std::string> seen;
    chain->schedule(
        [&, chain](float) {
            seen.push_back("first");
            // Interval, repeat and delay are all 0, which means a single run at the next tick. Two
            // more frames therefore add only one entry.
            chain->schedule([&](float) { seen.push_back("second"); }, 0.f, 0, 0.f, "second");
            chain->unschedule("first");
        },
        "first");
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));  // the new timer waits for the next tick
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, UpdatesAndTimersOfANodeOffStageWaitUntilItEnters) {
    int updates = 0, timers = 0;
    UpdateNode* node = UpdateNode::create([&](UpdateNode*, float) { ++updates; });
    // Off stage the node has no parent and the frames drain the pool, so this reference keeps it
    // alive between its visits to the scene.
    RefPtr<Node> keep(node);
    node->scheduleUpdate();
    node->schedule([&](float) { ++timers; }, "t");
    frames(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(timers, 0);
    scene->addChild(node);
    // The frames spent off stage are not made up: both counts start from 0 on entering.
    frames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(timers, 3);
    node->removeFromParentAndCleanup(false);  // exits: paused, kept
    frames(3);
    EXPECT_EQ(updates, 3);
    scene->addChild(node);
    frames(1);
    EXPECT_EQ(updates, 4);
    node->removeFromParent();  // with cleanup: the timer is gone for good, the update comes back
    frames(1);
    EXPECT_EQ(updates, 4);
    scene->addChild(node);
    frames(1);
    EXPECT_EQ(updates, 5);
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemEntries) {
    RefPtr<Scheduler> game = RefPtr<Scheduler>(Scheduler::create());
    root()->scheduleUpdate(game.get(), Scheduler::PRIORITY_SYSTEM, false);
    int runs = 0;
    UpdateNode* node = UpdateNode::create([&](UpdateNode*, float) { ++runs; });
    node->setScheduler(game.get());
    scene->addChild(node);
    node->scheduleUpdate();
    Node* timed = Node::create();
    scene->addChild(timed);
    timed->schedule([](float) {}, "t");
    // The timer on the root goes, but game was registered with system priority and stays, so nodes
    // that live on it keep getting their updates.
    root()->unscheduleAll();
    EXPECT_FALSE(timed->isScheduled("t"));
    EXPECT_TRUE(root()->isUpdateScheduled(game.get()));
    frames(2);
    EXPECT_EQ(runs, 2);
    root()->unscheduleUpdate(game.get());
}

TEST_F(SchedulerTest, UnschedulingLetsGoOfWhatTheCallbackHolds) {
    // Between ticks, an unscheduled callback goes at once with what it captured; one unscheduled
    // during a tick goes when the tick ends.
    bool timerHeldGone = false, updateHeldGone = false;
    UpdateNode* timerHeld = UpdateNode::create(nullptr);
    timerHeld->destroyed = &timerHeldGone;
    UpdateNode* updateHeld = UpdateNode::create(nullptr);
    updateHeld->destroyed = &updateHeldGone;
    RefPtr<Node> keepTimerHeld(timerHeld), keepUpdateHeld(updateHeld);
    AutoreleasePool::instance().clear();

    Node* node = Node::create();
    scene->addChild(node);
    // The callback captures a copy of the RefPtr. Once the local one is set to null and the pool
    // is empty, the callback is the sole owner, so the node's death shows when the callback itself
    // is destroyed.
    node->schedule([keepTimerHeld](float) {}, "hold");
    keepTimerHeld = nullptr;
    root()->scheduleUpdate(node, 0, false, [keepUpdateHeld](float) {});
    keepUpdateHeld = nullptr;
    // Running the callbacks must not release them; only unscheduling does.
    frames(1);
    EXPECT_FALSE(timerHeldGone);
    EXPECT_FALSE(updateHeldGone);
    node->unschedule("hold");
    EXPECT_TRUE(timerHeldGone);
    node->unscheduleUpdate();
    EXPECT_TRUE(updateHeldGone);

    bool selfHeldGone = false;
    UpdateNode* selfHeld = UpdateNode::create(nullptr);
    selfHeld->destroyed = &selfHeldGone;
    RefPtr<Node> keepSelfHeld(selfHeld);
    AutoreleasePool::instance().clear();
    root()->scheduleUpdate(node, 0, false, [node, keepSelfHeld](float) {
        node->unscheduleUpdate();  // its own callback, while it runs
        // Reading the capture after unscheduling proves that it is still there, and the count of 1
        // that the callback alone owns it.
        EXPECT_EQ(keepSelfHeld->getReferenceCount(), 1u);
    });
    keepSelfHeld = nullptr;
    frames(1);
    EXPECT_TRUE(selfHeldGone);
}
