/*
 * Checks which level a campaign plays next: how story progress opens dungeons, which kind a level
 * id belongs to, and the order in which next() hands the levels out. The first two are table
 * checks on static functions. The rest use a fixture with a real hero on test tables and a
 * temporary save store; they record wins on the hero and ask next() in between.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "app/CampaignPlan.h"
#include "data/ResourceManager.h"
#include "progress/HeroInfo.h"

namespace {

using zol::CampaignPlan;

TEST(CampaignPlanTest, DungeonsOpenWithTheChapterAfterTheirOwn) {
    // In these cases the result is progress / 5 rounded down: 4 gives 0, 5 gives 1, 19 gives 3 and
    // 20 gives 4.
    const struct {
        int progress, open;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 3}, {20, 4}, {24, 4}, {25, 5}};
    for (const auto& c : cases) EXPECT_EQ(CampaignPlan::openDungeons(c.progress), c.open) << c.progress;
}

TEST(CampaignPlanTest, KindsByLevelId) {
    const struct {
        int id;
        CampaignPlan::Kind kind;
    } cases[] = {{0, CampaignPlan::KIND_NONE},      {1, CampaignPlan::KIND_STORY},     {25, CampaignPlan::KIND_STORY},
                 {26, CampaignPlan::KIND_NONE},     {1000, CampaignPlan::KIND_HARD},   {1004, CampaignPlan::KIND_HARD},
                 {1005, CampaignPlan::KIND_NONE},   {1100, CampaignPlan::KIND_NIGHTMARE},
                 {1204, CampaignPlan::KIND_RANK},   {1300, CampaignPlan::KIND_NONE}};
    for (const auto& c : cases) EXPECT_EQ(CampaignPlan::kindOf(c.id), c.kind) << c.id;
}

class CampaignPlanHeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::loadChainTables(tables);
        // If the store does not open, the assertion leaves SetUp at once and the test body is not
        // run, so no test meets the null hero.
        ASSERT_TRUE(save.open());
        hero = std::make_unique<zol::HeroInfo>(tables);
        hero->init();
    }
    void TearDown() override { test_support::forgetProgressTables(); }
    void win(int levelId) { hero->updateLevelRecord(levelId, 1, 20, 100.f); }
    void winStoryTo(int last) {
        for (int id = 1; id <= last; ++id) win(id);
    }

    // Members are destroyed in reverse order, so the hero goes before the store and before the
    // tables it was built from.
    zol::ResourceManager tables;
    test_support::TempSaveStore save;
    std::unique_ptr<zol::HeroInfo> hero;
};

TEST_F(CampaignPlanHeroTest, TheStoryGoesOnInTurnUntilAChapterOpensItsDungeons) {
    EXPECT_EQ(CampaignPlan::next(*hero), 1);
    winStoryTo(4);
    EXPECT_EQ(CampaignPlan::next(*hero), 5);
    // Chapter 2 opens the first hard and nightmare dungeons and the first rank tier, in that order.
    win(5);
    EXPECT_EQ(CampaignPlan::next(*hero), 1000);
    win(1000);
    EXPECT_EQ(CampaignPlan::next(*hero), 1100);
    win(1100);
    EXPECT_EQ(CampaignPlan::next(*hero), 1200);
    win(1200);
    EXPECT_EQ(CampaignPlan::next(*hero), 6);
}

TEST_F(CampaignPlanHeroTest, AWonStoryLeavesTheDungeonsNotYetWonAndThenNothing) {
    winStoryTo(25);
    EXPECT_EQ(CampaignPlan::next(*hero), 1000);
    // The last round wins 1004 and 1104 but leaves out 1204, so exactly one level remains for
    // next() to return before it reports 0.
    for (int k = 0; k < 5; ++k) {
        win(1000 + k);
        win(1100 + k);
        if (k < 4) win(1200 + k);
    }
    EXPECT_EQ(CampaignPlan::next(*hero), 1204);
    win(1204);
    EXPECT_EQ(CampaignPlan::next(*hero), 0);
}

}  // namespace
