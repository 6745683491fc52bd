// Grading a battle against the level's four thresholds.
#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace zol {
namespace {

struct GradeCase {
    BattleStatistics stats;
    int grade;
};

class GradeTest : public ::testing::TestWithParam<GradeCase> {
protected:
    // Misses: more than 1 death, more than 120 s, a combo under 30, under 50 % hp.
    test::LevelTables tables{
        R"([{"id":1,"gradeDieNum":1,"gradePassTime":120,"gradeComboNum":30,"gradeHpPct":50}])"};
};

TEST_P(GradeTest, CountsTheMissedThresholds) {
    auto level = tables.make(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->calcGrade(GetParam().stats), GetParam().grade);
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, GradeTest,
    ::testing::Values(GradeCase{{0, 30.f, 45, 100}, 0},     // no death, fast, long combo, healthy
                      GradeCase{{1, 120.f, 30, 50}, 0},     // every threshold met exactly is no miss
                      GradeCase{{2, 30.f, 45, 100}, 1},     // one death too many
                      GradeCase{{0, 120.01f, 45, 100}, 1},  // a hundredth over the time, compared as floats
                      GradeCase{{0, 30.f, 29, 100}, 1}, GradeCase{{0, 30.f, 45, 49}, 1},
                      GradeCase{{2, 121.f, 45, 100}, 2}, GradeCase{{2, 121.f, 10, 100}, 3},
                      GradeCase{{5, 600.f, 0, 0}, 3}));  // every criterion missed is still 3

TEST(GradeZeroThresholdTest, ARecordWithoutThresholdsGradesByDeathsAndTime) {
    test::LevelTables tables(R"([{"id":2}])");
    auto level = tables.make(2);
    EXPECT_EQ(level->calcGrade({0, 0.f, 0, 0}), 0);
    EXPECT_EQ(level->calcGrade({1, 0.5f, 0, 0}), 2);
}

}  // namespace
}  // namespace zol
