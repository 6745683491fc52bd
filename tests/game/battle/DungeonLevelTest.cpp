// Dungeons: the mob dungeon's population cap and its tick, the bonus dungeon's timed groups, the
// boss dungeon's opening group and the duel.
#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "battle/BonusDungeonLevel.h"
#include "battle/MobDungeonLevel.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"

namespace zol {
namespace {

using Facing = MobSpawner::Facing;

const char* kDungeons = R"([
    {"id":1001,"name":"Cave","mapID":2,"maxMobNum":5,"group0":"11,0,0,0\n12,1,0,0\n13,2,0,0",
     "group1":"21,0,0,0\n22,1,0,0\n23,2,0,0","group2":"31,0,0,0"},
    {"id":1002,"name":"Open","maxMobNum":10,"cutScene1":40,"group0":"11,0,0,0","group1":"21,0,0,0"},
    {"id":1003,"name":"Empty","maxMobNum":4},
    {"id":1101,"name":"Lair","cutScene1":41,"group0":"90,4,2,0\n91,0,0,0\n91,3,0,0","group1":"95,0,0,0"},
    {"id":1201,"name":"Duel","group0":"70,0,0,0,1,1500"},
    {"id":1301,"name":"Bonus","group0":"51,0,0,0\n52,1,0,0\n53,2,0,2","group1":"61,0,0,0\n62,1,0,1"},
    {"id":1302,"name":"Halves","group0":"71,0,0,0.5"}
])";

class DungeonTest : public ::testing::Test {
protected:
    std::unique_ptr<Level> start(int id) {
        auto level = tables.make(id);
        EXPECT_TRUE(level);
        if (level) level->setMobSpawner(&spawner);
        return level;
    }
    // Steps a level by `frames` frames of `dt`.
    static void run(Level& level, float dt, int frames) {
        for (int i = 0; i < frames; ++i) level.update(dt);
    }

    test::LevelTables tables{"[]", kDungeons};
    test::RecordingSpawner spawner;
};

TEST_F(DungeonTest, MobDungeonStepsStartAtTheFightWithoutACutScene) {
    auto cave = start(1001);
    EXPECT_EQ(cave->getType(), Level::TYPE_MOB_DUNGEON);
    EXPECT_EQ(cave->getCurrentStep(), "s1-1");
    EXPECT_TRUE(cave->isLastStep());

    auto open = start(1002);
    EXPECT_EQ(open->getCurrentStep(), "cutScene1");
    EXPECT_EQ(open->getCutSceneId(), 40);
    EXPECT_EQ(open->getNextStep(), "s1-1");
    open->setCurrentStep(open->getNextStep());
    EXPECT_TRUE(open->isLastStep());
}

TEST_F(DungeonTest, MobDungeonSpawnsAWholeGroupEveryThreeSecondsUnderItsCap) {
    auto level = start(1001);
    auto* cave = dynamic_cast<MobDungeonLevel*>(level.get());
    ASSERT_NE(cave, nullptr);

    run(*cave, 0.5f, 5);  // 2.5 s: no tick yet
    EXPECT_TRUE(spawner.spawns.empty());
    run(*cave, 0.5f, 1);  // 3 s: the first group comes in whole
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(cave->getAliveCount(), 3);

    // Cap 5, 3 alive, next group of 3: it waits.
    run(*cave, 0.5f, 6);  // the 6 s tick finds no room
    EXPECT_EQ(spawner.spawns.size(), 3u);
    cave->mobDie(100, 11);  // 2 alive: room now, but only at the next tick
    run(*cave, 0.5f, 5);    // 8.5 s
    EXPECT_EQ(spawner.spawns.size(), 3u);
    run(*cave, 0.5f, 1);  // 9 s
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{11, 12, 13, 21, 22, 23}));
    EXPECT_EQ(cave->getAliveCount(), 5);
    EXPECT_EQ(cave->getGroupIndex(), 2);

    // At the cap nothing comes even with room made later in the tick's interval.
    run(*cave, 0.5f, 6);
    EXPECT_EQ(spawner.spawns.size(), 6u);
    for (int i = 0; i < 5; ++i) cave->mobDie(200 + i, 21);
    EXPECT_EQ(cave->getAliveCount(), 0);
    EXPECT_FALSE(cave->updateFinishCondition());  // a group is left
    run(*cave, 0.5f, 6);
    EXPECT_EQ(spawner.mobIds().back(), 31);
    cave->mobDie(300, 31);
    cave->mobDie(301, 31);  // a stray death never takes the count below 0
    EXPECT_EQ(cave->getAliveCount(), 0);
    EXPECT_TRUE(cave->updateFinishCondition());
    EXPECT_EQ(cave->getKillTotal(), 8);
}

TEST_F(DungeonTest, MobDungeonTickRestartsFromZeroAndStartsOneGroupPerTick) {
    auto open = start(1002);
    run(*open, 3.5f, 1);  // a long frame ticks once; the half second over is dropped
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{11}));
    run(*open, 2.5f, 1);
    EXPECT_EQ(spawner.spawns.size(), 1u);
    run(*open, 0.5f, 1);
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{11, 21}));
}

TEST_F(DungeonTest, DungeonWithoutGroupsSpawnsNothing) {
    auto empty = start(1003);
    run(*empty, 1.f, 10);
    EXPECT_TRUE(spawner.spawns.empty());
    EXPECT_TRUE(empty->updateFinishCondition());
}

TEST_F(DungeonTest, BonusGroupLetsItsMobsInOnePerFrameAsTheirTimesCome) {
    auto level = start(1301);
    auto* bonus = dynamic_cast<BonusDungeonLevel*>(level.get());
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->getType(), Level::TYPE_MOB_DUNGEON);
    EXPECT_EQ(bonus->getCurrentStep(), "s1-1");

    run(*bonus, 0.25f, 4);  // one second of waiting takes the first group
    EXPECT_FALSE(bonus->isWaiting());
    EXPECT_TRUE(spawner.spawns.empty());
    run(*bonus, 0.25f, 1);  // times 0 and 0: one a frame
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{51}));
    run(*bonus, 0.25f, 1);
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{51, 52}));
    run(*bonus, 0.25f, 5);  // group timer 1.75
    EXPECT_EQ(spawner.spawns.size(), 2u);
    run(*bonus, 0.25f, 1);  // 2 s into the group
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{51, 52, 53}));
    EXPECT_EQ(bonus->getAliveCount(), 3);

    // The next group starts a second after the last mob is down.
    bonus->mobDie(1, 51);
    bonus->mobDie(2, 52);
    run(*bonus, 0.25f, 8);
    EXPECT_EQ(spawner.spawns.size(), 3u);
    bonus->mobDie(3, 53);
    run(*bonus, 0.25f, 1);  // wiped out: waiting again
    EXPECT_TRUE(bonus->isWaiting());
    run(*bonus, 0.25f, 4);
    EXPECT_FALSE(bonus->isWaiting());
    EXPECT_EQ(spawner.spawns.size(), 3u);
    run(*bonus, 0.25f, 1);
    EXPECT_EQ(spawner.mobIds().back(), 61);

    // The last group is taken but not all in: killing what is there does not finish the level.
    bonus->mobDie(4, 61);
    EXPECT_EQ(bonus->getGroupIndex(), bonus->getGroupCount());
    EXPECT_FALSE(bonus->updateFinishCondition());
    run(*bonus, 0.25f, 3);  // group timer 1.0
    EXPECT_EQ(spawner.mobIds().back(), 62);
    bonus->mobDie(5, 62);
    EXPECT_TRUE(bonus->updateFinishCondition());

    // No group remains: nothing more comes.
    run(*bonus, 0.25f, 40);
    EXPECT_EQ(spawner.spawns.size(), 5u);
}

TEST_F(DungeonTest, BonusComparesSpawnTimesUntruncated) {
    auto halves = start(1302);
    run(*halves, 0.25f, 4);  // the group is taken
    run(*halves, 0.25f, 1);  // 0.25 s: a story step would have spawned a 0.5 s mob already
    EXPECT_TRUE(spawner.spawns.empty());
    run(*halves, 0.25f, 1);  // 0.5 s
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{71}));
}

TEST_F(DungeonTest, BossDungeonBringsItsFirstGroupAtTheStart) {
    auto lair = start(1101);
    EXPECT_EQ(lair->getType(), Level::TYPE_BOSS_DUNGEON);
    EXPECT_EQ(lair->getCurrentStep(), "cutScene1");
    EXPECT_EQ(lair->getNextStep(), "s1-1");
    lair->setCurrentStep("s1-1");
    lair->start();
    EXPECT_EQ(spawner.mobIds(), (std::vector<int>{90, 91, 91}));
    EXPECT_EQ(spawner.spawns[0].first.mode, 2);
    EXPECT_EQ(spawner.spawns[0].second, Facing::AS_ENTRY);

    run(*lair, 0.5f, 30);  // the boss fight brings no further groups of its own
    EXPECT_EQ(spawner.spawns.size(), 3u);
    lair->mobDie(1, 91);
    lair->mobDie(2, 91);
    EXPECT_FALSE(lair->updateFinishCondition());
    lair->mobDie(3, 90);
    EXPECT_TRUE(lair->updateFinishCondition());
}

TEST_F(DungeonTest, DuelEndsAtTheFirstDeathAndEveryOpponentIsTheBoss) {
    auto duel = start(1201);
    EXPECT_EQ(duel->getType(), Level::TYPE_PK_DUNGEON);
    EXPECT_EQ(duel->getCurrentStep(), "s1-1");
    EXPECT_TRUE(duel->isLastStep());
    duel->start();
    ASSERT_EQ(spawner.spawns.size(), 1u);
    EXPECT_EQ(spawner.spawns[0].first.mobId, 70);
    EXPECT_EQ(spawner.spawns[0].first.fireTime, 1500);
    EXPECT_EQ(spawner.spawns[0].second, Facing::LEFT);
    EXPECT_TRUE(duel->isBoss(70));
    EXPECT_TRUE(duel->isBoss(12345));
    EXPECT_FALSE(duel->updateFinishCondition());

    // The defeated opponent counts for the duel achievement.
    static ResourceManager achievements;  // the manager keeps pointers into its records
    achievements.loadConfigData("achievement.json",
                                R"([{"id":14,"type":0,"name":"Duelist","level1":1,"level2":5,"level3":10}])");
    achievements.loadAchievementData();
    AchievementManager::instance().init(achievements);
    duel->mobDie(1, 70);
    EXPECT_TRUE(duel->updateFinishCondition());
    EXPECT_EQ(AchievementManager::instance().getAchievement(AchievementManager::ID_PK_WINS)->value, 1);
}

TEST_F(DungeonTest, WithoutASpawnerTheCountsStillMove) {
    auto cave = tables.make(1001);
    cave->update(3.f);
    EXPECT_EQ(dynamic_cast<MobDungeonLevel&>(*cave).getAliveCount(), 3);
}

}  // namespace
}  // namespace zol
