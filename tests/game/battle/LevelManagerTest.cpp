// The level manager driving a battle world step by step: the real level 1 from the built tables,
// and small levels for cut scenes, spawn schedules, sections, the end of a battle and bad input.
// What reaches the screen is recorded by a screen that writes each call down.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActAreaMap.h"
#include "LevelFixture.h"
#include "LogCapture.h"
#include "ProgressTables.h"
#include "ScopedAssetRoot.h"
#include "TempSaveStore.h"
#include "app/AssetSearchPaths.h"
#include "app/EventUI.h"
#include "app/UIObserver.h"
#include "battle/BattleScreen.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "battle/Mob.h"
#include "data/LevelRecords.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "progress/GuideManager.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"
#include "tmx/TMXMapParser.h"

namespace zol {
namespace {

constexpr float DT = 0.05f;

// Writes down every call the level manager and the game scene make on the screen.
class RecordingScreen : public BattleScreen {
public:
    std::vector<std::string> calls;

    void showPrelog(const std::string& title, const std::string& text) override {
        calls.push_back("prelog:" + title + "|" + text);
    }
    void showDialog(const CutSceneData& line, bool firstLine) override {
        calls.push_back("dialog:" + std::to_string(line.sceneId) + "." + std::to_string(line.linesId) +
                        (firstLine ? ":first" : ""));
    }
    void clearShadow() override { calls.push_back("clear"); }
    void battleEnd() override { calls.push_back("battleEnd"); }
    void showBattleUI() override { calls.push_back("battleUI"); }
    void enableGo(bool on) override { calls.push_back(on ? "go:on" : "go:off"); }
    void enableBossWarning() override { calls.push_back("bossWarning"); }

    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> dialogs() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("dialog:", 0) == 0) out.push_back(c);
        return out;
    }
};

// A game scene whose mobs are plain test units at the spawn point, in the game scene's own
// entering path (delayed ones wait in its pending spawns).
class SpawningScene : public GameScene {
public:
    struct Spawn {
        int dataId;
        float x, mapY, height, delay;
        int smoke;
        float elapsed;  // the fight clock when it was asked for
    };

    SpawningScene(int levelId, std::unique_ptr<Map> map, BattleScreen* screen, float timeLimit = 0.f)
        : GameScene(levelId, std::move(map), nullptr, timeLimit, screen) {}

    // The stand-in is no Mob, so none is returned; the level manager only turns a returned mob.
    Mob* genMob(int dataId, float x, float mapY, float height, float delay, int smoke) override {
        spawns.push_back(
            {dataId, x, mapY, height, delay, smoke, LevelManager::instance().getBattle().getElapsed()});
        auto* mob = new test::CombatTestUnit(OBJECT_MOB, _nextId++, CAMP_MOB);
        mob->dataId = dataId;
        spawnLater(mob, delay, WorldPos{x, height, 2.f * mapY});
        return nullptr;
    }

    std::vector<int> spawnedIds() const {
        std::vector<int> ids;
        for (const Spawn& s : spawns) ids.push_back(s.dataId);
        return ids;
    }

    std::vector<Spawn> spawns;

private:
    uint32_t _nextId = 1;
};

// Three sections of 896 with one mob spawn point in each (x 500, 1300, 2200) and the hero's at 150.
std::unique_ptr<Map> sectionMap() {
    return test::actAreaMap(0.f, 40.f, 2688.f, 150.f,
                            {{"heroSpawn", 150.f, 110.f}, {"", 500.f, 100.f}, {"", 1300.f, 100.f}, {"", 2200.f, 100.f}});
}

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIObserver::instance().init();
        manager().setTables(nullptr);
    }
    void TearDown() override {
        scene.reset();
        manager().setGameScene(nullptr);
        manager().deleteLevel();
        manager().setTables(nullptr);
        engine::AutoreleasePool::instance().clear();
    }

    static LevelManager& manager() { return LevelManager::instance(); }

    // A running battle on `map` whose level comes from `tables` (null: the game's tables).
    void startBattle(int levelId, std::unique_ptr<Map> map, const ResourceManager* tables,
                     float heroX = 150.f) {
        scene = std::make_unique<SpawningScene>(levelId, std::move(map), &screen);
        manager().setTables(tables);
        manager().setGameScene(scene.get());
        started = manager().startLevel(levelId);
        hero = new test::CombatTestUnit(OBJECT_PLAYER, 0, CAMP_HERO);
        scene->enterHero(hero);
        hero->place(heroX, 0.f, 200.f);
        scene->battleStart();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene->update(DT);
    }
    static void closeLine() {
        UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_DIALOG_CLOSED);
    }
    std::string step() const { return manager().getLevel() ? manager().getLevel()->getCurrentStep() : ""; }
    // Every mob still standing dies and its corpse leaves.
    void killMobs() {
        const std::vector<Unit*> units = scene->getUnits();
        for (Unit* u : units) {
            if (u == hero) continue;
            if (u->isAlive()) u->die();
            scene->removeUnit(u);
        }
    }
    void walkHeroTo(float x) { hero->place(x, 0.f, 200.f); }

    RecordingScreen screen;
    std::unique_ptr<SpawningScene> scene;
    test::CombatTestUnit* hero = nullptr;
    bool started = false;
};

// --- the real level 1 ---

class BuiltLevelsTest : public LevelManagerTest {
protected:
    void SetUp() override {
        LevelManagerTest::SetUp();
        root = test_support::builtAssetDir("data/data.zol");
        if (root.empty()) GTEST_SKIP() << "no built assets in $ZOL_ASSET_DIR";
        ResourceManager& rm = ResourceManager::instance();
        if (!rm.getLevelData(1)) {
            test_support::ScopedAssetRoot assets(root, assetSearchPaths());
            ASSERT_TRUE(rm.loadPreLoadConfig());
            ASSERT_GT(PackageLoader::instance().loadDataPackage(rm), 0);
            ASSERT_TRUE(rm.loadAllTables());
        }
        ASSERT_TRUE(save.open());
        heroInfo = std::make_unique<HeroInfo>(rm);
        heroInfo->init();
        LeaderboardManager::instance().init(rm);
        GuideManager::instance().init(*heroInfo, rm);
    }
    void TearDown() override {
        LevelManagerTest::TearDown();
        test_support::forgetProgressTables();
    }

    std::unique_ptr<Map> mapOne() const {
        // Level 1 and the treasure level both play map 1.
        auto info = tmx::TMXMapParser::parseFile("map/map_1.tmx", tmx::TMXMapParser::directoryReader(root));
        return info ? std::make_unique<Map>(*info) : nullptr;
    }

    // Plays on until the step changes (closing every line, walking into each new section, killing
    // whatever stands); false when it does not change within a minute of battle.
    bool playStep() {
        const std::string from = step();
        for (int i = 0; i < 1200 && step() == from && !screen.count("battleEnd"); ++i) {
            if (manager().getCutScene().isShown()) closeLine();
            if (!manager().getHeroEnteredArea()) walkHeroTo(scene->minCurrentX() + 448.f);
            killMobs();
            scene->update(DT);
        }
        return step() != from || screen.count("battleEnd") > 0;
    }

    std::string root;
    test_support::TempSaveStore save;
    std::unique_ptr<HeroInfo> heroInfo;
};

TEST_F(BuiltLevelsTest, PlaysItsStepsInStoryOrderWithTheirHintsAndEndsTheBattle) {
    startBattle(1, mapOne(), nullptr);
    ASSERT_TRUE(started);
    std::vector<std::string> steps{step()};
    std::vector<int> guides{GuideManager::instance().getCurrentGuide()};
    std::vector<int> warningsSoFar{screen.count("bossWarning")};
    while (!screen.count("battleEnd")) {
        ASSERT_TRUE(playStep()) << "stuck at " << step();
        if (screen.count("battleEnd")) break;
        steps.push_back(step());
        guides.push_back(GuideManager::instance().getCurrentGuide());
        warningsSoFar.push_back(screen.count("bossWarning"));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"cutScene1", "s1-1", "s1-2", "cutScene2", "s2-1", "s2-2",
                                               "s3-1", "s3-2", "cutScene4"}));
    // Hints 1 to 4 start with s1-1, s1-2, s2-2 and s3-1; the boss warning comes once, on leaving s3-1.
    EXPECT_EQ(guides, (std::vector<int>{-1, 1, 2, 2, 2, 3, 4, 4, 4}));
    EXPECT_EQ(warningsSoFar, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(screen.count("battleUI"), 1);
    EXPECT_EQ(screen.count("battleEnd"), 1);
    // The boss of s3-2 is the leader whose fall wins the level, before the closing cut scene.
    EXPECT_EQ(scene->getState(), GameScene::SCENE_COMPLETE);
    EXPECT_EQ(manager().getLevel()->getLevelState(), Level::LEVEL_FINISHED);
    EXPECT_EQ(screen.dialogs(), (std::vector<std::string>{
                                    "dialog:11.1:first", "dialog:11.2", "dialog:11.3", "dialog:12.1:first",
                                    "dialog:12.2", "dialog:14.1:first", "dialog:14.2", "dialog:14.3"}));
    // Every entry of the fights was asked for (2 + 3 + 4 + 3 + 3), and of s3-2 its boss, which
    // came first and whose fall ended the step.
    EXPECT_EQ(scene->spawns.size(), 16u);
    frames(100);
    EXPECT_EQ(screen.count("battleEnd"), 1);
}

TEST_F(BuiltLevelsTest, ShowsTheOpeningLinesOneByOneWhileTheClockStands) {
    startBattle(1, mapOne(), nullptr);
    ASSERT_TRUE(started);
    frames(1);
    EXPECT_TRUE(screen.dialogs().empty());  // the first line waits for the cut scene's first tick
    frames(2);
    ASSERT_EQ(screen.dialogs(), (std::vector<std::string>{"dialog:11.1:first"}));
    frames(40);  // the line waits for the player
    EXPECT_EQ(screen.dialogs().size(), 1u);
    EXPECT_FLOAT_EQ(scene->getStatistics().passTime, 0.f);
    closeLine();
    closeLine();  // a second report with no line on screen skips nothing
    frames(3);
    EXPECT_EQ(screen.dialogs(), (std::vector<std::string>{"dialog:11.1:first", "dialog:11.2"}));
    closeLine();
    frames(3);
    closeLine();
    EXPECT_EQ(step(), "cutScene1");
    EXPECT_EQ(screen.count("clear"), 0);
    frames(3);
    EXPECT_EQ(screen.dialogs().back(), "dialog:11.3");
    EXPECT_EQ(step(), "s1-1");
    EXPECT_EQ(screen.count("clear"), 1);
    EXPECT_EQ(screen.count("battleUI"), 1);
    frames(4);
    EXPECT_GT(scene->getStatistics().passTime, 0.f);  // the fight's clock runs
}

TEST_F(BuiltLevelsTest, SkippingEndsTheCutSceneAndDoesNothingInAFight) {
    startBattle(1, mapOne(), nullptr);
    ASSERT_TRUE(started);
    frames(3);
    manager().skipCutScene();
    EXPECT_EQ(step(), "s1-1");
    EXPECT_EQ(screen.calls.back(), "clear");
    const std::vector<std::string> before = screen.calls;
    manager().skipCutScene();
    EXPECT_EQ(step(), "s1-1");
    EXPECT_EQ(screen.calls, before);
    frames(3);
    EXPECT_EQ(screen.dialogs().size(), 1u);  // the skipped scene shows no further line
}

TEST_F(BuiltLevelsTest, TheTreasureLevelPlaysTheBonusDungeonItBorrows) {
    ASSERT_EQ(ResourceManager::instance().getLevelData(4)->link, 1300);
    startBattle(4, mapOne(), nullptr);
    ASSERT_TRUE(started);
    EXPECT_TRUE(scene->isDungeon());
    ASSERT_TRUE(playStep());  // its cut scene
    EXPECT_EQ(step(), "s1-1");
    EXPECT_EQ(screen.count("battleEnd"), 0);
    frames(60);  // a second's wait, then the first group at 0, 0.4, 0.8 and 1.2 s
    EXPECT_EQ(scene->spawnedIds(), (std::vector<int>{10160, 10360, 10160, 10360}));
}

TEST_F(BuiltLevelsTest, APrelogNamesTheChapterForItsFirstLevel) {
    startBattle(1, mapOne(), nullptr);
    scene->showPrelog();
    EXPECT_EQ(screen.calls.back(), "prelog:" + ResourceManager::instance().getLangData(0) + "|" +
                                       ResourceManager::instance().getLangData(94));
}

// --- small levels ---

class SmallLevelTest : public LevelManagerTest {
protected:
    // Mobs 10 and 20 exist; cut scene 5 has lines 1 to 3, cut scene 6 lines 1 and 3.
    test::LevelTables tables{R"([
        {"id":2,"name":"Times","s1-1":"10,0,0,0.4\n10,0,0,1.9\n"},
        {"id":3,"name":"Sections","s1-1":"10,0,0,0\n","s2-1":"20,1,0,0\n"},
        {"id":4,"name":"Empty field","s1-1":"10,0,0,3\n"},
        {"id":5,"name":"Won by the boss","cutScene1":5,"s1-1":"20,0,1,0\n","cutScene4":6,
         "condType":1,"arg1":20,"arg2":1},
        {"id":6,"name":"Missing pieces","cutScene1":7,"s1-1":"99,0,0,0\n10,9,0,0\n10,0,0,1\n"},
        {"id":7,"name":"Gaps","cutScene1":6},
        {"id":8,"name":"Link","link":404}
    ])",
                             R"([{"id":1100,"name":"Boss den","maxMobNum":3,"group0":"20,2,0,0\n"}])"};

    void SetUp() override {
        LevelManagerTest::SetUp();
        tables.tables.loadConfigData("mob.json", R"([{"id":10},{"id":20}])");
        tables.tables.loadMobData();
        tables.tables.loadConfigData("cutScene.json", R"([
            {"sceneId":5,"linesId":1,"lines":"a"},{"sceneId":5,"linesId":2,"lines":"b"},
            {"sceneId":5,"linesId":3,"lines":"c"},
            {"sceneId":6,"linesId":1,"lines":"x"},{"sceneId":6,"linesId":3,"lines":"z"}])");
        tables.tables.loadCutSceneData();
    }

    void start(int levelId, float heroX = 150.f) {
        startBattle(levelId, sectionMap(), &tables.tables, heroX);
    }
    // A story level opens with "cutScene1" even when it has none; that step ends at its first tick.
    void passOpening() {
        for (int i = 0; i < 5 && step() == LevelData::CUTSCENE1; ++i) scene->update(DT);
        ASSERT_NE(step(), LevelData::CUTSCENE1);
    }
};

TEST_F(SmallLevelTest, AFightSpawnsEachEntryAtItsWholeSecond) {
    start(2);
    ASSERT_TRUE(started);
    EXPECT_EQ(step(), "cutScene1");
    passOpening();
    EXPECT_EQ(step(), "s1-1");
    EXPECT_TRUE(scene->spawns.empty());
    frames(1);
    ASSERT_EQ(scene->spawns.size(), 1u);  // 0.4 counts as 0: at once
    EXPECT_FLOAT_EQ(scene->spawns[0].elapsed, DT);
    frames(25);
    ASSERT_EQ(scene->spawns.size(), 2u);  // 1.9 counts as 1
    EXPECT_GE(scene->spawns[1].elapsed, 1.f);
    EXPECT_LT(scene->spawns[1].elapsed, 1.f + DT);
    // Walking in: at the map point, on the floor, after a puff of smoke.
    EXPECT_FLOAT_EQ(scene->spawns[0].x, 500.f);
    EXPECT_FLOAT_EQ(scene->spawns[0].mapY, 100.f);
    EXPECT_FLOAT_EQ(scene->spawns[0].height, 0.f);
    EXPECT_FLOAT_EQ(scene->spawns[0].delay, LevelManager::SPAWN_SMOKE_DELAY);
    EXPECT_EQ(scene->spawns[0].smoke, 1);
}

TEST_F(SmallLevelTest, AStepWaitsForItsLastMobToComeOutOfItsSmoke) {
    start(4);
    passOpening();
    while (scene->spawns.empty()) scene->update(DT);
    // Every entry is in, but the mob is still on its way: the step is not over.
    for (int i = 0; i < 10; ++i) {
        scene->update(DT);
        EXPECT_EQ(screen.count("battleEnd"), 0);
    }
    EXPECT_EQ(manager().getLevel()->getLevelState(), Level::LEVEL_RUNNING);
    EXPECT_FALSE(scene->isNoMob());
    killMobs();
    scene->update(DT);
    EXPECT_EQ(screen.count("battleEnd"), 1);
}

TEST_F(SmallLevelTest, AnEmptyFieldHurriesTheScheduleOn) {
    start(4);
    passOpening();
    int framesToSpawn = 0;
    while (scene->spawns.empty() && framesToSpawn < 100) {
        scene->update(DT);
        ++framesToSpawn;
    }
    // 3 s at 0.05 s a frame is 60 frames; with 0.1 more after each empty frame it is 21.
    EXPECT_EQ(framesToSpawn, 21);
}

TEST_F(SmallLevelTest, ANewSectionWaitsForTheHeroToWalkIn) {
    start(3);
    passOpening();
    frames(8);  // the mob walks in out of its smoke
    float maxX = 0.f, minX = 0.f;
    scene->getCurrentBoundary(&maxX, &minX);
    EXPECT_FLOAT_EQ(minX, 80.f);  // section 0, entered from the start
    EXPECT_FLOAT_EQ(maxX, 816.f);
    killMobs();
    frames(1);  // the corpse leaves, the field is empty and the step is done
    ASSERT_EQ(step(), "s2-1");
    EXPECT_EQ(scene->getAreaState(), 1);
    EXPECT_FALSE(manager().getHeroEnteredArea());
    EXPECT_EQ(screen.calls.back(), "go:on");
    scene->getCurrentBoundary(&maxX, &minX);
    EXPECT_FLOAT_EQ(minX, 80.f);  // the whole act area until the hero is in
    EXPECT_FLOAT_EQ(maxX, 2608.f);

    walkHeroTo(976.f);  // on the edge is not inside
    frames(20);
    EXPECT_EQ(scene->spawns.size(), 1u);
    EXPECT_FALSE(manager().getHeroEnteredArea());

    walkHeroTo(1000.f);
    frames(1);
    EXPECT_TRUE(manager().getHeroEnteredArea());
    EXPECT_EQ(screen.calls.back(), "go:off");
    ASSERT_EQ(scene->spawns.size(), 2u);
    EXPECT_EQ(scene->spawns[1].dataId, 20);
    EXPECT_FLOAT_EQ(scene->spawns[1].x, 1300.f);
    scene->getCurrentBoundary(&maxX, &minX);
    EXPECT_FLOAT_EQ(minX, 976.f);
    EXPECT_FLOAT_EQ(maxX, 1712.f);
    // The camera is held by the section's left edge rather than centring the hero at 600.
    frames(200);
    EXPECT_GT(scene->getCamera().getX(), 600.f);
}

TEST_F(SmallLevelTest, CutSceneLinesShowOneByOneAndSkipTheNumbersTheTableLacks) {
    start(7);
    frames(3);
    EXPECT_EQ(screen.dialogs(), (std::vector<std::string>{"dialog:6.1:first"}));
    closeLine();
    frames(3);
    EXPECT_EQ(screen.dialogs(), (std::vector<std::string>{"dialog:6.1:first", "dialog:6.3"}));
    closeLine();
    frames(3);
    EXPECT_EQ(screen.calls.back(), "battleEnd");  // its only step was the cut scene
}

TEST_F(SmallLevelTest, TheFinishingKillGradesAndMovesOnToTheClosingCutScene) {
    start(5);
    manager().skipCutScene();
    ASSERT_EQ(step(), "s1-1");
    frames(2);
    ASSERT_EQ(scene->spawns.size(), 1u);
    // Mode 1 drops in from above at once, without smoke.
    EXPECT_FLOAT_EQ(scene->spawns[0].height, LevelManager::SPAWN_FROM_ABOVE_HEIGHT);
    EXPECT_FLOAT_EQ(scene->spawns[0].delay, 0.f);
    EXPECT_EQ(scene->spawns[0].smoke, 0);
    EXPECT_FALSE(scene->isDungeon());
    killMobs();
    EXPECT_EQ(scene->getState(), GameScene::SCENE_COMPLETE);
    EXPECT_EQ(scene->getKillCount(), 1);
    EXPECT_EQ(step(), "cutScene4");
    EXPECT_EQ(screen.count("battleEnd"), 0);
    frames(3);
    closeLine();
    frames(3);
    closeLine();
    frames(3);
    EXPECT_EQ(screen.count("battleEnd"), 1);
    EXPECT_EQ(manager().getLevel()->getLevelState(), Level::LEVEL_FINISHED);
    manager().forwardStep();  // a late report after the end
    EXPECT_EQ(screen.count("battleEnd"), 1);
}

TEST_F(SmallLevelTest, ADungeonIsWonByItsFinishTestAndEndsTheBattle) {
    start(1100);
    ASSERT_TRUE(started);
    EXPECT_TRUE(scene->isDungeon());
    ASSERT_EQ(scene->spawns.size(), 1u);  // the boss group comes in at the start
    EXPECT_FLOAT_EQ(scene->spawns[0].x, 2200.f);
    frames(8);
    killMobs();
    EXPECT_EQ(scene->getState(), GameScene::SCENE_COMPLETE);
    EXPECT_EQ(screen.count("battleEnd"), 1);
    frames(10);
    EXPECT_EQ(screen.count("battleEnd"), 1);
}

TEST_F(SmallLevelTest, AMissingCutSceneAMissingMobAndAMissingPointAreSkippedWithOneLineEach) {
    test_support::LogCapture logs;
    start(6);
    frames(3);  // cut scene 7 is not in the table: the step ends at its first tick
    EXPECT_EQ(step(), "s1-1");
    EXPECT_TRUE(screen.dialogs().empty());
    frames(1);
    EXPECT_TRUE(scene->spawns.empty());  // mob 99 and spawn point 9 were skipped
    EXPECT_EQ(logs.count(), 2u) << logs.text();
    frames(25);
    ASSERT_EQ(scene->spawnedIds(), (std::vector<int>{10}));  // the good entry still comes
    killMobs();
    frames(6);
    EXPECT_EQ(screen.count("battleEnd"), 1);  // and the level still ends
}

TEST_F(SmallLevelTest, ALevelWithoutARecordDoesNotStart) {
    test_support::LogCapture logs;
    start(404);
    EXPECT_FALSE(started);
    EXPECT_EQ(manager().getLevel(), nullptr);
    EXPECT_EQ(logs.count(), 1u) << logs.text();
    frames(10);
    manager().skipCutScene();
    manager().forwardStep();
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(scene->spawns.empty());

    logs.clear();
    EXPECT_FALSE(manager().startLevel(8));  // links to a record that is not there
    EXPECT_EQ(manager().getLevel(), nullptr);
    EXPECT_EQ(logs.count(), 1u) << logs.text();
}

TEST_F(SmallLevelTest, AGoneSceneIsLetGoOfWithItsLevel) {
    start(2);
    scene.reset();
    EXPECT_EQ(manager().getGameScene(), nullptr);
    EXPECT_EQ(manager().getLevel(), nullptr);
    manager().update(DT);
    manager().dialogClosed();
}

TEST_F(SmallLevelTest, AGameSceneOfAnUnknownLevelIsNotMade) {
    test_support::LogCapture logs;
    EXPECT_EQ(GameScene::create(404, &screen), nullptr);
    EXPECT_EQ(logs.count(), 1u) << logs.text();
}

}  // namespace
}  // namespace zol
