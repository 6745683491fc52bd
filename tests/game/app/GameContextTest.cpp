/*
 * Checks the two schedulers that drive the game. Time enters at rootScheduler, which scales it and
 * passes it on to gameScheduler, so slowing the root slows both, while pausing the game
 * scheduler's targets leaves the root's own targets running. A GameNode hands the game scheduler
 * down to the nodes added below it. The fixture calls init before a test, and the tests that
 * schedule a node also unschedule it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/GameNode.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace {

namespace GameContext = zol::GameContext;

class GameContextTest : public ::testing::Test {
protected:
    zol::ResourceManager tables;
    void SetUp() override { GameContext::init(tables); }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
    }
};

TEST_F(GameContextTest, TheGameSchedulerTicksFirstAndSlowsWithTheRoot) {
    std::vector<std::pair<std::string, float>> ticks;
    engine::RefPtr<engine::Node> early(engine::Node::create());
    engine::RefPtr<engine::Node> battle(engine::Node::create());
    // Only INT_MIN lies below this priority, yet the game scheduler's tick must still come first.
    GameContext::rootScheduler->scheduleUpdate(early.get(), INT_MIN + 1, false,
                                               [&](float dt) { ticks.emplace_back("root", dt); });
    GameContext::gameScheduler->scheduleUpdate(battle.get(), 0, false, [&](float dt) { ticks.emplace_back("game", dt); });

    GameContext::rootScheduler->setTimeScale(0.5f);
    GameContext::rootScheduler->update(0.1f);
    // 0.1 * 0.5 = 0.05 for both: the scale is applied once at the root and not again on the way to
    // the game scheduler. Exact comparison works because halving a float loses no digits here.
    const std::vector<std::pair<std::string, float>> expected = {{"game", 0.05f}, {"root", 0.05f}};
    EXPECT_EQ(ticks, expected);
    // The callbacks hold references to ticks, a local, so they must be gone from the schedulers
    // before the test returns.
    GameContext::rootScheduler->unscheduleUpdate(early.get());
    GameContext::gameScheduler->unscheduleUpdate(battle.get());
}

TEST_F(GameContextTest, PausingTheBattlePausesOnlyTheGameSchedulersTargets) {
    int menuTicks = 0, battleTicks = 0;
    engine::RefPtr<engine::Node> menu(engine::Node::create());
    engine::RefPtr<engine::Node> battle(engine::Node::create());
    GameContext::rootScheduler->scheduleUpdate(menu.get(), 0, false, [&](float) { ++menuTicks; });
    GameContext::gameScheduler->scheduleUpdate(battle.get(), 0, false, [&](float) { ++battleTicks; });
    // The returned set names the targets paused by this call, and resumeTargets needs it to wake
    // the same ones.
    const auto paused = GameContext::gameScheduler->pauseAllTargets();
    GameContext::rootScheduler->update(0.1f);
    EXPECT_EQ(menuTicks, 1);
    EXPECT_EQ(battleTicks, 0);
    GameContext::gameScheduler->resumeTargets(paused);
    GameContext::rootScheduler->update(0.1f);
    EXPECT_EQ(battleTicks, 1);
    GameContext::rootScheduler->unscheduleUpdate(menu.get());
    GameContext::gameScheduler->unscheduleUpdate(battle.get());
}

TEST_F(GameContextTest, ABattleNodeAndEverythingAddedToItRunOnTheGameScheduler) {
    engine::RefPtr<zol::GameNode> node(zol::GameNode::create());
    ASSERT_TRUE(node);
    engine::Node* child = engine::Node::create();
    node->addChild(child);
    engine::Node* grandchild = engine::Node::create();
    // The child already sits under the battle node and is a plain Node, so the grandchild has to
    // get the scheduler through it.
    child->addChild(grandchild);
    EXPECT_EQ(node->getScheduler(), GameContext::gameScheduler.get());
    EXPECT_EQ(child->getScheduler(), GameContext::gameScheduler.get());
    EXPECT_EQ(grandchild->getScheduler(), GameContext::gameScheduler.get());
}

}  // namespace
