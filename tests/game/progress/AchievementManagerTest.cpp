/*
 * Feeds game events to the process-wide AchievementManager and checks the counters, stages and
 * pop-ups that come of them. A small table built in memory replaces the game's own, and a
 * temporary save store holds the records, so a test can plant stored values first and then call
 * start(), which opens the store and initialises the manager from both. Events then raise a
 * record's value, a stage is reached when the value meets its target, and the pop-up goes into the
 * ActionCaster queue. That queue outlives a test, so only what was added since the last look is
 * compared.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "app/ActionCaster.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"
#include "progress/DataCenter.h"
#include "progress/StoredRecords.h"

namespace {

using zol::Achievement;
using zol::AchievementManager;
using zol::DataCenter;

// Every hooked achievement with the stage targets 10, 50 and 100, and one more with 1, 2, 3.
std::string achievementTable() {
    std::string text = "[";
    // Ids 8, 9, 10 and 12 are not in the table, so looking one of them up must give null.
    for (int id : {1, 2, 3, 4, 5, 6, 7, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
        text += "{\"id\":" + std::to_string(id) +
                ",\"type\":1,\"name\":\"a\",\"level1\":10,\"level2\":50,\"level3\":100},";
    }
    // The loop leaves a comma after its last entry, which joins these two on. The second repeats
    // id 1 with other targets, to show that the first entry stays.
    return text +
           R"({"id":30,"level1":1,"level2":2,"level3":3},{"id":1,"level1":99,"level2":98,"level3":97}])";
}

class AchievementManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tables.loadConfigData("achievement.json", achievementTable());
        tables.loadAchievementData();
    }
    void TearDown() override { test_support::forgetProgressTables(); }

    // Not part of SetUp(), because tests that need stored values must put them into the save
    // before the manager reads it.
    AchievementManager& start() {
        EXPECT_TRUE(save.open());
        manager().init(tables);
        return manager();
    }
    static AchievementManager& manager() { return AchievementManager::instance(); }
    // The id must be in the table, as the record is used without a null check. The same holds for
    // stage().
    static int value(int id) { return manager().getAchievement(id)->value; }
    static int stage(int id) { return manager().getAchievement(id)->stage; }
    // Pop-ups queued since the last call.
    std::deque<int> popups() {
        const auto& queue = zol::ActionCaster::instance().pendingAchievements();
        // Skips what earlier calls or earlier tests queued: with 4 seen and 6 queued, the last 2
        // are returned.
        std::deque<int> fresh(queue.begin() + long(_seen), queue.end());
        _seen = queue.size();
        return fresh;
    }

    zol::ResourceManager tables;
    test_support::TempSaveStore save;

private:
    // Starts at the present length of the queue, so pop-ups left by earlier tests are not taken
    // for this one's.
    size_t _seen = zol::ActionCaster::instance().pendingAchievements().size();
};

TEST_F(AchievementManagerTest, RecordsAreKeyedByIdTheFirstWinning) {
    start();
    ASSERT_NE(manager().getAchievement(1), nullptr);
    EXPECT_EQ(manager().getAchievement(1)->level1, 10);
    EXPECT_EQ(manager().getAchievement(1)->stageCount, 3);
    EXPECT_EQ(manager().getAchievement(1)->nextTarget, 10);
    EXPECT_EQ(manager().getAchievement(8), nullptr);
}

TEST_F(AchievementManagerTest, OneKillAtNineReachesTheFirstStageWithOnePopup) {
    ASSERT_TRUE(save.put(DataCenter::SECTION_ACHIEVE,
                         R"({"achieveRecords":[{"id":1,"value":9,"param":0}],"endMark":0})"));
    start();
    EXPECT_EQ(stage(1), 0);
    manager().onMobDie(90101);  // family 901: only the kill count
    EXPECT_EQ(value(1), 10);
    EXPECT_EQ(stage(1), 1);
    EXPECT_EQ(popups(), std::deque<int>{1});
    EXPECT_EQ(value(2), 0);
    EXPECT_EQ(manager().getAchievement(1)->nextTarget, 10);  // moves on only when loaded
}

TEST_F(AchievementManagerTest, AMaximumPassingEveryStageGivesOnePopupAndAMaximumOfOneCountsUp) {
    start();
    // Passes 10, 50 and 100 in one step, so the stage jumps from 0 to 3 with a single pop-up.
    manager().onMaxCombo(150);
    EXPECT_EQ(stage(21), 3);
    EXPECT_EQ(value(21), 150);
    EXPECT_EQ(popups(), std::deque<int>{21});
    manager().onMaxCombo(120);  // smaller: no change
    EXPECT_EQ(value(21), 150);
    manager().onMaxCombo(1);  // exactly 1 counts as one more
    EXPECT_EQ(value(21), 151);
    EXPECT_TRUE(popups().empty());

    // Each stage gives its own pop-up when passed one at a time.
    for (int i = 0; i < 3; ++i) manager().update(30, 1);
    EXPECT_EQ(stage(30), 3);
    EXPECT_EQ(popups(), (std::deque<int>{30, 30, 30}));
}

TEST_F(AchievementManagerTest, KillsCountByFamily) {
    start();
    const struct {
        int mob;
        int achievement;
    } cases[] = {{10101, 2}, {10250, 2}, {11301, 3}, {11402, 3},
                 {11001, 4}, {11100, 4}, {10701, 5}, {10899, 5}};
    for (const auto& c : cases) {
        // Each family pair shares a counter, so the check is on the increase and not on a fixed
        // value.
        const int before = value(c.achievement);
        manager().onMobDie(c.mob);
        EXPECT_EQ(value(c.achievement), before + 1) << c.mob;
    }
    // All eight kills also count towards achievement 1, whatever their family.
    EXPECT_EQ(value(1), 8);
    manager().onMobDie(10301);
    EXPECT_EQ(value(1), 9);
    for (int id : {2, 3, 4, 5}) EXPECT_EQ(value(id), 2) << id;
}

TEST_F(AchievementManagerTest, AWonLevelCountsGradeSkillsAndTheHerosHealth) {
    start();
    const struct {
        bool bestGrade;
        int skills, hp, maxHp;
        int best, noSkill, nearFull, lowHp;  // counts added
    } cases[] = {
        {true, 0, 100, 100, 1, 1, 1, 0}, {false, 2, 95, 100, 0, 0, 1, 0}, {false, 1, 94, 100, 0, 0, 0, 0},
        {true, 3, 10, 100, 1, 0, 0, 1},  {false, 0, 11, 100, 0, 1, 0, 0}, {false, 1, 3, 8, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << "/" << c.maxHp);
        // The counters run on through all the cases, so each case is measured against the values
        // just before it.
        const int best = value(6), noSkill = value(16), nearFull = value(7), lowHp = value(20);
        // Starts the skill count afresh. Without it the skills cast in earlier cases would keep
        // the fifth one, which casts none, from counting.
        manager().onLevelStart();
        for (int i = 0; i < c.skills; ++i) manager().onCastSkill();
        // Near full means at most 5 points missing, not a share: 95 of 100 and 3 of 8 count, 94 of
        // 100 does not. Low health is a share: 10 of 100 counts, while 11 of 100 and 3 of 8 do
        // not.
        manager().onLevelAccomplish(c.bestGrade, c.hp, c.maxHp);
        EXPECT_EQ(value(6) - best, c.best);
        EXPECT_EQ(value(16) - noSkill, c.noSkill);
        EXPECT_EQ(value(7) - nearFull, c.nearFull);
        EXPECT_EQ(value(20) - lowHp, c.lowHp);
    }
}

TEST_F(AchievementManagerTest, PickupsAndOtherHooksCountTheirOwnAchievement) {
    start();
    manager().onPickItem(2000);
    manager().onPickItem(2200);
    manager().onPickItem(2210);
    // This item adds to none of the three counters, which stay at 1 each from the three pickups
    // above.
    manager().onPickItem(2101);
    EXPECT_EQ(value(13), 1);
    EXPECT_EQ(value(17), 1);
    EXPECT_EQ(value(18), 1);
    manager().onJoinPK();
    manager().onAttackMiss();
    // The argument itself goes into the counter, so one call brings it to 7, not to 1.
    manager().onUpgradeUWeapon(7);
    EXPECT_EQ(value(14), 1);
    EXPECT_EQ(value(15), 1);
    EXPECT_EQ(value(11), 7);
    for (int id : {1, 2, 3, 4, 5, 6, 7, 16, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(value(id), 0) << id;
}

TEST_F(AchievementManagerTest, HitsOnProvokersCountByFamilyAndKeepTheLargestDamage) {
    start();
    manager().onMobHurt(11301, 40, true);
    manager().onMobHurt(10201, 30, true);
    // Belongs to neither family counter but has the largest damage so far, so only achievement 24
    // changes. The later hit of 20 leaves that maximum alone.
    manager().onMobHurt(10901, 70, true);
    EXPECT_EQ(value(23), 1);
    EXPECT_EQ(value(22), 1);
    EXPECT_EQ(value(24), 70);
    manager().onMobHurt(11401, 20, true);
    EXPECT_EQ(value(23), 2);
    EXPECT_EQ(value(24), 70);
}

TEST_F(AchievementManagerTest, AirJugglesCountAtMostOncePerFourSeconds) {
    start();
    const struct {
        int count, now, total;
    } steps[] = {{12, 1000, 1}, {12, 1003, 1}, {9, 1004, 1}, {10, 1004, 2}, {15, 1007, 2},
                 {10, 1008, 3}, {10, 500, 4},  {10, 502, 4}};  // the clock set back starts afresh
    for (const auto& s : steps) {
        // A juggle needs a count of at least 10 and 4 seconds since the last one counted. After
        // 1000, the 12 at 1003 is too early and the 9 at 1004 too small, but the 10 at 1004
        // counts. The next can then come at 1008.
        manager().onMobInAir(s.count, s.now);
        EXPECT_EQ(value(19), s.total) << s.now;
    }
}

TEST_F(AchievementManagerTest, CountersAreStoredAndRestoredWithTheirStages) {
    start();
    // 55 passes the targets 10 and 50 but not 100, hence stage 2.
    for (int i = 0; i < 55; ++i) manager().onAttackMiss();
    EXPECT_EQ(stage(15), 2);
    const auto stored = zol::readStoredRecords(DataCenter::SECTION_ACHIEVE, "achieveRecords");
    ASSERT_EQ(stored.count(15), 1u);
    EXPECT_EQ(stored.at(15).value, 55);
    EXPECT_EQ(stored.at(15).param, 0);
    EXPECT_TRUE(DataCenter::instance().isDirty(DataCenter::SECTION_ACHIEVE));

    // The next start reads the counter into fresh records.
    ASSERT_TRUE(save.reopen());
    // New records without any progress, so the values checked below can only have come from the
    // save.
    zol::ResourceManager fresh;
    fresh.loadConfigData("achievement.json", achievementTable());
    fresh.loadAchievementData();
    manager().init(fresh);
    EXPECT_EQ(value(15), 55);
    EXPECT_EQ(stage(15), 2);
    EXPECT_EQ(manager().getAchievement(15)->nextTarget, 100);
}

TEST_F(AchievementManagerTest, LoadingSetsStageAndNextTargetFromTheValue) {
    // Mixes good entries with odd ones: a value that is text loads as 0, the first of two entries
    // for id 18 stays, and an unknown id, an entry without an id and a bare string are passed over
    // without stopping the rest.
    ASSERT_TRUE(save.put(DataCenter::SECTION_ACHIEVE, R"({"achieveRecords":[
        {"id":13,"value":9},{"id":14,"value":10},{"id":15,"value":50},{"id":16,"value":100},{"id":17,"value":"x"},
        {"id":18,"value":60},{"id":18,"value":5},{"id":999,"value":5},{"value":3},"junk"],"endMark":0})"));
    start();
    const struct {
        // A value equal to a target has reached it, so 10 gives stage 1 with 50 next. After the
        // last stage the next target stays at 100.
        int id, stage, next, value;
    } cases[] = {{13, 0, 10, 9},    {14, 1, 50, 10}, {15, 2, 100, 50},
                 {16, 3, 100, 100}, {17, 0, 10, 0},  {18, 2, 100, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(stage(c.id), c.stage) << c.id;
        EXPECT_EQ(manager().getAchievement(c.id)->nextTarget, c.next) << c.id;
        EXPECT_EQ(value(c.id), c.value) << c.id;
    }
    EXPECT_EQ(manager().getAchievement(999), nullptr);
}

}  // namespace
