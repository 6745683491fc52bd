/*
 * Checks the Markdown table that records a campaign battle by battle. formatRow turns one row into
 * text, add appends a row and rewrites the file, and setSpending changes the last row and rewrites
 * the file too. wonLevel supplies the same fixed row wherever one is needed, so the expected file
 * is the header followed by the formatted rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LogCapture.h"
#include "TempDir.h"
#include "app/CampaignTable.h"

namespace {

using zol::BattleReport;
using zol::CampaignTable;

CampaignTable::Row wonLevel(int level) {
    CampaignTable::Row row;
    row.report.level = level;
    row.report.result = BattleReport::Result::VICTORY;
    row.report.grade = 1;
    row.report.battleTime = 95.25f;
    row.report.heroHp = 300;
    row.report.heroMaxHp = 480;
    row.heroLevel = 3;
    row.moneyBefore = 120;
    row.moneyWon = 600;
    row.moneyAfter = 600;
    row.report.frameP50Ms = 16.25;
    row.report.frameP99Ms = 21.5;
    row.report.frameMaxMs = 40.0;
    return row;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CampaignTableTest, ARowShowsTheBattleTheHeroAndTheSpending) {
    CampaignTable::Row row = wonLevel(2);
    // 95.25 is exact in binary, and formatting to one decimal rounds the tie to the even digit,
    // which gives 95.2. An empty upgrade list prints as a dash.
    EXPECT_EQ(CampaignTable::formatRow(row),
              "| 2 | 1 | victory | 1 | 95.2 | 3 | 300/480 | 120 | 600 | 0 | - | 600 | 16.25 | 21.50 | 40.00 |\n");
    row.attempt = 2;
    row.report.result = BattleReport::Result::TIME_OUT;
    row.upgrades = {"weapon 8000001", "skill 10101"};
    row.moneySpent = 550;
    row.moneyAfter = 50;
    // The 0 before the upgrades is not the spending, which is 550 here. It fits the gift: 50 left
    // + 550 spent - 600 won = 0.
    EXPECT_EQ(CampaignTable::formatRow(row),
              "| 2 | 2 | time-out | 1 | 95.2 | 3 | 300/480 | 120 | 600 | 0 | weapon 8000001, skill 10101 | 50 | 16.25 | "
              "21.50 | 40.00 |\n");
    // A daily gift of 500 claimed before the same spending.
    row.moneyAfter = 550;
    // 550 left + 550 spent - 600 in moneyWon = 500. The 120 in moneyBefore does not enter the sum.
    EXPECT_EQ(row.giftMoney(), 500);
}

TEST(CampaignTableTest, TheFileHoldsEveryRowSoFarAndTheSpendingGoesToTheLastRow) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "table.md";
    CampaignTable table(path.string());
    table.setSpending({"ignored"}, 1, 1);  // no row yet: nothing to change
    table.add(wonLevel(1));
    // The table object is still alive here, so the row must have reached the file during add, not
    // at destruction.
    EXPECT_EQ(readAll(path), std::string(CampaignTable::header()) + CampaignTable::formatRow(wonLevel(1)));
    table.add(wonLevel(2));
    table.setSpending({"costume 92002"}, 300, 300);
    CampaignTable::Row spent = wonLevel(2);
    spent.upgrades = {"costume 92002"};
    spent.moneySpent = 300;
    spent.moneyAfter = 300;
    EXPECT_EQ(readAll(path), std::string(CampaignTable::header()) + CampaignTable::formatRow(wonLevel(1)) +
                                 CampaignTable::formatRow(spent));
    EXPECT_EQ(table.rows().size(), 2u);
}

TEST(CampaignTableTest, AFolderThatIsNotThereLosesTheTableWithOneLine) {
    TempDir dir;
    test_support::LogCapture log;
    CampaignTable table((dir.path() / "missing" / "table.md").string());
    // The failed write inside add logs the first line; the explicit write below fails again and
    // logs the second.
    table.add(wonLevel(1));
    EXPECT_EQ(log.count(), 1u) << log.text();
    EXPECT_FALSE(table.write());
    EXPECT_EQ(log.count(), 2u) << log.text();
    EXPECT_NE(log.text().find("missing"), std::string::npos) << log.text();
    // An empty path counts as success, not as a failed write.
    EXPECT_TRUE(CampaignTable(std::string()).write());
}

}  // namespace
