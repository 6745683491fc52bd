/*
 * Checks that a kill in the middle of saving cannot leave the save's sections out of step with
 * each other. A forked child puts one and the same number into five sections before each flush, so
 * a flush stored in part would show as sections that disagree. The pipe tells the parent which
 * number was last confirmed, and the parent then reads the file as a starting game would. All
 * rounds use the same save, so from the second round on the child starts on what a killed process
 * left behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "TempSaveStore.h"
#include "data/JsonRead.h"
#include "progress/DataCenter.h"
#include "progress/StoredRecords.h"

namespace {

using zol::DataCenter;

// One value written into all five sections, then flushed.
bool writeEverySection(int value) {
    // The record's id and grade come from the number, so the list changes as well: 1000007 gives
    // id 7 and grade 3.
    DataCenter& center = DataCenter::instance();
    center.setCache(DataCenter::SECTION_HERO, "money", engine::Value(value));
    center.setLevelRecord(zol::LevelRecord{value % 40, value % 4, value, float(value)});
    center.setAchieve(1, value, 0);
    center.setLeaderBoard(0, value, 0);
    center.setGuide(5, value, 0);
    center.setCache(DataCenter::SECTION_SUIT, "mark", engine::Value(value));
    return center.flush(false);
}

int storedInt(const char* section, const char* key) {
    const rapidjson::Document* doc = DataCenter::instance().getCacheDoc(section);
    // -1 stands for an absent section or member; it cannot be mistaken for a written number, since
    // those start at 0.
    return doc ? zol::json::getInt(*doc, key, -1) : -1;
}

int storedRecord(const char* section, const char* array, int id) {
    const auto records = zol::readStoredRecords(section, array);
    auto it = records.find(id);
    return it == records.end() ? -1 : it->second.value;
}

// A child writes every section and flushes in a loop, reporting each completed flush through a
// pipe; the parent kills it with SIGKILL at a random moment and starts the game on the file.
TEST(DataCenterCrashTest, AKillAtAnyMomentKeepsTheLastFlushWholeInEverySection) {
    test_support::TempSaveStore save;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const int flushesBeforeKill = std::uniform_int_distribution<int>(1, 60)(random);
        const int extraMicroseconds = std::uniform_int_distribution<int>(0, 3000)(random);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Rounds count from starts a million apart, so round 2 begins at 2000000 and a number left
        // by round 1 is recognised as old.
        const int base = round * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // _exit ends the child without running the test framework's exit handlers a second
            // time; the parent sees the status through WIFSIGNALED.
            if (!DataCenter::instance().initDB(save.path())) _exit(3);
            for (int i = base;; ++i) {
                // The number is sent after the flush returns, so a kill between the two leaves a
                // stored flush unreported. That is why last + 1 is accepted below.
                if (writeEverySection(i) && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // While the parent held a write end itself, the draining loop after the kill would never
        // see the end of the pipe.
        close(fds[1]);
        int last = -1;
        int value = 0;
        for (int n = 0; n < flushesBeforeKill && read(fds[0], &value, sizeof value) == sizeof value; ++n)
            last = value;
        usleep(useconds_t(extraMicroseconds));
        // Numbers may still wait in the pipe at the kill, so the rest is read before deciding
        // which flush was last.
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
        ASSERT_GE(last, base);

        ASSERT_TRUE(save.open());
        const int money = storedInt(DataCenter::SECTION_HERO, "money");
        // Everything of the last completed flush is there; a flush under way at the kill is
        // there completely or not at all.
        EXPECT_TRUE(money == last || money == last + 1) << money << " after " << last;
        EXPECT_EQ(storedInt(DataCenter::SECTION_SUIT, "mark"), money);
        EXPECT_EQ(storedRecord(DataCenter::SECTION_ACHIEVE, "achieveRecords", 1), money);
        EXPECT_EQ(storedRecord(DataCenter::SECTION_LEADERBOARD, "leaderBoardRecords", 0), money);
        EXPECT_EQ(storedRecord(DataCenter::SECTION_GUIDE, "guideRecords", 5), money);
        EXPECT_EQ(save.stored("Hero.unreadable.1"), "");
        // Closed before the next fork, so that the child does not inherit an open store.
        DataCenter::instance().close();
    }
}

}  // namespace
