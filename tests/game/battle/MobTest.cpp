// Mobs built from their records on the built skeletons, in a real game scene: what a record gives,
// records that cannot be used, spawning (delayed, with smoke, at spawn points), entering and
// leaving, the health bar, provoking together, and death: its pose, experience and loot.
// Skipped when no assets were built.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "BuiltSkeletons.h"
#include "LevelFixture.h"
#include "LogCapture.h"
#include "MobArena.h"
#include "battle/CyanWolfAI.h"
#include "battle/KeepDistanceAI.h"
#include "battle/Mob.h"
#include "battle/PickupObj.h"
#include "battle/MobAI.h"
#include "battle/MobSprite.h"
#include "battle/PlainMobAIs.h"
#include "battle/PlayerAI.h"
#include "battle/ScareCrowAI.h"
#include "battle/SkeletonAI.h"
#include "battle/WolfAI.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "progress/LottoManager.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::MobArena;
using test::mobRecord;
using test::mobTables;

// Fixture for the mob tests. SetUp makes the skeletons and shadow frames available, then each test
// opens its own arena, since some need a level or tables of their own. The arena runs on those
// assets, so it has to go before them: TearDown drops it explicitly, and the member order below
// gives the same order on destruction.
class MobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty string means the skeletons are ready; otherwise the text is the reason shown
        // for the skip.
        const std::string skip = skeletons.open(test::mobArenaSkeletons());
        if (!skip.empty()) GTEST_SKIP() << skip;
        // Stops here when opening the skeletons recorded a failure without asking for a skip, so a
        // test body does not run on half-loaded assets.
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);  // the shadows' frames
        // The options are global, so this would carry over into later tests if TearDown did not
        // put the defaults back.
        option::disableSound = 1;
    }
    void TearDown() override {
        // The arena goes first, while the options it ran under and the skeletons are still in
        // place.
        arena.reset();
        option::setDefaults();
    }
    // Call it once per test: the new arena is built before the assignment destroys the old one, so
    // a second call would have two stages alive at the same time. For a new battle use the arena's
    // restart instead. The level is passed on as a bare pointer.
    MobArena& open(Level* level = nullptr) {
        arena = std::make_unique<MobArena>(level);
        return *arena;
    }
    BuiltSkeletons skeletons;
    std::unique_ptr<MobArena> arena;
};

// One expected build. The reference member can be held because type_info objects live until the
// program ends.
struct BuildCase {
    int dataId;
    const std::type_info& behaviour;
    std::vector<std::string> hitAnims;
    std::vector<int32_t> skillIds;
};

// The numbers are compared with the loaded record, so rebalancing the mob table does not break
// this test. Behaviour, hit animations and skill ids are written out here and must follow when a
// listed mob changes.
TEST_F(MobTest, BuildsFromItsRecord) {
    MobArena& a = open();
    const std::vector<BuildCase> cases = {
        {10101, typeid(ZombieAI), {"hit0", "hit1"}, {20001}},
        {10302, typeid(SkeletonAI), {"hit0", "hit1"}, {20020, 20021}},
        {10401, typeid(WolfAI), {"hit0", "hit1"}, {20030, 20031}},
        {10511, typeid(LittleDevilAI), {"hit0", "hit1"}, {20040}},
        {10611, typeid(WitchAI), {"hit0", "hit1"}, {20050}},
        {10706, typeid(CyanWolfAI), {"hit0", "hit1"}, {20010, 20011, 20012}},
        {11210, typeid(Boss1AI), {"hit0", "hit1"}, {20100, 20101, 20102}},
        {11215, typeid(Boss2AI), {"hit0", "hit1"}, {20050, 20051, 20047}},
        {11006, typeid(PlayerAI), {"hit"}, {10100, 10200}},
        {10906, typeid(ScareCrowAI), {"hit0", "hit1"}, {20090}},      // rooted
        {11701, typeid(ZombieAI), {"hit0", "hit1"}, {20001, 20002}},  // rooted
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.dataId);
        // Looked up separately from the spawn; the pointer comparison below then shows that the
        // mob refers to the table's own record and not to a copy.
        const MobData* record = ResourceManager::instance().getMobData(c.dataId);
        ASSERT_TRUE(record);
        // The mobs pile up on one spot from case to case. No frame is stepped, so none of them
        // acts or moves before it is checked.
        Mob* mob = a.spawn(c.dataId, 500.f, 300.f);
        ASSERT_TRUE(mob);
        EXPECT_EQ(mob->getType(), OBJECT_MOB);
        EXPECT_EQ(mob->getCamp(), CAMP_MOB);
        EXPECT_EQ(mob->getDataId(), c.dataId);
        EXPECT_EQ(mob->getData(), record);
        EXPECT_EQ(mob->hp, record->HP);
        EXPECT_EQ(mob->maxHp, record->HP);
        EXPECT_EQ(mob->attack, record->ATK);
        EXPECT_EQ(mob->walkSpeed, record->walkSpeed);
        EXPECT_FLOAT_EQ(mob->scale, record->scale);
        EXPECT_EQ(mob->getAILevel(), record->AILevel);
        ASSERT_TRUE(mob->getMobSprite());
        EXPECT_EQ(mob->getMobSprite()->getParent(), a.stage->layer.get());
        ASSERT_TRUE(mob->getAI());
        // typeid on the dereferenced pointer gives the dynamic type, so a class derived from the
        // expected behaviour fails as well.
        EXPECT_TRUE(typeid(*mob->getAI()) == c.behaviour) << typeid(*mob->getAI()).name();
        EXPECT_EQ(mob->hitAnims, c.hitAnims);
        EXPECT_EQ(mob->getSkillIds(), c.skillIds);
        EXPECT_EQ(mob->unitFlags, record->flags);
        // Being rooted is read from the mob, so the two rooted rows expect "idle" here and the
        // other rows "walk".
        EXPECT_EQ(mob->walkAnim, mob->isRooted() ? "idle" : "walk");
    }
}

TEST_F(MobTest, ARootedMobStandsWhereOthersMoveAndARecordWalkWinsOverIt) {
    auto tables = mobTables({mobRecord(1, {{"flags", R"("0")"}}),
                             mobRecord(2, {{"flags", R"("0")"}, {"walk", R"("idle")"}}),
                             mobRecord(3, {{"walk", R"("rise")"}})});
    MobArena& a = open();
    Mob* rooted = a.spawn(*tables, 1, 500.f, 300.f);
    ASSERT_TRUE(rooted);
    EXPECT_TRUE(rooted->isRooted());
    // A rooted mob has no movement animation of its own: walking, rising, jumping and landing all
    // fall back to the idle one. Pointers keep the loop from copying the strings.
    for (const std::string* anim :
         {&rooted->walkAnim, &rooted->idleAnim, &rooted->riseAnim, &rooted->jumpUpAnim, &rooted->landAnim})
        EXPECT_EQ(*anim, "idle");
    // The record names "rise" as the walk because the name has to exist on the skeleton; an
    // unknown one makes the spawn fail, as "moonwalk" does further down.
    Mob* walker = a.spawn(*tables, 3, 600.f, 300.f);
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->walkAnim, "rise");
    // The record sets only the walk, so this is the name an unrooted mob has without help from its
    // record.
    EXPECT_EQ(walker->riseAnim, "rise");
}

// Calls the parser directly on a mob that was never initialised, so neither tables nor an arena
// are needed.
TEST_F(MobTest, SkillIdsSkipEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<int32_t> ids;
    };
    // ",7," splits into an empty piece, "7" and another empty piece, and only the 7 is kept. Empty
    // text gives an empty list, not a single zero.
    for (const Case& c : std::vector<Case>{{"20001,,20002", {20001, 20002}},
                                           {"", {}},
                                           {",7,", {7}},
                                           {"10100,10200,10300", {10100, 10200, 10300}}}) {
        Mob mob(1, 1);
        MobData record;
        record.skillId = c.text;
        mob.loadSkillIds(record);
        EXPECT_EQ(mob.getSkillIds(), c.ids) << c.text;
    }
    // What a mob holds before init has read a record: 1000 health and no behaviour. The first
    // constructor argument comes back as the mob id, the second as the object id.
    Mob fresh(7, 9);
    EXPECT_EQ(fresh.hp, 1000);
    EXPECT_EQ(fresh.maxHp, 1000);
    EXPECT_EQ(fresh.getCamp(), 250);
    EXPECT_EQ(fresh.getId(), 9u);
    EXPECT_EQ(fresh.getMobId(), 7u);
    EXPECT_FALSE(fresh.getAI());
}

TEST_F(MobTest, UnusableRecordsMakeNoMobWithOneLogLine) {
    auto tables =
        mobTables({mobRecord(1, {{"avatar", R"("nosuch")"}}), mobRecord(2, {{"walk", R"("moonwalk")"}})});
    MobArena& a = open();
    // Steps once before the first case, so the hero is settled in the scene and the unit count
    // below starts from one.
    a.step(1);
    struct Case {
        const char* what;
        int dataId;
        bool own;
    };
    // The first case asks the scene's own factory for an id the game's tables lack; the other two
    // go through the arena's overload with the tables made here.
    for (const Case& c : std::vector<Case>{
             {"no record", 424242, false}, {"no skeleton", 1, true}, {"no walk animation", 2, true}}) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so the count covers this spawn alone.
        test_support::LogCapture log;
        Mob* mob = c.own ? a.spawn(*tables, c.dataId, 500.f, 300.f) : a.spawn(c.dataId, 500.f, 300.f);
        EXPECT_FALSE(mob);
        EXPECT_EQ(log.count(), 1u) << log.text();
        // A frame passes before the scene is checked, so a rejected mob that had still been queued
        // to enter would show up in the counts.
        a.step(1);
        EXPECT_TRUE(a.scene->isNoMob());
        // The one unit left is the hero.
        EXPECT_EQ(a.scene->getUnits().size(), 1u);
    }
}

// Unlike a missing skeleton or walk animation, an unknown templateID does not stop the build. The
// mob gets a DummyMobAI and the log says so once per mob.
TEST_F(MobTest, AnUnknownBehaviourIsTheBaseOneWithOneLogLine) {
    auto tables = mobTables({mobRecord(1, {{"templateID", "9"}}), mobRecord(2, {{"templateID", "77"}})});
    MobArena& a = open();
    for (int id : {1, 2}) {
        test_support::LogCapture log;
        Mob* mob = a.spawn(*tables, id, 500.f, 300.f);
        ASSERT_TRUE(mob);
        ASSERT_TRUE(mob->getAI());
        EXPECT_TRUE(typeid(*mob->getAI()) == typeid(DummyMobAI));
        EXPECT_EQ(log.count(), 1u) << log.text();
    }
    a.step(2);
    a.scene->foreachMob([](Mob* mob) { EXPECT_EQ(mob->getAI()->getState(), MobAI::AI_CHASE); });
}

// genMob returns the mob at once, but with a delay the scene counts no mob until the time has run
// out. The smoke is played straight away to cover the wait.
TEST_F(MobTest, ADelayedSpawnWaitsBehindItsSmokeAndEntersAtItsPlace) {
    MobArena& a = open();
    Mob* mob = a.scene->genMob(10101, 500.f, 150.f, 0.f, 0.5f, 1);
    ASSERT_TRUE(mob);
    ASSERT_EQ(a.screen->oneShots.size(), 1u);
    EXPECT_EQ(a.screen->oneShots[0].name, "normal");
    // Map y 150 is depth 300, so the smoke is ordered at 1000 - 300 = 700. Its view height is half
    // the depth again, 150, for a mob on the floor.
    EXPECT_EQ(a.screen->oneShots[0].z, 1000 - 300);
    EXPECT_FLOAT_EQ(a.screen->oneShots[0].x, 500.f);
    EXPECT_FLOAT_EQ(a.screen->oneShots[0].y, 150.f);
    int frames = 0;
    // The cap of 60 frames ends the loop when the mob never enters; the checks below then fail
    // instead of the test hanging.
    while (a.scene->isNoMob() && frames < 60) {
        a.step(1);
        ++frames;
    }
    // Half a second is 30 frames of 1/60 s. The small tolerance absorbs float rounding, and the
    // limit of 31 leaves room for one frame of entering late.
    EXPECT_GE(static_cast<float>(frames) * MobArena::FRAME, 0.5f - 1e-4f);
    EXPECT_LE(frames, 31);
    EXPECT_FALSE(a.scene->isNoMob());
    EXPECT_EQ(mob->getScene(), a.scene.get());
    EXPECT_FLOAT_EQ(mob->getPhysics().getZ(), 300.f);
    EXPECT_FLOAT_EQ(mob->getX(), 500.f);

    // With 0 as the last argument the delay stays but no smoke is added, so the list still has the
    // one entry from before. Ids grow from spawn to spawn.
    Mob* plain = a.scene->genMob(10101, 600.f, 150.f, 0.f, 0.5f, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(a.screen->oneShots.size(), 1u);
    EXPECT_GT(plain->getId(), mob->getId());
}

TEST_F(MobTest, SpawnPointsGivePlaceAndHeight) {
    MobArena& a = open();
    // The arena's map has a single spawn point, so index 5 names none and no mob is made.
    EXPECT_FALSE(a.scene->genMob(10101, 5, false, 0.f, 0));
    Mob* above = a.scene->genMob(10101, 0, true, 0.f, 0);
    ASSERT_TRUE(above);
    EXPECT_FLOAT_EQ(above->getX(), 700.f);
    // The flag lifts the start to height 500 over the point; without it the mob starts on the
    // floor. The depth is 300 in place of the point's 150, because map y counts double.
    EXPECT_FLOAT_EQ(above->getY(), 500.f);
    EXPECT_FLOAT_EQ(above->getZ(), 300.f);
    Mob* floor = a.scene->genMob(10101, 0, false, 0.f, 0);
    ASSERT_TRUE(floor);
    EXPECT_FLOAT_EQ(floor->getY(), 0.f);
}

TEST_F(MobTest, AMobDroppingInWithoutAJumpFallsInItsIdlePose) {
    MobArena& a = open();
    a.step(1);
    // Starts after the first frame, so only lines caused by the falling mob are counted.
    test_support::LogCapture log;
    Mob* jumper = a.scene->genMob(10101, 0, true, 0.f, 0);
    ASSERT_TRUE(jumper);
    // The case depends on a skeleton without this animation. If the asset gains one, pick another
    // mob, or the fallback to idle is no longer exercised.
    ASSERT_FALSE(jumper->getSprite()->hasAnimation(UnitSprite::ANIM_NAME_JUMP_UP));
    // Five frames are a twelfth of a second, too short to fall from height 500; the check on the
    // height confirms that the mob is still in the air.
    a.step(5);
    ASSERT_GT(jumper->getY(), 0.f);
    EXPECT_EQ(jumper->getSprite()->getStateAnim(), UnitSprite::ANIM_NAME_IDLE);
    // The missing jump is an expected case for a mob and must not be logged.
    EXPECT_EQ(log.count(), 0u) << log.text();
}

TEST_F(MobTest, EveryMobProvokesTogetherAndIsVisitedInEntryOrder) {
    MobArena& a = open();
    Mob* first = a.spawn(10101, 400.f, 300.f);
    Mob* second = a.spawn(10302, 1600.f, 300.f);
    ASSERT_TRUE(first && second);
    // The first mob has to own the animation, or the flag check below would test nothing.
    ASSERT_TRUE(first->getSprite()->hasAnimation("provoke"));
    std::vector<Mob*> seen;
    a.scene->foreachMob([&](Mob* m) { seen.push_back(m); });
    EXPECT_EQ(seen, (std::vector<Mob*>{first, second}));
    a.scene->provokeTogether();
    EXPECT_TRUE(first->hasFlag(Unit::ACT_PROVOKE));
    // Whether the second mob provokes depends on its skeleton, so the expected value is asked from
    // the sprite. A mob without the animation is left out of the provoking.
    EXPECT_EQ(second->hasFlag(Unit::ACT_PROVOKE), second->getSprite()->hasAnimation("provoke"));
    // While it provokes a mob's behaviour waits.
    a.step(1);
    EXPECT_EQ(first->getAI()->getState(), MobAI::AI_IDLE);
}

TEST_F(MobTest, TheHealthBarShowsOnAHitAndHidesFiveSecondsLater) {
    MobArena& a = open();
    Mob* mob = a.spawn(10101, 400.f, 300.f);
    ASSERT_TRUE(mob);
    // A quarter of the full health is lost, so the bar is told to go from 100 to 75 percent.
    mob->addHp(-mob->maxHp / 4);
    EXPECT_EQ(a.screen->mobHpVisible, std::vector<bool>{true});
    ASSERT_EQ(a.screen->mobHp.size(), 1u);
    EXPECT_EQ(a.screen->mobHp[0], std::make_pair(100, 75));
    // Two seconds pass before the second hit. If that hit did not restart the five seconds, the
    // bar would hide about three seconds after it.
    a.step(120);
    mob->addHp(-1);
    EXPECT_EQ(a.screen->mobHpVisible, std::vector<bool>{true});  // still shown: no second show
    // About 294 frames. Nearly 6.9 s have passed since the first hit but only 4.9 s since the
    // second, so the bar is still shown because of the restart.
    a.step(static_cast<int>(4.9f / MobArena::FRAME));
    EXPECT_EQ(a.screen->mobHpVisible, std::vector<bool>{true});
    // A further 0.2 s brings the time since the last hit to about 5.1 s, just past the limit.
    a.step(12);
    EXPECT_EQ(a.screen->mobHpVisible, (std::vector<bool>{true, false}));
    a.hero->addHp(-1);  // the hero's bar is not the mob's
    // Two entries, one for each hit on the mob; the hit on the hero adds none.
    EXPECT_EQ(a.screen->mobHp.size(), 2u);
}

TEST_F(MobTest, AStandingMobDiesStandingAndSlidesBackBlinkingThenLeaves) {
    MobArena& a = open();
    Mob* mob = a.spawn(10101, 600.f, 300.f);
    ASSERT_TRUE(mob);
    // The facing decides the direction of the slide: a mob facing left is pushed to the right,
    // with a positive speed.
    mob->setFacing(Object::FACING_LEFT);
    a.step(1);
    const float x0 = mob->getX();
    mob->die();
    // The mob is not removed at once. It stays in the scene as a corpse while the slide and the
    // blinking run.
    EXPECT_EQ(mob->getLiveState(), LIVE_CORPSE);
    EXPECT_EQ(mob->getDeathStance(), STANCE_STAND);
    EXPECT_EQ(mob->getCurrentStateName(), "die");
    EXPECT_FLOAT_EQ(mob->getPhysics().getVX(), physics::combat::shiftDieVx);
    EXPECT_GT(mob->getSprite()->getNumberOfRunningActions(), 0u);
    a.step(10);
    EXPECT_GT(mob->getX(), x0);  // facing left, it slid right
    const int removedBefore = a.screen->spritesRemoved;
    // Waits at most ten seconds for the corpse to go. Afterwards only the scene and the screen are
    // asked, because the mob has left.
    for (int i = 0; i < 600 && !a.scene->isNoMob(); ++i) a.step(1);
    EXPECT_TRUE(a.scene->isNoMob());
    EXPECT_EQ(a.screen->spritesRemoved, removedBefore + 1);
}

// The same death in mid-air for an ordinary and a rooted mob: the first takes the falling stance
// and its "fell" state, the second keeps the standing death.
TEST_F(MobTest, DeathInTheAirFallsUnlessTheMobIsRooted) {
    auto tables = mobTables({mobRecord(1), mobRecord(2, {{"flags", R"("0")"}})});
    struct Case {
        int dataId;
        int32_t deathStance;
        const char* anim;
    };
    MobArena& a = open();
    float x = 400.f;
    for (const Case& c : std::vector<Case>{{1, STANCE_FALL, "fell"}, {2, STANCE_STAND, "die"}}) {
        SCOPED_TRACE(c.anim);
        Mob* mob = a.spawn(*tables, c.dataId, x += 300.f, 300.f);
        ASSERT_TRUE(mob);
        a.step(1);
        // Puts the mob into the air. The height is asserted three frames later, since a death back
        // on the floor would give the standing pose for both cases.
        mob->getPhysics().fall(0.f, 300.f);
        a.step(3);
        ASSERT_GT(mob->getY(), 0.f);
        mob->die();
        EXPECT_EQ(mob->getDeathStance(), c.deathStance);
        EXPECT_EQ(mob->getCurrentStateName(), c.anim);
    }
}

// The second call must find the mob already dead. Otherwise a second blow on a corpse would pay
// the experience and count the kill again.
TEST_F(MobTest, DyingTwiceGivesOneShare) {
    MobArena& a = open();
    Mob* mob = a.spawn(10101, 600.f, 300.f);
    ASSERT_TRUE(mob);
    mob->die();
    mob->die();
    EXPECT_EQ(a.hero->expGained, mob->getData()->exp);
    EXPECT_EQ(a.scene->getKillCount(), 1);
}

// The rewards the pool gives for the first seed from `from` on that gives any, and that seed.
std::vector<Reward> firstDraw(int pool, long& seed) {
    std::vector<Reward> out;
    // The seed advances once more after the draw that succeeds, and the step back below undoes it:
    // if seed 2 is the first to give anything, the loop ends at 3 and 2 is returned. When no seed
    // gives a reward, the list stays empty.
    for (; out.empty() && seed < 1000; ++seed) {
        // Seeding before each draw makes the rewards depend on this seed alone, so the caller can
        // repeat the draw later.
        srand48(seed);
        LottoManager::lotto(pool, out);
    }
    --seed;
    return out;
}

TEST_F(MobTest, DeathGivesExperienceAndLootAsTheLevelAllows) {
    test::LevelTables levels(R"([{"id":3,"condType":1,"arg1":999,"arg2":99}])",
                             R"([{"id":1003,"maxMobNum":4,"group0":"11,0,0,0"}])");
    // These two ids match the level tables above and must change along with them.
    constexpr int NORMAL = 3;
    constexpr int DUNGEON = 1003;
    MobArena& a = open();
    // 7311 lies outside the dungeon loot tables, 7011 inside.
    auto tables = mobTables({mobRecord(1, {{"lottoId", "7311"}, {"exp", "33"}}),
                             mobRecord(2, {{"lottoId", "7011"}, {"exp", "33"}}),
                             mobRecord(3, {{"lottoId", "7311"}, {"flags", R"("1")"}, {"exp", "33"}}),
                             mobRecord(4, {{"lottoId", "0"}, {"exp", "33"}})});
    struct Case {
        const char* what;
        int dataId;
        int levelId;
        bool battleOver;
        bool drops;
    };
    for (const Case& c : std::vector<Case>{{"outside a dungeon", 1, NORMAL, false, true},
                                           {"dungeon, other table", 1, DUNGEON, false, false},
                                           {"dungeon, dungeon table", 2, DUNGEON, false, true},
                                           {"dungeon, drop flag", 3, DUNGEON, false, true},
                                           {"no table", 4, NORMAL, false, false},
                                           {"battle over", 1, NORMAL, true, false}}) {
        SCOPED_TRACE(c.what);
        // Its own level each time: kills count towards a level's finish, which ends the loot.
        auto level = levels.make(c.levelId);
        ASSERT_TRUE(level);
        // The restart also brings a new hero, so the experience checked below starts from zero in
        // each case.
        a.restart(level.get());
        Mob* mob = a.spawn(*tables, c.dataId, 640.f, 320.f);
        ASSERT_TRUE(mob);
        a.step(1);
        long seed = 1;
        // Predicts the loot by drawing from the same pool ahead of the death. A mob with lottoId 0
        // has no pool, so nothing is drawn.
        const std::vector<Reward> expected =
            mob->getData()->lottoId ? firstDraw(mob->getData()->lottoId, seed) : std::vector<Reward>{};
        if (c.battleOver) {
            a.scene->battleComplete();  // kills every mob
        } else {
            // Puts the generator back to where the prediction began. Anything that drew from it in
            // die() before the loot would shift the rewards and break the comparison.
            srand48(seed);
            mob->die();
        }
        // Experience does not depend on the loot rules: it is paid in the dungeon, without a table
        // and when the end of the battle kills the mob.
        EXPECT_EQ(a.hero->expGained, 33);
        // The loot falls as pickups from above the mob; they are in the world from the next frame.
        const float x = mob->getX(), y = mob->getY(), z = mob->getZ();
        a.step(1);
        const std::vector<PickupObj*>& loot = a.scene->getPickups();
        if (!c.drops) {
            EXPECT_TRUE(loot.empty());
            continue;
        }
        // Makes sure a rewarding seed was found, since two empty lists would otherwise count as a
        // match.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(loot.size(), expected.size());
        for (size_t i = 0; i < loot.size(); ++i) {
            // Compared by index, so the pickups have to come in the order of the draw.
            EXPECT_EQ((Reward{loot[i]->getItemId(), loot[i]->getCount()}), expected[i]);
            EXPECT_NEAR(loot[i]->getX(), x, 1.f);
            EXPECT_GT(loot[i]->getY(), y + 50.f);  // it started 100 up and has begun to fall
            EXPECT_NEAR(loot[i]->getZ(), z, 1.f);
        }
    }
}

// The level's condition names mob 10101 in arg1, which makes that mob its boss; 10302 is not named
// and serves as the counterexample.
TEST_F(MobTest, ABossOfTheLevelGetsTheBossShadow) {
    test::LevelTables levels(R"([{"id":3,"condType":1,"arg1":10101,"arg2":99}])");
    auto level = levels.make(3);
    MobArena& a = open(level.get());
    Mob* boss = a.spawn(10101, 500.f, 300.f);
    Mob* other = a.spawn(10302, 700.f, 300.f);
    ASSERT_TRUE(boss && other);
    EXPECT_TRUE(a.scene->isBossMob(10101));
    EXPECT_FALSE(a.scene->isBossMob(10302));
    // The boss ring is a second image under the mob.
    EXPECT_TRUE(boss->getMobSprite()->getRingImage());
    EXPECT_FALSE(other->getMobSprite()->getRingImage());
}

}  // namespace
}  // namespace zol
