// Slow motion on a scheduler's time scale: the table, overlapping starts, game-time durations and
// the restored scale.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameContext.h"
#include "battle/SlowMotion.h"
#include "engine/AutoreleasePool.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"

namespace zol {
namespace {

class SlowMotionTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().clear(); }

    engine::RefPtr<engine::Scheduler> scheduler{engine::Scheduler::create()};
    SlowMotion slow{scheduler.get()};
};

TEST_F(SlowMotionTest, TimeScaleTable) {
    const std::pair<int, float> table[] = {{-1, 1.f}, {-7, 1.f}, {0, 0.6f}, {1, 0.4f},
                                           {2, 0.2f}, {3, 0.2f}, {40, 0.2f}};
    for (const auto& [type, scale] : table)
        EXPECT_FLOAT_EQ(SlowMotion::getSlowMotionTimeScale(type), scale) << type;
}

TEST_F(SlowMotionTest, AWeakerStartDuringAStrongerOneOnlyExtendsItBriefly) {
    slow.start(SlowMotion::SLOWMO_HEAVY, 1.f);
    EXPECT_EQ(slow.getCurrent(), 2);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.2f);
    slow.start(SlowMotion::SLOWMO_LIGHT, 0.1f);
    EXPECT_EQ(slow.getCurrent(), 2);
    EXPECT_LE(slow.getRemaining(), 0.2f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.6f);

    // A stronger one takes over with its own duration.
    SlowMotion other(scheduler.get());
    other.start(SlowMotion::SLOWMO_LIGHT, 0.1f);
    other.doUpdate(0.05f);
    other.start(SlowMotion::SLOWMO_LIGHT, 0.5f);  // not stronger: 0.05 + 0.5, held to 0.2
    EXPECT_FLOAT_EQ(other.getRemaining(), 0.2f);
    other.start(SlowMotion::SLOWMO_MEDIUM, 0.5f);
    EXPECT_EQ(other.getCurrent(), 1);
    EXPECT_FLOAT_EQ(other.getRemaining(), 0.5f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.4f);
}

TEST_F(SlowMotionTest, LightSlowMotionRunsATenthOfGameTime) {
    slow.start(SlowMotion::SLOWMO_LIGHT, 0.1f);
    const float frame = 1.f / 240;
    float real = 0.f;
    int frames = 0;
    while (slow.isRunning() && frames < 1000) {
        // The game scene steps it first with the scaled frame time.
        slow.doUpdate(frame * scheduler->getTimeScale());
        real += frame;
        ++frames;
    }
    EXPECT_FALSE(slow.isRunning());
    EXPECT_NEAR(real, 0.1f / 0.6f, 2 * frame);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.f);
}

TEST_F(SlowMotionTest, ScaleHoldsOverTheDurationAndIsRestoredAtItsEnd) {
    slow.start(SlowMotion::SLOWMO_HEAVY, 1.f);
    for (int i = 0; i < 7; ++i) {
        slow.doUpdate(0.125f);
        EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.2f) << i;
        EXPECT_EQ(slow.getCurrent(), 2);
    }
    slow.doUpdate(0.125f);  // exactly at 0: over
    EXPECT_EQ(slow.getCurrent(), SlowMotion::SLOWMO_NONE);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.f);

    // Over means over: a fresh start of the weakest type takes its full time.
    slow.start(SlowMotion::SLOWMO_LIGHT, 0.5f);
    EXPECT_EQ(slow.getCurrent(), 0);
    EXPECT_FLOAT_EQ(slow.getRemaining(), 0.5f);
}

TEST_F(SlowMotionTest, NoneIsIgnored) {
    scheduler->setTimeScale(0.9f);
    slow.start(SlowMotion::SLOWMO_NONE, 3.f);
    EXPECT_FALSE(slow.isRunning());
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.9f);
    slow.doUpdate(1.f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 0.9f);
}

TEST_F(SlowMotionTest, SlowsEveryBattleNodeThroughTheMainScheduler) {
    // The main scheduler with a battle's scheduler under it, as the launch sets them up.
    engine::Scheduler* const previousRoot = GameContext::rootScheduler;
    engine::RefPtr<engine::Scheduler> game(engine::Scheduler::create());
    GameContext::rootScheduler = scheduler.get();
    scheduler->scheduleUpdate(game.get(), engine::Scheduler::PRIORITY_SYSTEM, false);
    std::vector<float> steps;
    engine::RefPtr<engine::Node> battleNode(engine::Node::create());
    game->scheduleUpdate(battleNode.get(), 0, false, [&](float dt) { steps.push_back(dt); });

    SlowMotion heavy;
    heavy.start(SlowMotion::SLOWMO_HEAVY, 0.04f);
    for (int frame = 0; frame < 3; ++frame) {
        scheduler->update(0.1f);
        heavy.doUpdate(steps.back());  // two slowed frames use up its 0.04 s of game time
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.02f);
    EXPECT_FLOAT_EQ(steps[1], 0.02f);
    EXPECT_FLOAT_EQ(steps[2], 0.1f);

    game->unscheduleUpdate(battleNode.get());
    scheduler->unscheduleUpdate(game.get());
    GameContext::rootScheduler = previousRoot;
}

}  // namespace
}  // namespace zol
