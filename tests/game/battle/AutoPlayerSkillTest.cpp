// The autoplayer's skill casts, for a hero built from a hero state on small skill tables: which
// key it presses for the foes around, and none while a skill is short of SP or cooling down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "app/GameContext.h"
#include "battle/ActAreaMap.h"
#include "battle/AutoPlayer.h"
#include "battle/Camp.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/Player.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Scheduler.h"
#include "progress/HeroInfo.h"

namespace zol {
namespace {

class AutoPlayerSkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hero's nodes run on the battle's scheduler, as in a launched game.
        GameContext::gameScheduler = engine::Scheduler::create();
        ResourceManager& tables = ResourceManager::instance();
        // The three chains' first steps with the game's costs (whirlwind 30, qi wave 45, thunder
        // 100 SP) and cooldowns; the first record of an id stays, so they go in before the chains.
        tables.loadConfigData("skill.json", R"([{"id":10100,"conSp":30,"cooldown":4},
            {"id":10200,"conSp":45,"cooldown":6},{"id":10300,"conSp":100,"cooldown":15}])");
        tables.loadHeroSkillData();
        test_support::loadChainTables(tables);
        ASSERT_TRUE(save.open());
        heroState = std::make_unique<HeroInfo>(tables);
        heroState->init();
        scene = std::make_unique<GameScene>(3, test::actAreaMap(0.f, 100.f, 896.f, 200.f), nullptr, 0.f, nullptr, 1);
        hero = new Player(900);
        ASSERT_TRUE(hero->init(heroState.get()));
        hero->setJoystick(nullptr);  // the test reads the keys pressed, the hero does not
        scene->enterHero(hero);
        hero->getPhysics().reset(300.f, 0.f, 300.f);
        hero->setPos({300.f, 0.f, 300.f});
        hero->setFacing(Object::FACING_RIGHT);
        scene->update(0.f);
        hero->maxHp = hero->hp = 1000;
        hero->maxSp = 300;
        hero->sp = 200;
        joystick.getEvents().clear();
    }
    void TearDown() override {
        pilot.releaseAll();
        joystick.getEvents().clear();
        scene.reset();
        test_support::forgetProgressTables();
        engine::AutoreleasePool::instance().clear();
        GameContext::gameScheduler = nullptr;
    }
    void addMob(float x, float z) {
        auto* mob = new test::CombatTestUnit(OBJECT_MOB, nextMobId++, CAMP_MOB);
        scene->enter(mob);
        mob->place(x, 0.f, z);
        scene->update(0.f);
    }
    // The skill keys pressed by one decision.
    std::vector<Joystick::Key> skillKeys() {
        joystick.getEvents().clear();
        pilot.drive(*scene);
        std::vector<Joystick::Key> keys;
        for (const Joystick::Event& e : joystick.getEvents())
            if (e.key >= Joystick::KEY_BUTTON2 && e.key <= Joystick::KEY_BUTTON4) keys.push_back(e.key);
        return keys;
    }

    Joystick& joystick = Joystick::instance();
    AutoPlayer pilot{joystick};
    test_support::TempSaveStore save;
    std::unique_ptr<HeroInfo> heroState;
    std::unique_ptr<GameScene> scene;
    Player* hero = nullptr;
    uint32_t nextMobId = 1;
};

using Keys = std::vector<Joystick::Key>;

TEST_F(AutoPlayerSkillTest, AFoeAheadInLineDrawsTheQiWaveTwoCloseTheWhirlwindThreeTheThunderArt) {
    addMob(600.f, 300.f);  // 300 ahead, in line: out of the whirlwind's sweep
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON3});
    addMob(400.f, 320.f);
    addMob(220.f, 290.f);
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON2});
    addMob(350.f, 280.f);
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON4});
}

TEST_F(AutoPlayerSkillTest, SpKeptForTheThunderArtAndSkillsShortOfSpAreLeftAlone) {
    addMob(600.f, 300.f);
    hero->sp = 140;  // the qi wave's 45 would leave less than the thunder art's 100
    EXPECT_TRUE(skillKeys().empty());
    addMob(400.f, 320.f);
    addMob(220.f, 290.f);
    hero->sp = 29;  // below the whirlwind's 30
    EXPECT_TRUE(skillKeys().empty());
    hero->sp = 30;
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON2});
}

TEST_F(AutoPlayerSkillTest, ALowHeroCastsTheThunderArtForOneFoeButNotWhileItCoolsDown) {
    addMob(380.f, 300.f);
    hero->hp = 300;
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON4});
    hero->skillStart(hero->getChainSkill(Player::CHAIN_SKILL_3), Player::CHAIN_SKILL_3);
    ASSERT_TRUE(hero->isSkillCooling(hero->getChainSkill(Player::CHAIN_SKILL_3)));
    hero->sp = 200;
    const Keys keys = skillKeys();
    EXPECT_TRUE(std::find(keys.begin(), keys.end(), Joystick::KEY_BUTTON4) == keys.end());
}

TEST_F(AutoPlayerSkillTest, OneFoeGetsTheSpAboveTheThunderArtsShareOrAFullBar) {
    addMob(380.f, 300.f);  // one foe within the sweep, in line ahead
    hero->sp = 120;        // a whirlwind or a qi wave would cut into the thunder art's 100
    EXPECT_TRUE(skillKeys().empty());
    hero->sp = 130;
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON2});
    hero->maxSp = hero->sp = 120;  // full: the refill would be wasted
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON2});
}

TEST_F(AutoPlayerSkillTest, AHeroHeldInHitsBreaksOutWithTheThunderArtOnlyOnAFullBar) {
    addMob(650.f, 420.f);  // a knife thrower far off, out of line
    hero->setBattleState(BATTLE_HURT);
    hero->setFlag(Unit::ACT_BUSY);
    hero->sp = 150;
    EXPECT_TRUE(skillKeys().empty());
    hero->sp = hero->maxSp;
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON4});
}

TEST_F(AutoPlayerSkillTest, ManyFoesOnTheScreenDrawTheThunderArtWhereverTheyStand) {
    for (float x : {550.f, 600.f, 650.f, 100.f}) addMob(x, 450.f);
    EXPECT_EQ(skillKeys(), Keys{Joystick::KEY_BUTTON4});
}

}  // namespace
}  // namespace zol
