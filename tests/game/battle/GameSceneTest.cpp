// The battle world stepped frame by frame with real units: order, entering and leaving, enemies,
// sections, combos, kills, the clock, the finish check and a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/ActAreaMap.h"
#include "battle/CombatWorld.h"
#include "LevelFixture.h"
#include "app/GameContext.h"
#include "battle/Camp.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "engine/AutoreleasePool.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "tmx/TMXMapParser.h"

namespace zol {
namespace {

constexpr int32_t HERO_CAMP = CAMP_HERO;
constexpr int32_t MOB_CAMP = CAMP_MOB;
// A quarter of a second is exact in binary, so sums of frames carry no rounding error and the
// tests can check limits that are hit exactly.
constexpr float DT = 0.25f;

// A map whose act area spans three sections: x 0 to 2688, y 100 to 300.
std::unique_ptr<Map> threeSectionMap() {
    return test::actAreaMap(0.f, 100.f, 2688.f, 200.f);
}

// A unit that writes its updates and its deletion to a shared log and may act during its update.
class LoggingUnit : public test::CombatTestUnit {
public:
    // The log is held by reference and is also written by the destructor, so it must outlive the
    // unit and the scene that deletes it.
    LoggingUnit(std::vector<std::string>& log, std::string name, uint32_t type, uint32_t id, int32_t camp)
        : CombatTestUnit(type, id, camp), _log(log), _name(std::move(name)) {}
    // Writes "~name", so a test can see when a unit is deleted relative to the steps of others,
    // and that it happens once.
    ~LoggingUnit() override { _log.push_back(std::string(1, '~').append(_name)); }

    void update(float dt) override {
        Unit::update(dt);
        // The name is logged before the callback runs, so a callback that looks at the log already
        // finds its own unit's entry in it.
        _log.push_back(_name);
        if (onUpdate) onUpdate();
    }

    void preExitScene() override {
        Unit::preExitScene();
        // Runs while the unit is on its way out, which lets a test call back into the scene at
        // that moment.
        if (onExit) onExit();
    }

    std::function<void()> onUpdate;
    std::function<void()> onExit;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class GameSceneTest : public ::testing::Test {
protected:
    // Level 3 is won by killing two mobs of data id 11; its thresholds grade the statistics.
    test::LevelTables tables{
        R"([{"id":3,"condType":1,"arg1":11,"arg2":2,"gradeDieNum":0,"gradePassTime":60,"gradeComboNum":3,
             "gradeHpPct":50}])"};
    // Scenes receive this level as a raw pointer. As a fixture member it outlives the scenes,
    // which are locals of the tests.
    std::unique_ptr<Level> level = tables.make(3);
    std::vector<std::string> log;

    // The scene has no screen and stays idle until battleStart. The default limit of 0 means the
    // battle is not timed.
    std::unique_ptr<GameScene> makeScene(float timeLimit = 0.f, uint32_t seed = 1) {
        return std::make_unique<GameScene>(3, threeSectionMap(), level.get(), timeLimit, nullptr, seed);
    }
    // The scene takes over the unit and deletes it later. The returned pointer is good only until
    // the frame that deletes the unit.
    LoggingUnit* hero(GameScene& scene) {
        auto* u = new LoggingUnit(log, "hero", OBJECT_PLAYER, 0, HERO_CAMP);
        scene.enterHero(u);
        return u;
    }
    // The default data id 11 is the one the level counts towards its win, so a test passes another
    // id for mobs whose death must not finish the battle.
    LoggingUnit* mob(GameScene& scene, const std::string& name, uint32_t id, int dataId = 11) {
        auto* u = new LoggingUnit(log, name, OBJECT_MOB, id, MOB_CAMP);
        u->dataId = dataId;
        scene.enter(u);
        return u;
    }
    // A running battle with the hero and the given mobs all in the live lists.
    std::unique_ptr<GameScene> runningScene(float timeLimit = 0.f) {
        // Only the hero is entered here, and no frame is run. Units reach the live list at the end
        // of an update, so tests add their mobs and then run one frame before they expect anyone
        // to be stepped or found.
        auto scene = makeScene(timeLimit);
        hero(*scene);
        scene->battleStart();
        return scene;
    }
};

TEST_F(GameSceneTest, IsPublishedInTheContextWhileItLives) {
    {
        // The inner block ends the scene's life, so the check after it sees what the destructor
        // leaves in the context.
        auto scene = makeScene();
        EXPECT_EQ(GameContext::gameScene, scene.get());
    }
    EXPECT_EQ(GameContext::gameScene, nullptr);
}

TEST_F(GameSceneTest, IsADungeonExactlyWhenItsLevelIsOne) {
    test::LevelTables dungeons("[]", R"([{"id":1003,"name":"Empty","maxMobNum":4}])");
    std::unique_ptr<Level> dungeon = dungeons.make(1003);
    ASSERT_TRUE(dungeon);
    EXPECT_TRUE(GameScene(1003, threeSectionMap(), dungeon.get(), 0.f, nullptr).isDungeon());
    EXPECT_FALSE(makeScene()->isDungeon());
    // A scene can also be made without a level, and then it is no dungeon.
    EXPECT_FALSE(GameScene(3, threeSectionMap(), nullptr, 0.f, nullptr).isDungeon());
}

TEST_F(GameSceneTest, AFrameRemovesThenStepsThenAppendsTheNewUnits) {
    auto scene = runningScene();
    LoggingUnit* a = mob(*scene, "a", 1);
    mob(*scene, "b", 2);
    scene->update(DT);  // everyone entered during construction: nobody is stepped yet
    EXPECT_TRUE(log.empty());

    float clockSeenByA = -1.f;
    a->onUpdate = [&] {
        clockSeenByA = scene->getStatistics().passTime;
        // The hero and a have logged by now, so the size is 2 on a's first step and the block runs
        // once.
        if (log.size() == 2) {  // first frame of a: it enters c and removes itself
            mob(*scene, "c", 3);
            // The removal has to be deferred: deleting a here would destroy the callback that is
            // still running, and the list is being walked.
            scene->removeUnit(a);
        }
    };
    scene->update(DT);
    EXPECT_FLOAT_EQ(clockSeenByA, 2 * DT);  // the clock runs before the units
    scene->update(DT);
    // a stays valid through its frame, is deleted before anyone is stepped in the next one, and c,
    // entered during a frame, is first stepped in the frame after.
    EXPECT_EQ(log, (std::vector<std::string>{"hero", "a", "b", "~a", "hero", "b", "c"}));
    EXPECT_EQ(scene->getUnits().size(), 3u);
}

TEST_F(GameSceneTest, UnitsRemovedMidFrameAreDeletedOnceAndNeverSteppedAgain) {
    auto scene = runningScene();
    LoggingUnit* a = mob(*scene, "a", 1);
    LoggingUnit* b = mob(*scene, "b", 2);
    scene->update(DT);
    // a removes b (later in the list) twice and enters and removes d within the same update.
    a->onUpdate = [&] {
        // Clearing b at the end keeps later frames from touching the deleted unit. The mob d is
        // entered and removed before it ever reaches the live list, so it shows up in the log only
        // as "~d".
        if (b) {
            scene->removeUnit(b);
            scene->removeUnit(b);
            LoggingUnit* d = mob(*scene, "d", 4);
            scene->removeUnit(d);
            b = nullptr;
        }
    };
    scene->update(DT);
    scene->update(DT);
    scene->update(DT);
    // b is still stepped in the frame it was removed in (it stays valid), then deleted once.
    EXPECT_EQ(log, (std::vector<std::string>{"hero", "a", "b", "~b", "~d", "hero", "a", "hero", "a"}));
    EXPECT_EQ(scene->getUnits().size(), 2u);
    EXPECT_FALSE(scene->isNoMob());
}

TEST_F(GameSceneTest, AUnitAskingToLeaveAgainWhileLeavingIsDeletedOnce) {
    auto scene = runningScene();
    LoggingUnit* a = mob(*scene, "a", 1);
    // The callback repeats the request from inside a's own exit. If that queued the unit a second
    // time, it would be deleted twice; the log must hold a single "~a", and the hero is the one
    // unit left.
    a->onExit = [&] { scene->removeUnit(a); };
    scene->update(DT);
    scene->removeUnit(a);
    scene->update(DT);
    scene->update(DT);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~a"), 1);
    EXPECT_EQ(scene->getUnits().size(), 1u);
}

TEST_F(GameSceneTest, DelayedSpawnsEnterWhenTheirDelayRunsOut) {
    auto scene = runningScene();
    auto* late = new LoggingUnit(log, "late", OBJECT_MOB, 9, MOB_CAMP);
    scene->spawnLater(late, 0.5f, WorldPos{300.f, 0.f, 200.f});
    scene->update(DT);
    // The two frames add up to 0.49 s, just short of the delay, and the next one brings the total
    // to 0.74 s. Until then the unit belongs to no scene.
    scene->update(DT - 0.01f);
    EXPECT_EQ(late->getScene(), nullptr);  // 0.49 s of frames
    scene->update(DT);
    EXPECT_EQ(late->getScene(), scene.get());
    EXPECT_FLOAT_EQ(late->getX(), 300.f);
    scene->update(DT);  // appended to the live list at this frame's end
    scene->update(DT);
    EXPECT_EQ(log.back(), "late");
}

TEST_F(GameSceneTest, EnemiesAreTheLiveUnitsOfOtherCamps) {
    auto scene = runningScene();
    LoggingUnit* a = mob(*scene, "a", 1);
    LoggingUnit* b = mob(*scene, "b", 2);
    EXPECT_TRUE(scene->getOppositeUnits(*a).empty());  // nobody is in the live list yet
    scene->update(DT);
    Unit* h = scene->heroUnit();
    EXPECT_EQ(scene->getOppositeUnits(*h), (std::vector<Unit*>{a, b}));
    EXPECT_EQ(scene->getOppositeUnits(*a), (std::vector<Unit*>{h}));
    // The camp is compared when the enemies are asked for, so b changes sides without entering
    // again. The results keep the order of the live list: hero, a, b.
    b->setCamp(HERO_CAMP);  // a turncoat fights beside the hero
    EXPECT_EQ(scene->getOppositeUnits(*a), (std::vector<Unit*>{h, b}));
    EXPECT_EQ(scene->getOppositeUnits(*h), (std::vector<Unit*>{a}));
}

// The range expected for one section state: area is the section's index, and entered tells whether
// the hero has walked into it.
struct BoundaryCase {
    int area;
    bool entered;
    float minX, maxX;
};

class GameSceneBoundaryTest : public GameSceneTest, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(GameSceneBoundaryTest, TheSectionNarrowsTheWalkableRangeOnceEntered) {
    auto scene = makeScene();
    scene->setAreaState(GetParam().area);
    scene->setHeroEnteredArea(GetParam().entered);
    float maxX = 0.f, minX = 0.f;
    // The maximum comes first in the argument list, before the minimum.
    scene->getCurrentBoundary(&maxX, &minX);
    EXPECT_FLOAT_EQ(minX, GetParam().minX);
    EXPECT_FLOAT_EQ(maxX, GetParam().maxX);
    // Both values lie far outside, x to the left and z too deep, so the trim must bring them to
    // the section's left edge and to the depth limit.
    float x = -500.f, z = 10000.f;
    scene->trimXZ(&x, &z);
    EXPECT_FLOAT_EQ(x, GetParam().minX);
    EXPECT_FLOAT_EQ(z, scene->maxZ());
}

// A section is 2688 / 3 = 896 wide and loses 80 on both sides: section 1 runs from 896 + 80 = 976
// to 1792 - 80 = 1712. Before the hero has entered, the whole map counts, 80 to 2688 - 80 = 2608.
// Index 7 is past the end and gives the last section.
INSTANTIATE_TEST_SUITE_P(Sections, GameSceneBoundaryTest,
                         ::testing::Values(BoundaryCase{0, false, 80.f, 2608.f}, BoundaryCase{1, false, 80.f, 2608.f},
                                           BoundaryCase{0, true, 80.f, 816.f}, BoundaryCase{1, true, 976.f, 1712.f},
                                           BoundaryCase{2, true, 1872.f, 2608.f},
                                           BoundaryCase{7, true, 1872.f, 2608.f}));

TEST_F(GameSceneTest, DepthRangeIsTheActAreaWithItsTopDoubled) {
    auto scene = makeScene();
    const engine::Rect& act = scene->getMap().getActRect();
    ASSERT_GT(act.size.height, 0.f);
    EXPECT_FLOAT_EQ(scene->minZ(), act.getMinY());
    // With the act area from 100 to 300, the depth runs from 100 to 600. The x range is the bare
    // area, without the 80 margin that the section boundary takes off.
    EXPECT_FLOAT_EQ(scene->maxZ(), 2.f * act.getMaxY());
    EXPECT_FLOAT_EQ(scene->minX(), 0.f);
    EXPECT_FLOAT_EQ(scene->maxX(), 2688.f);
}

TEST_F(GameSceneTest, OnlyTheHeroCampCountsCombosAndOnlyWhileRunning) {
    auto idle = makeScene();
    hero(*idle);
    idle->incComboNumber(HERO_CAMP);
    EXPECT_EQ(idle->getComboCount(), 0);

    auto scene = runningScene();
    scene->incComboNumber(HERO_CAMP);
    // A hit by the mob camp neither adds to the combo nor breaks it: hero, mob, hero makes 2.
    scene->incComboNumber(MOB_CAMP);
    scene->incComboNumber(HERO_CAMP);
    EXPECT_EQ(scene->getComboCount(), 2);
    EXPECT_EQ(scene->getStatistics().maxCombo, 2);
}

TEST_F(GameSceneTest, AComboEndsAtTheFirstFrameMoreThanSevenSecondsAfterItsLastHit) {
    // The hits land at 10 s, so a window measured from the start of the battle instead of from the
    // last hit would fail this test.
    auto scene = runningScene();
    while (scene->getStatistics().passTime < 10.f) scene->update(0.5f);
    scene->incComboNumber(HERO_CAMP);
    scene->incComboNumber(HERO_CAMP);
    scene->incComboNumber(HERO_CAMP);
    for (int i = 0; i < 14; ++i) scene->update(0.5f);  // passTime 17: still inside the window
    EXPECT_FLOAT_EQ(scene->getStatistics().passTime, 17.f);
    EXPECT_EQ(scene->getComboCount(), 3);
    // The clock now reads 17.5, which is 7.5 s after the last hit. The running count drops to 0,
    // while maxCombo keeps the 3 even after a new combo starts at 1.
    scene->update(0.5f);
    EXPECT_EQ(scene->getComboCount(), 0);
    scene->incComboNumber(HERO_CAMP);
    EXPECT_EQ(scene->getComboCount(), 1);
    EXPECT_EQ(scene->getStatistics().maxCombo, 3);
}

TEST_F(GameSceneTest, KillsCountHostileMobsAndRewardsCountTheirItems) {
    auto scene = runningScene();
    LoggingUnit* a = mob(*scene, "a", 1, 12);
    // The ally has the same data id as a and differs only in its camp, so the single kill counted
    // below shows that the camp decides. Data id 12 is not the level's target, so the battle keeps
    // running.
    LoggingUnit* ally = mob(*scene, "ally", 2, 12);
    ally->setCamp(HERO_CAMP);
    scene->update(DT);
    a->addHp(-a->hp);  // real death path: the unit reports itself to the world
    ally->addHp(-ally->hp);
    EXPECT_EQ(scene->getKillCount(), 1);
    EXPECT_EQ(level->getKillCount(12), 1);
    EXPECT_EQ(scene->getState(), GameScene::SCENE_RUNNING);

    // Item 2000 appears twice and adds up to 50 money. The items 2100, 2101, 2110 and 2111 go to
    // one total each, and 2200 changes none of the five.
    const std::vector<std::pair<int, int>> pickups{{2000, 30}, {2100, 2}, {2101, 3}, {2110, 4}, {2111, 5},
                                                   {2000, 20}, {2200, 1}};
    for (auto [item, count] : pickups) scene->addReward(item, count);
    EXPECT_EQ(std::make_tuple(scene->getBonusMoney(), scene->getBonusSoul1(), scene->getBonusSoul2(),
                              scene->getBonusIron1(), scene->getBonusIron2()),
              std::make_tuple(50, 2, 3, 4, 5));
}

TEST_F(GameSceneTest, ClockRunsOnlyInBattleAndTimesOutPastTheLimit) {
    // The screen only records what it is told and does not halt the frames, so a repeated time-out
    // call would show up in the list. It is declared before the scene and therefore outlives it.
    struct ClockScreen : BattleScreen {
        std::vector<std::string> calls;
        float left = -1.f;
        void updateTimeMeter(float secondsLeft) override { left = secondsLeft; }
        void battlePause(bool blur) override { calls.push_back(blur ? "pause:blur" : "pause"); }
        void showContinueDialog() override { calls.push_back("timeout"); }
    } screen;
    auto scene = std::make_unique<GameScene>(3, threeSectionMap(), level.get(), 1.f, &screen, 1);
    hero(*scene);
    // The battle has not started, so this frame must leave the clock at 0.
    scene->update(DT);
    EXPECT_FLOAT_EQ(scene->getStatistics().passTime, 0.f);
    scene->battleStart();
    for (int i = 0; i < 4; ++i) scene->update(DT);
    EXPECT_FLOAT_EQ(scene->getStatistics().passTime, 1.f);
    EXPECT_EQ(scene->elapsedMs(), 1000);
    EXPECT_FALSE(scene->isTimedOut());  // exactly at the limit there is no time left, but none missing
    // The limit moves from 1 to 1.5 s. Two more frames bring the clock to exactly 1.5, which is
    // still no time-out; the third, at 1.75, goes past it.
    scene->incTimeLimit(0.5f);
    scene->update(DT);
    scene->update(DT);
    EXPECT_FALSE(scene->isTimedOut());
    EXPECT_FLOAT_EQ(screen.left, 0.f);  // the meter shows what is left
    EXPECT_TRUE(screen.calls.empty());
    scene->update(DT);
    EXPECT_TRUE(scene->isTimedOut());
    scene->update(DT);
    // The battle halts on the time-out view once, however long the frames go on.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"pause:blur", "timeout"}));

    // A limit of 0 switches the time-out off: 100 frames are 25 s of battle.
    auto untimed = runningScene();
    for (int i = 0; i < 100; ++i) untimed->update(DT);
    EXPECT_FALSE(untimed->isTimedOut());
}

TEST_F(GameSceneTest, TheLastTwentySecondsTickOncePerBattleSecondAcrossBattles) {
    // The accumulator is static and outlives a scene, so other tests can leave a value in it. The
    // test compares with the value it finds instead of expecting 0.
    const float before = GameScene::countDownAccumulator();
    {
        auto scene = runningScene(60.f);
        for (int i = 0; i < 160; ++i) scene->update(DT);  // 20 s left: not yet below
        EXPECT_FLOAT_EQ(GameScene::countDownAccumulator(), before);
        int frames = 0;
        // Runs on to the next reset, so that the readings below start from a known 0. The bound of
        // 8 frames ends the loop if the reset never comes.
        while (GameScene::countDownAccumulator() != 0.f && frames < 8) {
            scene->update(DT);
            ++frames;
        }
        ASSERT_LE(frames, 4);  // a tick within a second of battle time
        std::vector<float> seen;
        // Each frame adds 0.25. The fourth reaches a full second and sets the value back to 0, and
        // the last two leave 0.5 for the next battle.
        for (int i = 0; i < 6; ++i) {
            scene->update(DT);
            seen.push_back(GameScene::countDownAccumulator());
        }
        EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.f, 0.25f, 0.5f}));
    }
    // A limit of 10 s is below twenty from the first frame, so counting starts at once: 0.5 + 0.25
    // = 0.75, and the frame after it completes the second.
    auto next = runningScene(10.f);
    next->update(DT);
    EXPECT_FLOAT_EQ(GameScene::countDownAccumulator(), 0.75f);  // the last battle's half second counts
    next->update(DT);
    EXPECT_FLOAT_EQ(GameScene::countDownAccumulator(), 0.f);
}

TEST_F(GameSceneTest, TheLastNeededKillFinishesGradesAndEndsTheOtherMobs) {
    auto scene = runningScene();
    Unit* h = scene->heroUnit();
    h->hp = 400;  // 40 % of 1000
    LoggingUnit* first = mob(*scene, "first", 1);
    LoggingUnit* other = mob(*scene, "other", 2, 12);
    LoggingUnit* second = mob(*scene, "second", 3);
    scene->update(DT);
    // Four hits beat the combo threshold of 3, and the single hero death after them exceeds the
    // allowed 0. With the time well under 60 s and 40 % health under the required 50, two
    // thresholds are met and two are missed.
    for (int i = 0; i < 4; ++i) scene->incComboNumber(HERO_CAMP);
    scene->heroDie();

    first->die();
    EXPECT_EQ(scene->getState(), GameScene::SCENE_RUNNING);
    EXPECT_EQ(scene->getGrade(), 3);
    // This one call finishes the battle and ends the remaining mob before it returns. The state
    // must change before that mob dies, or its death would count as a third kill.
    second->die();
    EXPECT_EQ(scene->getState(), GameScene::SCENE_COMPLETE);
    EXPECT_EQ(other->getLiveState(), LIVE_CORPSE);
    EXPECT_EQ(scene->getKillCount(), 2);  // deaths after the finish are not kills
    const BattleStatistics& s = scene->getStatistics();
    EXPECT_EQ(s.dieNum, 1);
    EXPECT_FLOAT_EQ(s.passTime, DT);
    EXPECT_EQ(s.maxCombo, 4);
    EXPECT_EQ(s.hpPct, 40);
    EXPECT_EQ(scene->getGrade(), 2);  // one death too many and under half health
    EXPECT_EQ(scene->getResultKind(), 1);
    EXPECT_EQ(scene->getSlowMotion().getCurrent(), SlowMotion::SLOWMO_HEAVY);
    EXPECT_FLOAT_EQ(scene->getSlowMotion().getRemaining(), 1.f);
    // Copied as a value, since s is a reference and could follow the scene's statistics through
    // the next frame.
    const float clock = s.passTime;
    scene->update(DT);
    EXPECT_FLOAT_EQ(scene->getStatistics().passTime, clock);  // the clock stops with the battle
}

TEST_F(GameSceneTest, AMobHitShowsItsHealthBarForFiveSeconds) {
    auto scene = runningScene();
    // A hit on the player must not start the timer; the type passed in decides.
    scene->updateBloodBar(OBJECT_PLAYER, 100, 90);
    EXPECT_FLOAT_EQ(scene->getMobHpTimer(), 0.f);
    scene->updateBloodBar(OBJECT_MOB, 100, 90);
    EXPECT_FLOAT_EQ(scene->getMobHpTimer(), 5.f);
    // Nineteen frames are 4.75 s and leave a quarter second on the timer; the twentieth uses it
    // up.
    for (int i = 0; i < 19; ++i) scene->update(DT);
    EXPECT_GT(scene->getMobHpTimer(), 0.f);
    scene->update(DT);
    EXPECT_LE(scene->getMobHpTimer(), 0.f);
}

std::string mobName(uint32_t id) {
    return std::string(1, 'm').append(std::to_string(id));
}

// A small battle driven by a seeded stream: hits, shakes, spawns and kills until it is won.
struct ReplayResult {
    BattleStatistics stats;
    int kills, combo, state, frames;
    float cameraX, cameraY;
    std::vector<std::string> log;
};

// Plays one battle from the start and returns everything a second run is compared with. The level
// needs three kills of data id 11, and four such mobs stand ready from the beginning.
ReplayResult replay(long seed) {
    test::LevelTables tables(R"([{"id":3,"condType":1,"arg1":11,"arg2":3,"gradePassTime":60}])");
    std::unique_ptr<Level> level = tables.make(3);
    // Declared before the scene, so the log still exists when the scene and its units are
    // destroyed.
    ReplayResult r{};
    GameScene scene(3, threeSectionMap(), level.get(), 0.f, nullptr, static_cast<uint32_t>(seed));
    scene.enterHero(new LoggingUnit(r.log, "hero", OBJECT_PLAYER, 0, HERO_CAMP));
    for (uint32_t id = 1; id <= 4; ++id) {
        auto* m = new LoggingUnit(r.log, mobName(id), OBJECT_MOB, id, MOB_CAMP);
        m->dataId = 11;
        scene.enter(m);
    }
    scene.battleStart();
    // The seed feeds two streams: the scene gets it through its constructor, and the driver below
    // draws from the C library's global one. Seeding that again on each call makes both replays
    // start alike.
    srand48(seed);
    uint32_t nextId = 5;
    // The cap of 2000 frames, about 67 s of battle, ends a run that is never won; its state then
    // fails the check for completion.
    for (r.frames = 0; r.frames < 2000 && scene.getState() == GameScene::SCENE_RUNNING; ++r.frames) {
        scene.update(1.f / 30.f);
        // One roll picks the frame's action: 0 to 29 a combo hit, 30 to 34 a camera shake, 35 to
        // 44 damage of 100 to 399 to a random enemy, 99 a delayed spawn, and the rest nothing.
        // Some actions draw further numbers, and the target depends on who is alive, so one small
        // difference between two runs shifts everything after it.
        const long roll = lrand48() % 100;
        if (roll < 30) scene.incComboNumber(HERO_CAMP);
        if (roll >= 30 && roll < 35) scene.shakeCamera(static_cast<int>(lrand48() % 9), 0.3f, false);
        if (roll >= 35 && roll < 45) {
            std::vector<Unit*> targets = scene.getOppositeUnits(*scene.heroUnit());
            if (!targets.empty()) {
                Unit* t = targets[size_t(lrand48()) % targets.size()];
                if (t->isAlive()) t->addHp(-static_cast<int>(100 + lrand48() % 300));
            }
        }
        if (roll == 99) {
            auto* m = new LoggingUnit(r.log, mobName(nextId), OBJECT_MOB, nextId, MOB_CAMP);
            m->dataId = 11;
            scene.spawnLater(m, 0.5f, WorldPos{float(lrand48() % 800), 0.f, 200.f});
            ++nextId;
        }
    }
    r.stats = scene.getStatistics();
    r.kills = scene.getKillCount();
    r.combo = scene.getComboCount();
    r.state = scene.getState();
    r.cameraX = scene.getCamera().getX();
    r.cameraY = scene.getCamera().getY();
    return r;
}

TEST(GameSceneReplayTest, TheSameSeedPlaysTheSameBattle) {
    const ReplayResult a = replay(7);
    const ReplayResult b = replay(7);
    EXPECT_EQ(a.state, GameScene::SCENE_COMPLETE);  // the battle was actually fought to the end
    // The battle ends at the third kill. Mobs still standing then are not counted, so the number
    // is exact.
    EXPECT_EQ(a.kills, 3);
    EXPECT_GT(a.stats.maxCombo, 0);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.kills, b.kills);
    EXPECT_EQ(a.combo, b.combo);
    EXPECT_EQ(a.state, b.state);
    EXPECT_FLOAT_EQ(a.stats.passTime, b.stats.passTime);
    EXPECT_EQ(a.stats.maxCombo, b.stats.maxCombo);
    EXPECT_EQ(a.stats.hpPct, b.stats.hpPct);
    EXPECT_FLOAT_EQ(a.cameraX, b.cameraX);
    EXPECT_FLOAT_EQ(a.cameraY, b.cameraY);
    // The logs hold the order of the units' steps, so they also catch a difference that leaves the
    // totals equal.
    EXPECT_EQ(a.log, b.log);
}

TEST_F(GameSceneTest, DebugPointsShowInTheBattleLayerForOneFrameAndLeaveWithTheScene) {
    struct LayerScreen : BattleScreen {
        // The reference keeps the layer alive through the test, since a created node is otherwise
        // held only by the autorelease pool. The screen sits outside the inner block and outlives
        // the scene.
        engine::RefPtr<engine::Node> layer{engine::Node::create()};
        engine::Node* battleLayer() override { return layer.get(); }
    } screen;
    engine::Node* layer = screen.layer.get();
    {
        GameScene scene(3, threeSectionMap(), level.get(), 0.f, &screen, 1);
        scene.drawDebugPoint(10.f, 20.f);
        scene.drawDebugPoint(30.f, 40.f);
        // Both points go into one shared draw node, so the layer has a single child.
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        auto* dots = dynamic_cast<engine::DrawNode*>(layer->getChildren()[0].get());
        ASSERT_NE(dots, nullptr);
        const size_t two = dots->getVertexCount();
        EXPECT_GT(two, 0u);
        // A frame empties the draw node but leaves it in the layer, so dots stays valid. One new
        // point then has half the vertices that two had.
        scene.update(DT);
        EXPECT_EQ(dots->getVertexCount(), 0u);
        scene.drawDebugPoint(10.f, 20.f);
        EXPECT_EQ(dots->getVertexCount() * 2, two);
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    engine::AutoreleasePool::instance().clear();
}

}  // namespace
}  // namespace zol
