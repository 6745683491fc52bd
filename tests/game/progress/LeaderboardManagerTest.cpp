/*
 * Checks how rank battles are opened and scored, how the best score is kept in the save, and where
 * the player stands among the listed opponents. The fixture feeds small hand-written tables to a
 * ResourceManager; start() then opens a temporary save and initialises the shared board. Scoring
 * tests go through startBattle and calScore, with endBattle needed before another tier can start.
 * Ranking tests skip the battle and put a score in place with setSelfScore.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "battle/BattleStatistics.h"
#include "data/ResourceManager.h"
#include "progress/DataCenter.h"
#include "progress/LeaderboardManager.h"
#include "progress/StoredRecords.h"

namespace {

using zol::BattleStatistics;
using zol::DataCenter;
using zol::FakeRankData;
using zol::LeaderboardManager;

// Listed opponents of group 0 scoring 50000 - 1000 (rank - 1) at ranks 1..50, a stray one of
// another group; rank tiers 1..3 with bases 0, 1000, 3000 and tier 4 with a tuner of 0.
std::string fakeRankTable() {
    std::string text = "[";
    for (int rank = 50; rank >= 1; --rank) {  // listed out of order: the board goes by rank
        // Rank 50 gets 50000 - 49000 = 1000, the value a player has to beat to enter the board.
        text += "{\"id\":" + std::to_string(rank) + ",\"rankId\":0,\"rank\":" + std::to_string(rank) +
                ",\"baseValue\":" + std::to_string(50000 - 1000 * (rank - 1)) + ",\"charName\":\"n" +
                std::to_string(rank) + "\"},";
    }
    // The stray row also closes the array, so the comma after the last listed row stays valid
    // JSON.
    return text + R"({"id":99,"rankId":1,"rank":1,"baseValue":1}])";
}

class LeaderboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::loadChainTables(tables);  // for the language texts
        tables.loadConfigData("fakeRank.json", fakeRankTable());
        // Only tier 1 has a comboParam. The expected scores contain no 77, so a formula that used
        // it would fail.
        tables.loadConfigData("rank.json", R"([
            {"id":1,"base":0,"baseParam":10,"bloodParam":2,"timeParam":3,"comboParam":77,"tuner":5},
            {"id":2,"base":1000,"baseParam":10,"bloodParam":2,"timeParam":3,"tuner":5},
            {"id":3,"base":3000,"baseParam":1,"bloodParam":1,"timeParam":1,"tuner":1},
            {"id":4,"base":400,"baseParam":1,"bloodParam":1,"timeParam":1,"tuner":0}])");
        // These turn the texts given above into records, so they have to follow loadConfigData.
        tables.loadFakeRankData();
        tables.loadRankData();
    }
    // gtest calls this before it destroys the fixture, so tables and save still exist here.
    void TearDown() override { test_support::forgetProgressTables(); }

    // Left out of SetUp so that a test can first put its own content into the save. EXPECT_TRUE is
    // used because gtest's ASSERT macros need a function returning void.
    LeaderboardManager& start() {
        EXPECT_TRUE(save.open());
        board().init(tables);
        return board();
    }
    static LeaderboardManager& board() { return LeaderboardManager::instance(); }

    zol::ResourceManager tables;
    test_support::TempSaveStore save;
};

TEST_F(LeaderboardManagerTest, ALockedTierStartsNothingAndAMissingRecordBeforeItLocksNothing) {
    start();
    EXPECT_FALSE(board().startBattle(3));  // tier 2's base is 1000, the player has 0
    EXPECT_EQ(board().getCurrentRank(), LeaderboardManager::NO_RANK);
    EXPECT_TRUE(board().startBattle(1));  // no record 0
    EXPECT_EQ(board().getCurrentRank(), 1);
    EXPECT_FALSE(board().startBattle(2));  // one at a time
    EXPECT_EQ(board().getCurrentRank(), 1);
    board().endBattle();
    // 1000 equals tier 2's base exactly: reaching the base is enough to open tier 3.
    board().setSelfScore(0, 1000);
    EXPECT_TRUE(board().startBattle(3));
    EXPECT_EQ(board().getCurrentRank(), 3);
}

TEST_F(LeaderboardManagerTest, ScoresFollowTimeComboAndHealth) {
    start();
    EXPECT_EQ(board().calScore(BattleStatistics{0, 10.f, 5, 50}), 0);  // no rank battle
    ASSERT_TRUE(board().startBattle(1));
    // base + baseParam (combo + hp% / 100 * bloodParam * 100 + timeFactor * timeParam * 100) / tuner
    const struct {
        float passTime;
        int maxCombo, hpPct, score;
    } cases[] = {
        {90.f, 10, 50, 10 * (10 + 100 + 150) / 5},     // half the time counts
        {200.f, 10, 50, 10 * (10 + 100) / 5},          // past 180 s time gives nothing
        {180.f, 0, 0, 0},                              //
        {0.f, 1500, 100, 10 * (999 + 200 + 300) / 5},  // combos count up to 999
        {36.f, 3, 0, 10 * (3 + 0 + 240) / 5},
    };
    // First case: (180 - 90) / 180 = 0.5 gives 0.5 * 3 * 100 = 150 for time, 50% health gives 0.5
    // * 2 * 100 = 100, and 10 * 260 / 5 = 520. One startBattle serves every case because calScore
    // does not end the battle.
    for (const auto& c : cases) {
        EXPECT_EQ(board().calScore(BattleStatistics{1, c.passTime, c.maxCombo, c.hpPct}), c.score)
            << c.passTime;
    }
    // The fourth case gave 2998; the 486 of the fifth must not replace it.
    EXPECT_EQ(board().getSelfScore(0), 10 * (999 + 200 + 300) / 5);  // the best is kept
}

TEST_F(LeaderboardManagerTest, ALowerScoreIsReturnedButNotStored) {
    start();
    ASSERT_TRUE(board().startBattle(1));
    EXPECT_EQ(board().calScore(BattleStatistics{0, 0.f, 100, 100}), 10 * 600 / 5);
    EXPECT_EQ(board().calScore(BattleStatistics{0, 0.f, 0, 0}), 10 * 300 / 5);
    EXPECT_EQ(board().getSelfScore(0), 1200);
    // Reads the save without going through the board: calScore alone must have written the record.
    auto stored = zol::readStoredRecords(DataCenter::SECTION_LEADERBOARD, "leaderBoardRecords");
    EXPECT_EQ(stored.at(0).value, 1200);

    // Kept over a restart.
    ASSERT_TRUE(save.reopen());
    // The battle that was running is not part of the save, so after init only the score is back.
    board().init(tables);
    EXPECT_EQ(board().getSelfScore(0), 1200);
    EXPECT_EQ(board().getCurrentRank(), LeaderboardManager::NO_RANK);
}

TEST_F(LeaderboardManagerTest, ATierWithATunerOfZeroScoresItsBase) {
    start();
    // Tier 4 opens once the score reaches tier 3's base of 3000.
    board().setSelfScore(0, 5000);
    ASSERT_TRUE(board().startBattle(4));
    EXPECT_EQ(board().calScore(BattleStatistics{0, 1.f, 50, 100}), 400);
    board().endBattle();
    // Tier 8 has no record either, so nothing locks tier 9 and the battle starts.
    ASSERT_TRUE(board().startBattle(9));  // no record: no score
    EXPECT_EQ(board().calScore(BattleStatistics{0, 1.f, 50, 100}), 0);
    EXPECT_EQ(board().getSelfScore(0), 5000);
}

TEST_F(LeaderboardManagerTest, TheBoardHoldsFiftyRowsWithThePlayerWhereTheScoreRanks) {
    start();
    ASSERT_EQ(board().listedOpponents().size(), 50u);
    // Only a strictly higher score passes an opponent: 1000 ties with rank 50 and stays off the
    // board, while 1001 takes that row. With 49500 the player pushes the 1000 row out, so 2000
    // becomes the lowest.
    const struct {
        int score, rank, lowest;
    } cases[] = {{49500, 2, 2000}, {60000, 1, 2000}, {1000, -1, 1000}, {1001, 50, 1001}, {0, -1, 1000}};
    std::vector<const FakeRankData*> rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        board().setSelfScore(0, c.score);
        int rank = -1;
        // rows is reused between cases, so the call has to replace its old content, not append to
        // it.
        board().genCurrRankVec(0, rows, rank);
        ASSERT_EQ(rows.size(), 50u);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(board().getLowestListed(), c.lowest);
        for (int position = 1; position <= 50; ++position) {
            const FakeRankData* row = rows[size_t(position - 1)];
            const bool self = position == c.rank;
            EXPECT_EQ(row->charName == "You", self) << position;
            // Opponents below the player move down one row. For 49500, position 3 shows opponent 2
            // with 49000 and position 50 shows opponent 49 with 2000.
            const int opponent = position < c.rank || c.rank == -1 ? position : position - 1;
            EXPECT_EQ(row->baseValue, self ? c.score : 50000 - 1000 * (opponent - 1)) << position;
        }
    }
    // A player who beats nobody leaves the rank as it was.
    int rank = 7;
    board().genCurrRankVec(0, rows, rank);
    EXPECT_EQ(rank, 7);
}

TEST_F(LeaderboardManagerTest, TheRankOutsideTheBoardFallsFromTenThousandTowardsFifty) {
    start();
    EXPECT_EQ(board().getSelfRank(0), -1);  // no score
    std::vector<const FakeRankData*> rows;
    int rank = -1;
    board().genCurrRankVec(0, rows, rank);
    // The expected values fit 50 + 9950 * 0.5^(score / 10000): 10000 gives 5025, with one lower
    // allowed for rounding, and 20000 gives 2537.5, cut to 2537.
    const struct {
        int score, low, high;
    } cases[] = {{10000, 5024, 5025}, {1, 9999, 9999}, {20000, 2537, 2537}, {2000000000, 50, 50}};
    for (const auto& c : cases) {
        board().setSelfScore(0, c.score);
        const int estimate = board().getSelfRank(0);
        EXPECT_GE(estimate, c.low) << c.score;
        EXPECT_LE(estimate, c.high) << c.score;
    }
    board().setSelfScore(0, -5);
    EXPECT_EQ(board().getSelfRank(0), -1);
}

TEST_F(LeaderboardManagerTest, StoredScoresOfTheWrongKindReadAsZeroAndTheFirstOfAnIdWins) {
    // Has to come before start(), whose init reads the records.
    ASSERT_TRUE(save.put(
        DataCenter::SECTION_LEADERBOARD,
        R"({"leaderBoardRecords":[{"id":0,"value":"9000"},{"id":0,"value":7000},{"id":1,"value":5}],)"
        R"("endMark":0})"));
    start();
    // The first record of id 0 holds a string, which counts as 0; the valid 7000 after it is not
    // used instead.
    EXPECT_EQ(board().getSelfScore(0), 0);
    EXPECT_EQ(board().getSelfScore(1), 5);
    EXPECT_EQ(board().getSelfScore(2), 0);
}

}  // namespace
