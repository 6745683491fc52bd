/*
 * Checks a single countdown and the manager that keeps countdowns by id. start sets the length and
 * state 0, update takes elapsed time off remaining while progress climbs to 1, and state is 1 only
 * for the update in which the time runs out, then 2 for ready. The manager creates an entry when
 * an unknown id is started or reset, and passes updates on to its entries.
 */
#include "app/Cooldown.h"

#include <gtest/gtest.h>

#include <vector>

namespace zol {
namespace {

TEST(CooldownTest, ReportsFinishedForExactlyOneUpdate) {
    Cooldown cd;
    cd.start(10100, 1000);
    EXPECT_EQ(cd.id, 10100);
    EXPECT_EQ(cd.state, 0);
    EXPECT_EQ(cd.total, 1000);
    cd.update(400);
    EXPECT_FLOAT_EQ(cd.progress, 0.4f);
    EXPECT_EQ(cd.remaining, 600);
    EXPECT_EQ(cd.state, 0);
    cd.update(600);
    EXPECT_EQ(cd.state, 1);
    EXPECT_FLOAT_EQ(cd.progress, 1.f);
    EXPECT_EQ(cd.remaining, 0);
    cd.update(16);
    EXPECT_EQ(cd.state, 2);
    cd.update(16);
    EXPECT_EQ(cd.state, 2);
}

TEST(CooldownTest, ResetMakesReadyAtOnceAndZeroLengthFinishesNextUpdate) {
    Cooldown cd;
    cd.start(1, 5000);
    cd.reset();
    EXPECT_EQ(cd.state, 2);
    EXPECT_FLOAT_EQ(cd.progress, 1.f);
    EXPECT_EQ(cd.remaining, 0);

    cd.start(1, 0);
    // Even an update of 0 finishes a zero-length cooldown, so state 1 is still seen once before
    // ready.
    cd.update(0);
    EXPECT_EQ(cd.state, 1);

    cd.start(1, 100);
    cd.update(-50);  // a clock step backwards does not add time
    EXPECT_EQ(cd.remaining, 100);
    EXPECT_FLOAT_EQ(cd.progress, 0.f);
}

TEST(CooldownTest, ManagerCreatesEntriesAndUpdatesAll) {
    CooldownManager m;
    EXPECT_EQ(m.getCooldown(3), nullptr);
    m.start(3, 100);
    m.start(1, 300);
    m.reset(7);
    ASSERT_NE(m.getCooldown(7), nullptr);
    EXPECT_EQ(m.getCooldown(7)->id, 7);
    EXPECT_EQ(m.getCooldown(7)->state, 2);

    // Id 3 ran for 100 and has just finished, while id 1 has 300 - 100 = 200 left.
    m.update(100);
    EXPECT_EQ(m.getCooldown(3)->state, 1);
    EXPECT_EQ(m.getCooldown(1)->remaining, 200);

    m.start(3, 50);  // restarting an existing entry
    EXPECT_EQ(m.getCooldown(3)->state, 0);
    m.resetAll();
    for (int id : {1, 3, 7}) EXPECT_EQ(m.getCooldown(id)->state, 2) << id;
}

}  // namespace
}  // namespace zol
