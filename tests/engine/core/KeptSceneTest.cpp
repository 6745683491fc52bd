#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Counts its updates and destructions. With `inInit`, it asks for its per-frame update while it is
// made, before it has a parent, as animated nodes (skeletons, timers of widgets) do.
class TickingNode : public Node {
public:
    static TickingNode* create(bool inInit, int* destroyed = nullptr) {
        auto* node = new TickingNode();
        node->_destroyed = destroyed;
        node->_inInit = inInit;
        node->init();
        node->autorelease();
        return node;
    }
    bool init() override {
        if (!Node::init()) return false;
        if (_inInit) scheduleUpdate();
        return true;
    }
    ~TickingNode() override {
        if (_destroyed) ++*_destroyed;
    }
    void update(float dt) override {
        ++updates;
        clock += dt;
    }
    int updates = 0;
    float clock = 0.f;

private:
    int* _destroyed = nullptr;
    bool _inInit = false;
};

using KeptSceneTest = CoreTest;

}  // namespace

TEST_F(KeptSceneTest, NodesOfAKeptSceneUpdateAgainWhenItRunsAgain) {
    RefPtr<Scene> menu(Scene::create());
    TickingNode* animated = TickingNode::create(true);  // like a skeleton: asks in its init
    Node* layer = Node::create();
    TickingNode* deep = TickingNode::create(false);
    menu->addChild(animated);
    menu->addChild(layer);
    layer->addChild(deep);
    deep->scheduleUpdateWithPriority(5);
    TickingNode* stopped = TickingNode::create(true);
    menu->addChild(stopped);
    stopped->unscheduleUpdate();  // asked for no updates any more: stays without them

    director->replaceScene(menu.get());
    frames(1);  // the menu enters
    frames(3);
    EXPECT_EQ(animated->updates, 3);
    EXPECT_EQ(deep->updates, 3);

    director->replaceScene(Scene::create());  // the battle; the menu is cleaned up but kept
    frames(1);                                // its tick still runs the menu, which then leaves
    frames(5);
    EXPECT_EQ(animated->updates, 4);
    EXPECT_EQ(deep->updates, 4);

    director->replaceScene(menu.get());
    frames(1);
    frames(4);
    EXPECT_EQ(animated->updates, 8);
    EXPECT_NEAR(animated->clock, 8 * kFrame, 1e-5f);
    EXPECT_EQ(deep->updates, 8);
    EXPECT_EQ(stopped->updates, 0);
    EXPECT_FALSE(root()->isUpdateScheduled(stopped));

    // A second round trip works the same, and at the priority asked for.
    director->replaceScene(Scene::create());
    frames(2);
    director->replaceScene(menu.get());
    frames(3);
    EXPECT_EQ(animated->updates, 11);
    EXPECT_EQ(deep->updates, 11);
}

TEST_F(KeptSceneTest, NodeRemovedWithCleanupAndAddedAgainUpdatesButLosesItsTimersAndActions) {
    TickingNode* node = TickingNode::create(false);
    RefPtr<Node> keep(node);
    scene->addChild(node);
    node->scheduleUpdate();
    int timers = 0;
    node->schedule([&](float) { ++timers; }, "t");
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(2);
    node->removeFromParent();  // with cleanup
    EXPECT_FALSE(root()->isUpdateScheduled(node));  // nothing of it stays on the scheduler
    scene->addChild(node);
    frames(2);
    EXPECT_EQ(node->updates, 4);
    EXPECT_EQ(timers, 2);
    EXPECT_FALSE(node->isScheduled("t"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(KeptSceneTest, SceneDroppedForGoodFreesEveryNode) {
    int destroyed = 0;
    {
        RefPtr<Scene> menu(Scene::create());
        for (int i = 0; i < 3; ++i) menu->addChild(TickingNode::create(true, &destroyed));
        TickingNode* holder = TickingNode::create(false, &destroyed);
        menu->addChild(holder);
        holder->scheduleUpdate();
        // A timer and an action that hold their own node: only a cleanup breaks these cycles.
        RefPtr<Node> self(holder);
        holder->schedule([self](float) {}, 1.f, "self");
        holder->runAction(MoveBy::create(10.f, Vec2(1.f, 0.f)));
        TickingNode* child = TickingNode::create(true, &destroyed);
        holder->addChild(child);
        director->replaceScene(menu.get());
        frames(3);
        // Dropped and re-run once before it goes for good.
        director->replaceScene(Scene::create());
        frames(1);
        int before = child->updates;
        director->replaceScene(menu.get());
        frames(3);
        EXPECT_EQ(child->updates, before + 2);
        director->replaceScene(Scene::create());
        frames(1);
    }
    frames(1);
    EXPECT_EQ(destroyed, 5);
}
