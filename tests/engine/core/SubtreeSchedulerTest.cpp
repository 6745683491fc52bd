/*
 * Checks that a scheduler set on a node also governs the nodes below it, whether they were added
 * before or after, and that a node with a scheduler of its own is left alone. The fixture
 * registers a scheduler called battle on the root, so each frame reaches it through the root.
 * Pausing battle then reveals where a node's work really sits, since anything left behind on the
 * root would keep counting.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Counts the ticks that reach it, whichever scheduler delivers them.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

// A widget that makes its moving part in its own init, before anyone gives it a scheduler
// (a progress bar and its inner timer).
class Widget : public Node {
public:
    static Widget* create() {
        auto* widget = new Widget();
        widget->init();
        widget->autorelease();
        return widget;
    }
    bool init() override {
        if (!Node::init()) return false;
        inner = CountingNode::create();
        addChild(inner);
        // All three kinds of work are registered before the widget is given a scheduler, so a
        // later setScheduler has to carry over an update, a timer and an action.
        inner->scheduleUpdate();
        // The timer belongs to inner but counts on the widget through a raw pointer, so it must
        // not run after the widget is gone.
        inner->schedule([this](float) { ++innerTimers; }, "fill");
        inner->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
        return true;
    }
    CountingNode* inner = nullptr;
    int innerTimers = 0;
};

class SubtreeSchedulerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        battle = RefPtr<Scheduler>(Scheduler::create());
        root()->scheduleUpdate(battle.get(), 0, false);
    }
    void TearDown() override {
        // The battle has to come off the root while the pointer is still set, and both steps come
        // before the base fixture is taken down.
        root()->unscheduleUpdate(battle.get());
        battle = nullptr;
        CoreTest::TearDown();
    }
    RefPtr<Scheduler> battle;
};

}  // namespace

TEST_F(SubtreeSchedulerTest, ChildrenMadeInInitMoveWithTheirParent) {
    Widget* widget = Widget::create();
    widget->setScheduler(battle.get());
    scene->addChild(widget);
    EXPECT_EQ(widget->inner->getScheduler(), battle.get());
    frames(3);
    EXPECT_EQ(widget->inner->updates, 3);
    EXPECT_EQ(widget->innerTimers, 3);

    auto paused = battle->pauseAllTargets();  // the battle pauses: so does the widget's inner part
    frames(5);
    EXPECT_EQ(widget->inner->updates, 3);
    EXPECT_EQ(widget->innerTimers, 3);
    // One unit per frame for the three frames before the pause, and none for the five during it.
    EXPECT_NEAR(widget->inner->getPositionX(), 3.f, 1e-3f);
    // An entry left on the root would escape the battle's pause.
    EXPECT_FALSE(root()->isUpdateScheduled(widget->inner));

    battle->resumeTargets(paused);
    frames(2);
    EXPECT_EQ(widget->inner->updates, 5);
    EXPECT_NEAR(widget->inner->getPositionX(), 5.f, 1e-3f);
}

TEST_F(SubtreeSchedulerTest, ChildAddedLaterTakesItsParentsScheduler) {
    Node* parent = Node::create();
    parent->setScheduler(battle.get());
    scene->addChild(parent);
    CountingNode* child = CountingNode::create();
    child->scheduleUpdate();  // on the root until it is adopted
    CountingNode* grandchild = CountingNode::create();
    child->addChild(grandchild);
    grandchild->scheduleUpdate();
    // Adoption has to reach the grandchild as well, which was attached and scheduled before the
    // child had this parent.
    parent->addChild(child);
    EXPECT_EQ(child->getScheduler(), battle.get());
    EXPECT_EQ(grandchild->getScheduler(), battle.get());
    EXPECT_FALSE(root()->isUpdateScheduled(child));
    EXPECT_TRUE(battle->isUpdateScheduled(grandchild));

    auto paused = battle->pauseAllTargets();
    // Had either update stayed on the root, its count would be 2 here and not 0.
    frames(2);
    EXPECT_EQ(child->updates, 0);
    EXPECT_EQ(grandchild->updates, 0);
    battle->resumeTargets(paused);
    frames(2);
    EXPECT_EQ(child->updates, 2);
    EXPECT_EQ(grandchild->updates, 2);

    // What the parent moves to later, the adopted subtree follows.
    RefPtr<Scheduler> other(Scheduler::create());
    parent->setScheduler(other.get());  // nobody ticks it
    EXPECT_EQ(grandchild->getScheduler(), other.get());
    // Both counts stop at 2 because their entries have left battle for a scheduler that gets no
    // time.
    frames(2);
    EXPECT_EQ(child->updates, 2);
    EXPECT_EQ(grandchild->updates, 2);
    EXPECT_FALSE(battle->isUpdateScheduled(grandchild));
}

TEST_F(SubtreeSchedulerTest, ChildGivenItsOwnSchedulerKeepsIt) {
    RefPtr<Scheduler> own(Scheduler::create());
    Node* parent = Node::create();
    scene->addChild(parent);
    CountingNode* child = CountingNode::create();
    child->setScheduler(own.get());
    CountingNode* below = CountingNode::create();
    // The child already has its own scheduler, so the node below takes that one at this point,
    // before the parent is involved.
    child->addChild(below);
    parent->addChild(child);
    EXPECT_EQ(child->getScheduler(), own.get());  // adding does not override a given scheduler
    EXPECT_EQ(below->getScheduler(), own.get());  // and its subtree follows it, not the parent

    // The change passes down from the parent but stops at the child, and so never reaches the node
    // under it.
    parent->setScheduler(battle.get());
    EXPECT_EQ(parent->getScheduler(), battle.get());
    EXPECT_EQ(child->getScheduler(), own.get());
    EXPECT_EQ(below->getScheduler(), own.get());
}
