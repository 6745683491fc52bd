/*
 * Tests which tutorial steps may start, how one leads to the next, and what is remembered in the
 * save. guideStart asks the step's type whether its condition still holds, using hero progress,
 * costumes, rank scores or stored records; guideEndCallBack records a one-time step and moves on
 * to nextId. The manager is a singleton, and a fresh init clears the current step, so tests call
 * init again before checking that a step is refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "data/ResourceManager.h"
#include "progress/DataCenter.h"
#include "progress/GuideManager.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"
#include "progress/StoredRecords.h"

namespace {

using zol::DataCenter;
using zol::GuideManager;

// Holds a small guide table, a temporary save and the hero, and wires them to the singleton
// managers.
class GuideManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::loadChainTables(tables);
        // 1 -> 2: first-run battle steps. 10 -> 11 -> 12: a chain with a one-time step inside.
        // 20: first costume, 30: no rank score, 40: one-time, 50: names a step that is not there.
        tables.loadConfigData("guide.json", R"([
            {"id":1,"type":0,"nextId":2},{"id":2,"type":0},
            {"id":10,"type":4,"nextId":11},{"id":11,"type":3,"nextId":12},{"id":12,"type":5},
            {"id":20,"type":1},{"id":30,"type":2},{"id":40,"type":3},{"id":50,"type":3,"nextId":99}])");
        // loadConfigData supplies the text by file name; the guide records are built from it here.
        tables.loadGuideData();
    }
    // The managers outlive the fixture, while the tables and the hero they were given do not.
    void TearDown() override { test_support::forgetProgressTables(); }

    GuideManager& start() {
        // The order matters: the hero is read from the open store, and the guides are then given
        // that hero. The leaderboard is set up as well because step 30 depends on its score.
        EXPECT_TRUE(save.open());
        hero = std::make_unique<zol::HeroInfo>(tables);
        hero->init();
        zol::LeaderboardManager::instance().init(tables);
        guides().init(*hero, tables);
        return guides();
    }
    static GuideManager& guides() { return GuideManager::instance(); }

    zol::ResourceManager tables;
    test_support::TempSaveStore save;
    std::unique_ptr<zol::HeroInfo> hero;
};

TEST_F(GuideManagerTest, FirstRunStepsStartOnlyBeforeAnyLevelIsWon) {
    start();
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
    guides().guideStart(1);
    EXPECT_EQ(guides().getCurrentGuide(), 1);
    EXPECT_EQ(guides().getNextGuide(), 2);
    // The step moves on to its nextId with false as well as with true.
    guides().guideEndCallBack(false);
    EXPECT_EQ(guides().getCurrentGuide(), 2);

    hero->setLevelProgress(1);
    // Without this the current step would still be 2, and a refused start could not be told from
    // an ignored one.
    guides().init(*hero, tables);
    guides().guideStart(1);
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
}

TEST_F(GuideManagerTest, AChainShowsEachNextStepAndRemembersItsOneTimeStep) {
    start();
    guides().guideStart(10);
    EXPECT_EQ(guides().getCurrentGuide(), 10);
    guides().guideEndCallBack(true);
    EXPECT_EQ(guides().getCurrentGuide(), 11);
    // Being shown is not enough: step 11 is recorded when it ends, in the call that moves on to
    // 12.
    EXPECT_FALSE(guides().isGuided(11));
    guides().guideEndCallBack(true);
    EXPECT_EQ(guides().getCurrentGuide(), 12);
    EXPECT_TRUE(guides().isGuided(11));
    EXPECT_FALSE(guides().isGuided(10));  // only one-time steps are remembered
    guides().guideEndCallBack(true);      // the chain ends here
    // The last step stays current after its end, so getCurrentGuide does not tell whether a chain
    // is still running.
    EXPECT_EQ(guides().getCurrentGuide(), 12);
    const auto stored = zol::readStoredRecords(DataCenter::SECTION_GUIDE, "guideRecords");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.at(11).value, 1);
}

TEST_F(GuideManagerTest, AFinishedOneTimeStepNeverStartsAgainEvenAfterARestart) {
    start();
    guides().guideStart(40);
    guides().guideEndCallBack(true);
    EXPECT_TRUE(guides().isGuided(40));
    ASSERT_TRUE(save.reopen());
    // Reads the records again after the reopen, so the refusal below rests on what was saved.
    guides().init(*hero, tables);
    EXPECT_TRUE(guides().isGuided(40));
    guides().guideStart(40);
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
    guides().guideStart(50);  // its next step does not exist: the chain just stops
    guides().guideEndCallBack(false);
    EXPECT_EQ(guides().getCurrentGuide(), 50);
    // A one-time step is remembered even when it ends with false and its next step, 99, is not in
    // the table.
    EXPECT_TRUE(guides().isGuided(50));
}

TEST_F(GuideManagerTest, TheCostumeStepLastsUntilTheFirstCostumeIsUpgraded) {
    start();
    guides().guideStart(20);
    EXPECT_EQ(guides().getCurrentGuide(), 20);
    // All three costs are covered exactly; with one missing, the upgrade would do nothing and the
    // step would still be offered.
    hero->addMoney(200);  // what step 2 costs
    hero->addIron2(2);
    hero->addSoul2(2);
    hero->upgradeFashion(92001);
    ASSERT_EQ(hero->getCurFashionIdInChain(92001), 92002);
    guides().init(*hero, tables);
    guides().guideStart(20);
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
}

TEST_F(GuideManagerTest, TheRankStepLastsUntilTheFirstRankScore) {
    start();
    guides().guideStart(30);
    EXPECT_EQ(guides().getCurrentGuide(), 30);
    // Board 0 gets a score of 1, the smallest that ends the step.
    zol::LeaderboardManager::instance().setSelfScore(0, 1);
    guides().init(*hero, tables);
    guides().guideStart(30);
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
}

TEST_F(GuideManagerTest, UnknownStepsDoNothing) {
    start();
    guides().guideStart(999);
    guides().performGuide();
    // With no current step there is nothing to finish, so no record may be written for 999.
    guides().guideEndCallBack(true);
    EXPECT_EQ(guides().getCurrentGuide(), GuideManager::NO_GUIDE);
    EXPECT_EQ(guides().getNextGuide(), GuideManager::NO_GUIDE);
    EXPECT_TRUE(zol::readStoredRecords(DataCenter::SECTION_GUIDE, "guideRecords").empty());
}

TEST_F(GuideManagerTest, StoredRecordsCountWithANumericValueOfOneOrMore) {
    // A value given as text is not a number, so 40 counts as not done; 41 shows that values above
    // 1 count; 42 has 0; the text id "43" matches no step.
    ASSERT_TRUE(save.put(DataCenter::SECTION_GUIDE,
                         R"({"guideRecords":[{"id":40,"value":"1"},{"id":41,"value":2},)"
                         R"({"id":42,"value":0},{"id":"43","value":1}],"endMark":0})"));
    start();
    EXPECT_FALSE(guides().isGuided(40));
    EXPECT_TRUE(guides().isGuided(41));
    EXPECT_FALSE(guides().isGuided(42));
    EXPECT_FALSE(guides().isGuided(43));
    // A record that does not count must not block the step either.
    guides().guideStart(40);
    EXPECT_EQ(guides().getCurrentGuide(), 40);
}

}  // namespace
