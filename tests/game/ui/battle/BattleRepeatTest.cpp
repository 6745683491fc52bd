// Two battles of the same level, seed and inputs in one process play out the same: nothing a battle
// owns carries over from the one before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "BattleStage.h"
#include "app/EventUI.h"
#include "app/GameContext.h"
#include "app/UIObserver.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "battle/Projectile.h"
#include "battle/Unit.h"
#include "battle/UnitSprite.h"
#include "data/ResourceManager.h"
#include "progress/HeroInfo.h"
#include "engine/Scene.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/Joystick.h"

namespace zol {
namespace {

class BattleRepeatTest : public test::BattleStageTest {
protected:
    // The battle from its start, the hero walking back and forth and attacking; what the world
    // holds after `count` frames, as text.
    std::string play(int levelId, long seed, int count) {
        // The same hero for both: one fresh from the tables who has won level 1 (experience earned
        // in a battle is the player's to keep). The launched hero comes back in TearDown.
        if (!savedHero) savedHero = std::move(GameContext::heroInfo);
        GameContext::heroInfo = std::make_unique<HeroInfo>(ResourceManager::instance());
        srand48(seed);
        BattleScene* scene = enterBattle(levelId, 1);
        if (!scene) return {};
        UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_BATTLE_START);
        GameScene* world = scene->getGameScene();
        Joystick& pad = Joystick::instance();
        for (int i = 0; i < count; ++i) {
            pad.right = (i / 90) % 3 != 2;
            pad.left = !pad.right;
            if (i % 12 == 0) pad.pressButton(Joystick::KEY_BUTTON1);
            if (i % 12 == 6) pad.releaseButton(Joystick::KEY_BUTTON1);
            // The lines of a cut scene are skipped, as a player taps through them.
            if (LevelManager::instance().isCutsceneNow()) LevelManager::instance().skipCutScene();
            frames(1);
        }
        std::ostringstream out;
        out << "time " << world->getStatistics().passTime
            << " projectiles " << world->getProjectiles().size() << " pickups " << world->getPickups().size()
            << " props " << world->getReactors().size() << " kills " << world->getKillCount() << '\n';
        for (const Unit* unit : world->getUnits())
            out << unit->getId() << ' ' << unit->getDataId() << ' ' << unit->getX() << ' ' << unit->getY() << ' '
                << unit->getZ() << ' ' << unit->hp << ' '
                << (unit->getSprite() ? unit->getSprite()->getStateAnim() : std::string("-")) << '\n';
        out << "next draw " << lrand48();
        director()->replaceScene(engine::Scene::create());
        frames(2);
        test::resetJoystick();
        return out.str();
    }
};

// Forty seconds of level 1: mobs come, are hit (their hit animation follows the striker's strike
// number) and die.
TEST_F(BattleRepeatTest, TheSameSeedAndInputsPlayTheSameBattleTwiceInOneProcess) {
    const std::string first = play(1, 5, 2400);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.find('\n'), first.rfind('\n')) << "mobs in the world:\n" << first;
    EXPECT_EQ(first.find(" kills 0\n"), std::string::npos) << "the hero fought:\n" << first;
    EXPECT_EQ(play(1, 5, 2400), first);
}

}  // namespace
}  // namespace zol
