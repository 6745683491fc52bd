#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "app/UpgradePolicy.h"
#include "data/ResourceManager.h"
#include "progress/HeroInfo.h"

namespace {

using zol::HeroInfo;
using zol::UpgradeChoice;
using zol::UpgradePolicy;

// The upgrade menu reads the process-wide tables, so the policy does too. In these chains step s
// costs 100 s money and s of each of its two materials (costumes start at step 1).
class UpgradePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::loadChainTables(zol::ResourceManager::instance());
        ASSERT_TRUE(save.open());
        hero = std::make_unique<HeroInfo>(zol::ResourceManager::instance());
        hero->init();
    }
    void TearDown() override { test_support::forgetProgressTables(); }

    void give(int money, int iron1, int iron2, int soul1, int soul2) {
        hero->addMoney(money);
        hero->addIron1(iron1);
        hero->addIron2(iron2);
        hero->addSoul1(soul1);
        hero->addSoul2(soul2);
    }

    test_support::TempSaveStore save;
    std::unique_ptr<HeroInfo> hero;
};

TEST_F(UpgradePolicyTest, TheCheapestAffordableStepOfAChainInUseWins) {
    struct Case {
        int money, iron1, iron2, soul1, soul2;
        std::optional<UpgradeChoice> expected;
    } cases[] = {
        // Weapon and skill steps 1 both cost 100: the weapon breaks the tie.
        {1000, 9, 9, 9, 9, UpgradeChoice{HeroInfo::KIND_WEAPON, 0, 8000000, 100}},
        // Without iron the sword waits; the first skill's step is next.
        {1000, 0, 0, 9, 9, UpgradeChoice{HeroInfo::KIND_SKILL, 0, 10100, 100}},
        // Only the costume's materials: its step 2 costs 200.
        {1000, 0, 9, 0, 9, UpgradeChoice{HeroInfo::KIND_FASHION, 0, 92001, 200}},
        // Money short of every step, or no materials at all: nothing.
        {99, 9, 9, 9, 9, std::nullopt},
        {1000, 0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        hero->addMoney(-hero->getMoney());
        hero->addIron1(-hero->getIron1());
        hero->addIron2(-hero->getIron2());
        hero->addSoul1(-hero->getSoul1());
        hero->addSoul2(-hero->getSoul2());
        give(c.money, c.iron1, c.iron2, c.soul1, c.soul2);
        const std::string what = std::to_string(c.money) + " " + std::to_string(c.iron1) + " " +
                                 std::to_string(c.iron2) + " " + std::to_string(c.soul1) + " " +
                                 std::to_string(c.soul2);
        EXPECT_EQ(UpgradePolicy::next(*hero), c.expected) << what;
    }
}

TEST_F(UpgradePolicyTest, StepsBoughtMoveThePriceSoTheChainsStayLevel) {
    give(100000, 500, 500, 500, 500);
    hero->upgradeWeapon(8000000);  // the sword at step 1: its next costs 200
    const auto next = UpgradePolicy::next(*hero);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->kind, HeroInfo::KIND_SKILL);
    EXPECT_EQ(next->currentId, 10100);
    // Buying every choice in turn: the three skills' first steps at 100, then the sword's 200;
    // then of the steps at 200 the costume's goes before the skills' second ones.
    for (int bought = 0; bought < 4; ++bought) {
        const auto choice = UpgradePolicy::next(*hero);
        ASSERT_TRUE(choice);
        EXPECT_LE(choice->money, 200);
        if (choice->kind == HeroInfo::KIND_SKILL) hero->upgradeSkill(choice->currentId);
        if (choice->kind == HeroInfo::KIND_WEAPON) hero->upgradeWeapon(choice->currentId);
        if (choice->kind == HeroInfo::KIND_FASHION) hero->upgradeFashion(choice->currentId);
    }
    const auto costume = UpgradePolicy::next(*hero);
    ASSERT_TRUE(costume);
    EXPECT_EQ(costume->kind, HeroInfo::KIND_FASHION);
    EXPECT_EQ(costume->money, 200);
}

TEST_F(UpgradePolicyTest, OnlyTheWeaponInHandAndTheCostumeWornAreBoughtAndNotPastTheirLastStep) {
    give(100000, 500, 500, 0, 500);
    ASSERT_TRUE(hero->swapWeapon(8000100));
    ASSERT_TRUE(hero->swapFashion(90001));
    auto choice = UpgradePolicy::next(*hero);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->kind, HeroInfo::KIND_WEAPON);
    EXPECT_EQ(choice->index, 1);  // the broadsword's icon
    EXPECT_TRUE(UpgradePolicy::isUseful(*hero, HeroInfo::KIND_FASHION, 90001));
    EXPECT_FALSE(UpgradePolicy::isUseful(*hero, HeroInfo::KIND_FASHION, 92001));
    EXPECT_FALSE(UpgradePolicy::isUseful(*hero, HeroInfo::KIND_WEAPON, 8000000));
    // The broadsword to its last step (19): then only the iron armour is left to buy.
    for (int id = 8000100; id < 8000119; ++id) hero->upgradeWeapon(id);
    ASSERT_EQ(hero->getCurWeaponIdInChain(8000100), 8000119);
    choice = UpgradePolicy::next(*hero);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->kind, HeroInfo::KIND_FASHION);
    EXPECT_EQ(choice->index, 2);  // the iron armour's icon
    EXPECT_EQ(choice->currentId, 90001);
}

}  // namespace
