// The autoplayer's decisions, seen only through the virtual controller it drives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ActAreaMap.h"
#include "LevelFixture.h"
#include "battle/AutoPlayer.h"
#include "battle/BattleReport.h"
#include "battle/Camp.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/PickupObj.h"
#include "engine/Director.h"
#include "tmx/TMXMapParser.h"

namespace zol {
namespace {

// One section: act area x 0 to 896, floor y 100 to 300 (depth z 100 to 600).
std::unique_ptr<Map> oneSectionMap() {
    return test::actAreaMap(0.f, 100.f, 896.f, 200.f);
}

class AutoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<GameScene>(3, oneSectionMap(), nullptr, 0.f, nullptr, 1);
        hero = new test::CombatTestUnit(OBJECT_PLAYER, 0, CAMP_HERO);
        scene->enterHero(hero);
        hero->place(300.f, 0.f, 300.f);
        scene->update(0.f);  // into the live list
        clearJoystick();
    }
    void TearDown() override {
        player.releaseAll();
        clearJoystick();
    }
    void clearJoystick() { joystick.getEvents().clear(); }
    test::CombatTestUnit* addMob(float x, float z) {
        auto* mob = new test::CombatTestUnit(OBJECT_MOB, nextMobId++, CAMP_MOB);
        scene->enter(mob);
        mob->place(x, 0.f, z);
        scene->update(0.f);
        return mob;
    }
    bool attacked() {
        for (const Joystick::Event& e : joystick.getEvents())
            if (e.key == Joystick::KEY_BUTTON1) return true;
        return false;
    }

    Joystick& joystick = Joystick::instance();
    AutoPlayer player{joystick};
    std::unique_ptr<GameScene> scene;
    test::CombatTestUnit* hero = nullptr;
    uint32_t nextMobId = 1;
};

TEST_F(AutoPlayerTest, WalksOnAlongTheFloorsMiddleWhenNothingIsLeftToFight) {
    player.drive(*scene);
    EXPECT_TRUE(joystick.right);
    EXPECT_FALSE(joystick.left);
    EXPECT_TRUE(joystick.up);  // the floor's middle depth is 350, the hero stands at 300
    EXPECT_FALSE(attacked());
}

TEST_F(AutoPlayerTest, LinesUpWithTheNearestEnemyClosesInAndStrikesFacingIt) {
    addMob(800.f, 300.f);
    test::CombatTestUnit* near = addMob(500.f, 340.f);
    player.drive(*scene);
    EXPECT_TRUE(joystick.right);
    EXPECT_TRUE(joystick.up);
    EXPECT_FALSE(attacked());

    near->place(380.f, 0.f, 305.f);  // in range and in line
    player.drive(*scene);
    EXPECT_FALSE(joystick.right);
    EXPECT_FALSE(joystick.up);
    EXPECT_TRUE(attacked());

    // Behind the hero: it turns round first and strikes once it faces the enemy.
    clearJoystick();
    near->place(220.f, 0.f, 300.f);
    player.drive(*scene);
    EXPECT_TRUE(joystick.left);
    EXPECT_FALSE(attacked());
    hero->setFacing(Object::FACING_LEFT);
    player.drive(*scene);
    EXPECT_FALSE(joystick.left);
    EXPECT_TRUE(attacked());
}

TEST_F(AutoPlayerTest, WalksOverItemsWhenNoFoeIsCloseAndLeavesOnesItCannotReach) {
    // An item lying behind the hero, iconless (it only has to lie there).
    auto* item = new PickupObj(500);
    item->setPos({200.f, 0.f, 360.f});
    scene->enter(item);
    scene->update(0.f);
    addMob(800.f, 300.f);  // 500 away: far enough
    player.drive(*scene);
    EXPECT_TRUE(joystick.left);
    EXPECT_TRUE(joystick.up);
    EXPECT_FALSE(attacked());

    // A foe close by comes first.
    test::CombatTestUnit* near = addMob(450.f, 300.f);
    player.drive(*scene);
    EXPECT_TRUE(joystick.right);
    EXPECT_FALSE(joystick.left);
    near->setLiveState(LIVE_CORPSE);

    // The hero never gets there (it is held in place here): after a few seconds of walking to
    // it (the first frame above counted) the item is left.
    for (int frame = 1; frame < AutoPlayer::PICKUP_PATIENCE; ++frame) player.drive(*scene);
    EXPECT_TRUE(joystick.left);
    player.drive(*scene);
    EXPECT_FALSE(joystick.left);
    EXPECT_TRUE(joystick.right);  // on toward the foe far off
}

TEST_F(AutoPlayerTest, IgnoresTheDeadAndLetsGoWhenTheHeroFalls) {
    test::CombatTestUnit* mob = addMob(380.f, 300.f);
    mob->setLiveState(LIVE_CORPSE);
    player.drive(*scene);
    EXPECT_TRUE(joystick.right);  // walking on, not striking a corpse
    EXPECT_FALSE(attacked());
    hero->setLiveState(LIVE_CORPSE);
    player.drive(*scene);
    EXPECT_FALSE(joystick.right);
    EXPECT_FALSE(joystick.up);
}

}  // namespace
}  // namespace zol

namespace zol {
namespace {

TEST_F(AutoPlayerTest, TheReportLineTellsHowTheBattleEnded) {
    hero->hp = 640;
    scene->addReward(2000, 120);
    scene->addReward(2101, 2);
    // The frames the host timed since the battle began, as the director holds them.
    engine::FrameTimeStats& frameTimes = engine::Director::getInstance()->getFrameTimeStats();
    frameTimes.reset();
    for (double ms : {4.0, 4.0, 5.5, 12.3456}) frameTimes.record(ms);
    BattleReport report = BattleReport::of(*scene, 3, BattleReport::Result::VICTORY);
    frameTimes.reset();
    report.battleTime = 83.4567f;
    EXPECT_EQ(report.toJson(),
              R"({"level":3,"result":"victory","grade":3,"time":83.457,"kills":0,"mobs":0,"spawns":0,"felledAtEnd":0,"bestCombo":0,"deaths":0,)"
              R"("hp":640,"maxHp":1000,"rewards":{"money":120,"soul1":0,"soul2":2,"iron1":0,"iron2":0},)"
              R"("frameTimes":{"frames":4,"p50Ms":4.0,"p99Ms":12.346,"maxMs":12.346}})");
    EXPECT_STREQ(BattleReport::resultName(BattleReport::Result::TIME_OUT), "time-out");
    EXPECT_STREQ(BattleReport::resultName(BattleReport::Result::FAILURE), "failure");
}

}  // namespace
}  // namespace zol
