/*
 * Checks which rewards LottoManager::lotto draws from a one-prize pool, an independent pool and an
 * unknown one. lrand48 repeats its sequence after the same srand48 seed, so the pool tests seed,
 * work out the rolls, seed again and let lotto draw the same ones. This holds only while lotto
 * takes its rolls in the number and order the test assumes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "data/ResourceManager.h"
#include "progress/LottoManager.h"

namespace {

using zol::Reward;

class LottoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1: one prize with cumulative 10, 40, 100. 2: independent, chances 100 and 1, money 10 and 11.
        tables.loadConfigData("lotto.json", R"([
            {"id":1,"type":1,"itemId0":2100,"itemNum0":1,"itemChance0":10,"itemId1":2101,"itemNum1":2,
             "itemChance1":30,"itemId2":2110,"itemNum2":3,"itemChance2":60},
            {"id":2,"type":0,"itemId0":2200,"itemNum0":1,"itemChance0":100,"itemId1":2210,"itemNum1":1,
             "itemChance1":1,"itemId2":2000,"itemNum2":10,"itemChance2":100,"itemId3":2000,"itemNum3":11,
             "itemChance3":100}])");
        tables.loadLottoData();
    }

    // The rolls lrand48 will give after srand48(seed), taken in the test's own way.
    static std::vector<int> rolls(long seed, int count, int modulo) {
        // Leaves the generator advanced by count rolls, so the caller must seed again before
        // calling lotto.
        srand48(seed);
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(int(lrand48() % modulo));
        return out;
    }

    zol::ResourceManager tables;
};

TEST_F(LottoManagerTest, OnePrizePoolGivesTheFirstItemWhoseCumulativePercentExceedsTheRoll) {
    std::set<int> seenRolls;
    std::vector<Reward> out;
    for (long seed = 0; seed < 3000; ++seed) {
        const int roll = rolls(seed, 1, 100)[0];
        seenRolls.insert(roll);
        // Rolls 0 to 9 give the first item, 10 to 39 the second and 40 to 99 the third.
        const Reward expected = roll < 10 ? Reward{2100, 1} : roll < 40 ? Reward{2101, 2} : Reward{2110, 3};
        srand48(seed);
        zol::LottoManager::lotto(1, out, tables);
        ASSERT_EQ(out, std::vector<Reward>{expected}) << "roll " << roll;
    }
    // Proves that the seeds reached both sides of each limit, where an off-by-one would show.
    for (int boundary : {9, 10, 39, 40, 99}) EXPECT_TRUE(seenRolls.count(boundary)) << boundary;
}

TEST_F(LottoManagerTest, IndependentPoolRollsEachItemAndJittersLargeMoney) {
    std::vector<Reward> out;
    bool sawChanceHundredMissed = false;
    std::set<int> jittered;
    for (long seed = 0; seed < 3000; ++seed) {
        // One roll per item, and one more for each money prize above 10 that is given.
        srand48(seed);
        std::vector<Reward> expected;
        const int potion = int(lrand48() % 100);
        // An item is given when roll + 1 is below its chance, so even a chance of 100 misses on
        // roll 99.
        if (potion + 1 < 100) expected.push_back({2200, 1});
        sawChanceHundredMissed |= potion == 99;
        // The roll is still taken, or all later ones would be out of step.
        lrand48();  // chance 1: never given
        if (int(lrand48() % 100) + 1 < 100) expected.push_back({2000, 10});
        // The second roll is taken only if the prize is given. It spans 0 to 10, so the amount
        // runs from 16 down to 6.
        if (int(lrand48() % 100) + 1 < 100) expected.push_back({2000, 11 + 5 - int(lrand48() % 11)});

        srand48(seed);
        zol::LottoManager::lotto(2, out, tables);
        ASSERT_EQ(out, expected) << "seed " << seed;
        for (const Reward& reward : out) {
            if (reward.itemId == 2000 && reward.count != 10) jittered.insert(reward.count);
        }
    }
    EXPECT_TRUE(sawChanceHundredMissed);
    EXPECT_EQ(*jittered.begin(), 6);
    EXPECT_EQ(*jittered.rbegin(), 16);
}

TEST_F(LottoManagerTest, UnknownPoolGivesNothingAndClearsTheOutput) {
    // Filled beforehand to show that lotto empties the vector even when it finds no pool.
    std::vector<Reward> out{{2000, 5}};
    zol::LottoManager::lotto(99, out, tables);
    EXPECT_TRUE(out.empty());
}

}  // namespace
