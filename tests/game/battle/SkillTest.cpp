/*
 * Casts skills between two stub units in a stub world and checks how strikes are counted, how
 * damage is split, reduced and doubled, and what a cast raises, spawns or reports. Most tests fill
 * a record, hand it to a unit through give, then drive the cast in order: startAttack, one
 * attack-begin event per strike, attack on a target, finishAttack. A skill reads its record
 * through the pointer it was made from, so a test can change the record between casts. Crit rolls
 * come from lrand48, so tests that need a known roll seed it just before the attack.
 */
#include "battle/Skill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "battle/CombatWorld.h"
#include "battle/ObjectType.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"

namespace zol {
namespace {

using test::CombatTestUnit;
using test::CombatWorld;

// Fills the act slots from the front by index without growing them, so the list must fit the slots
// a fresh record has. actCount marks how many are in use.
SkillData skillWithActs(std::vector<std::pair<std::string, int>> acts, int attack = 100, float pct = 1.f) {
    SkillData d;
    d.id = 20001;
    d.type = 1;
    d.attack = attack;
    d.attackPct = pct;
    d.actCount = static_cast<int>(acts.size());
    for (size_t i = 0; i < acts.size(); ++i) {
        d.acts[i].act = acts[i].first;
        d.acts[i].loop = acts[i].second;
    }
    return d;
}

// Puts a hero and a mob 30 units apart on the same ground and depth. The option and combat
// settings are global, so TearDown puts their defaults back for the next test.
class SkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        option::disableSound = 1;
        physics::combat::setDefaults();
        world.add(caster);
        world.add(target);
        // With no attack of its own the caster adds nothing, so a cast's total is the record's
        // attack alone: 100 + 1 x 0 = 100.
        caster.attack = 0;
        caster.crtRate = -100;  // no crits unless a test asks for them
        caster.place(100.f, 0.f, 300.f);
        target.place(130.f, 0.f, 300.f);
    }
    void TearDown() override {
        option::setDefaults();
        physics::combat::setDefaults();
    }
    // Adds the skill to the caster and returns it, owned by the caster.
    Skill* give(const SkillData& d) {
        Skill* s = Skill::makeSkill(&d);
        caster.addSkill(s);
        // Until an owner is set the strike count stays 1, since the strikes per act are asked of
        // the owner.
        s->setOwner(&caster);
        return s;
    }
    // Starts a cast and opens strike number `strike` (0 for the first).
    void castToStrike(Skill* s, int strike) {
        caster.startAttack(s);
        // The bound is inclusive because strike numbers start at 0: strike 2 takes three
        // attack-begin events.
        for (int i = 0; i <= strike; ++i) caster.send(SpriteEvent::TYPE_ATTACK_BEGIN);
    }

    // Members are destroyed in reverse order, so both units go before the world they were added
    // to.
    CombatWorld world;
    CombatTestUnit caster{OBJECT_PLAYER, 1, CAMP_HERO};
    CombatTestUnit target{OBJECT_MOB, 2, CAMP_MOB};
};

// The count is the sum over the acts of attack-begin events times loops, raised to 1 when it comes
// to 0. Act a with 2 events played twice and b with 1 played once give 2 x 2 + 1 x 1 = 5; 4 events
// played 0 times give 0, hence 1.
TEST_F(SkillTest, StrikesAreCountedOverTheUsedActsTimesTheirLoopsAndAreAtLeastOne) {
    struct Case {
        std::vector<std::pair<std::string, int>> acts;
        std::map<std::string, int> strikes;
        int expected;
    };
    const std::vector<Case> cases = {
        {{{"a", 1}}, {}, 1},                                     // no attack_begin at all
        {{{"a", 1}}, {{"a", 3}}, 3},
        {{{"a", 2}, {"b", 1}}, {{"a", 2}, {"b", 1}}, 5},
        {{{"a", 0}}, {{"a", 4}}, 1},                             // an act played no time
        {{}, {{"a", 4}}, 1},
    };
    for (const Case& c : cases) {
        caster.strikesPerAct = c.strikes;
        SkillData d = skillWithActs(c.acts);
        std::unique_ptr<Skill> s(Skill::makeSkill(&d));
        EXPECT_EQ(s->getHitCount(), 1) << "before an owner";
        s->setOwner(&caster);
        EXPECT_EQ(s->getHitCount(), c.expected) << c.acts.size() << " acts";
    }
}

// Each strike gets the total divided by the count in whole numbers, and the last one also takes
// what is left: 100 over 3 is 33, 33 and 100 - 66 = 34. No damage is lost to rounding.
TEST_F(SkillTest, TheCastsDamageIsSplitEvenlyWithTheRemainderOnTheLastStrike) {
    caster.strikesPerAct = {{"a", 3}};
    SkillData d = skillWithActs({{"a", 1}}, 100, 1.f);
    Skill* s = give(d);
    caster.startAttack(s);
    EXPECT_EQ(s->getTotalDamage(), 100u);
    EXPECT_EQ(s->getHitDamage(), (std::vector<int32_t>{33, 33, 34}));

    // 10 + 1.5 x 61 = 101.5, truncated; four strikes.
    caster.strikesPerAct = {{"a", 2}};
    SkillData d2 = skillWithActs({{"a", 2}}, 10, 1.5f);
    d2.id = 20002;
    Skill* s2 = give(d2);
    // Raised after the skill was handed over but before the cast, so the total must be worked out
    // when the cast starts.
    caster.attack = 61;
    caster.startAttack(s2);
    EXPECT_EQ(s2->getTotalDamage(), 101u);
    EXPECT_EQ(s2->getHitDamage(), (std::vector<int32_t>{25, 25, 25, 26}));
    // No attack-begin has been sent for this cast, so its first strike takes the number after the
    // caster's current one.
    EXPECT_EQ(s2->getFirstSeqno(), caster.getAttackSeqno() + 1);
}

// A strike deals its share less armour / strikes, but no less than 1: 33 - 90 / 3 = 3, and 33 -
// 200 / 3 = -33 becomes 1. A strike number past the counted ones has no share and deals 0, so the
// minimum doesn't apply to it.
TEST_F(SkillTest, ArmourIsSharedOverTheStrikesAndEachStrikeDealsAtLeastOne) {
    caster.strikesPerAct = {{"a", 3}};
    SkillData d = skillWithActs({{"a", 1}}, 100);
    Skill* s = give(d);
    struct Case {
        int armor;
        int strike;
        int expected;
    };
    // Shares 33, 33, 34; the armour is divided by 3 strikes, whole numbers only.
    const Case cases[] = {
        {0, 0, 33}, {0, 1, 33}, {0, 2, 34},
        {5, 0, 32},               // 5 / 3 = 1
        {90, 0, 3}, {90, 2, 4},   // 90 / 3 = 30
        {200, 0, 1}, {200, 2, 1}, // 66 more than the share
        {0, 3, 0},                // a strike beyond the counted ones
        {90, 3, 0},
    };
    for (const Case& c : cases) {
        target.armor = c.armor;
        castToStrike(s, c.strike);
        EXPECT_EQ(s->calcDamage(&target), c.expected) << "armour " << c.armor << " strike " << c.strike;
        // Ends the cast so that the next row starts again from strike 0.
        caster.finishAttack();
    }
}

TEST_F(SkillTest, AStrikeCritsWhenTheRollIsAtMostTheCombinedRateAndThenDealsDouble) {
    caster.strikesPerAct = {{"a", 1}};
    SkillData d = skillWithActs({{"a", 1}}, 40);
    Skill* s = give(d);
    // The roll the next strike will make, read from the same seed.
    srand48(1234);
    const int roll = static_cast<int>(lrand48() % 100);
    struct Case {
        int skillRate;
        int casterRate;
        bool critical;
    };
    // The rates are built around the roll to test the boundary: a sum equal to it crits, one less
    // doesn't. roll / 2 and roll - roll / 2 add up to the roll even when it is odd, and 100 covers
    // every roll from 0 to 99.
    const Case cases[] = {
        {roll, 0, true},       {0, roll, true},  {roll - 1, 0, false},
        {roll / 2, roll - roll / 2, true}, {-1 - roll, 0, false}, {100, 0, true},
    };
    for (const Case& c : cases) {
        d.crtRate = c.skillRate;
        caster.crtRate = c.casterRate;
        target.hp = 1000;
        castToStrike(s, 0);
        // Seeded after the cast has begun, so the crit roll is the first number drawn from the
        // seed whatever the start of the cast may have drawn.
        srand48(1234);
        s->attack(&target);
        EXPECT_EQ(1000 - target.hp, c.critical ? 80 : 40) << "rates " << c.skillRate << " + " << c.casterRate
                                                          << " against roll " << roll;
        caster.finishAttack();
    }
}

// The comparison includes equality, so a combined rate of 0 leaves about one chance in a hundred.
// Ruling crits out takes a negative sum, which is why the fixture uses -100.
TEST_F(SkillTest, ACombinedRateOfZeroStillCritsWhenTheRollIsZero) {
    caster.strikesPerAct = {{"a", 1}};
    SkillData d = skillWithActs({{"a", 1}}, 40);
    Skill* s = give(d);
    caster.crtRate = 0;
    // Find a seed whose first roll is 0 and one whose first roll is 1.
    long zeroSeed = -1, oneSeed = -1;
    // Stops once both seeds are found and keeps the first of each. If the range runs out, a seed
    // stays -1 and the asserts below end the test.
    for (long seed = 1; seed < 100000 && (zeroSeed < 0 || oneSeed < 0); ++seed) {
        srand48(seed);
        const long r = lrand48() % 100;
        if (r == 0 && zeroSeed < 0) zeroSeed = seed;
        if (r == 1 && oneSeed < 0) oneSeed = seed;
    }
    ASSERT_GE(zeroSeed, 0);
    ASSERT_GE(oneSeed, 0);
    for (auto [seed, lost] : {std::pair{zeroSeed, 80}, std::pair{oneSeed, 40}}) {
        target.hp = 1000;
        castToStrike(s, 0);
        srand48(seed);
        s->attack(&target);
        EXPECT_EQ(1000 - target.hp, lost) << "seed " << seed;
        caster.finishAttack();
    }
}

// A strike's share isn't divided among its targets: strike 1 of 100 over 3 takes 33 from both. The
// landed count and the combo go up per target, so one strike can add 2.
TEST_F(SkillTest, TwoTargetsOfOneStrikeGetTheSameShareAndBothCountAsLanded) {
    CombatTestUnit second{OBJECT_MOB, 3, CAMP_MOB};
    world.add(second);
    second.place(130.f, 0.f, 300.f);
    caster.strikesPerAct = {{"a", 3}};
    SkillData d = skillWithActs({{"a", 1}}, 100);
    Skill* s = give(d);
    castToStrike(s, 1);
    s->attack(&target);
    s->attack(&second);
    EXPECT_EQ(target.hp, 1000 - 33);
    EXPECT_EQ(second.hp, 1000 - 33);
    EXPECT_EQ(s->getHitsLanded(), 2);
    EXPECT_EQ(world.comboHits[CAMP_HERO], 2);
    // Started again without finishing the first cast, which shows that the start itself clears the
    // count.
    caster.startAttack(s);
    EXPECT_EQ(s->getHitsLanded(), 0) << "a new cast starts counting again";
}

TEST_F(SkillTest, ReachCooldownAndDepthToleranceComeFromTheRecord) {
    SkillData d = skillWithActs({{"a", 1}});
    d.range = 180.f;
    d.cooldown = 1.2345f;
    d.zTolerance = 0.f;
    std::unique_ptr<Skill> s(Skill::makeSkill(&d));
    EXPECT_EQ(s->range(), 180.f);
    // 1.2345 is scaled by 1000 and kept as a whole number.
    EXPECT_EQ(s->cooldown(), 1234);
    EXPECT_EQ(s->type(), 1);
    EXPECT_EQ(s->zTolerance(), 10.f) << "0 falls back to the global tolerance";
    // The fallback is read on each call, so a change to the global shows at once in a skill
    // already made.
    physics::combat::zTolerance = 14.f;
    EXPECT_EQ(s->zTolerance(), 14.f);
    d.zTolerance = 25.f;
    EXPECT_EQ(s->zTolerance(), 25.f);
    EXPECT_FALSE(s->usable()) << "no owner";
    s->setOwner(&caster);
    EXPECT_TRUE(s->usable());
    caster.hp = 1;
    caster.addHp(-1);
    EXPECT_FALSE(s->usable()) << "a dead owner";
    EXPECT_EQ(Skill::makeSkill(static_cast<const SkillData*>(nullptr)), nullptr);
}

// startAttack takes only a skill owned by the unit it is called on. A refused start leaves the
// battle state, the current skill and the cooldown as they were.
TEST_F(SkillTest, ASkillWithoutThisOwnerIsNotCastAndAnOwnerlessOneDoesNothing) {
    SkillData d = skillWithActs({{"a", 1}});
    std::unique_ptr<Skill> loose(Skill::makeSkill(&d));
    caster.startAttack(loose.get());
    EXPECT_EQ(caster.getBattleState(), BATTLE_NONE);
    EXPECT_EQ(caster.getCurrentSkill(), nullptr);
    EXPECT_FALSE(caster.isSkillCooling(d.id));
    // Called directly, past the unit's own check, to reach the skill's handling of a missing
    // owner.
    loose->startCast();
    loose->attack(&target);
    loose->finishCast();
    EXPECT_EQ(loose->calcDamage(&target), 0);
    EXPECT_EQ(target.hp, 1000);
    loose->setOwner(&target);
    caster.startAttack(loose.get());
    EXPECT_EQ(caster.getCurrentSkill(), nullptr) << "another unit's skill";
}

// startAttack raises the flags named in the record and finishAttack drops them. While
// invincibility is up, canBeAttacked is false.
TEST_F(SkillTest, IronBodyAndInvincibilityLastExactlyAsLongAsTheCast) {
    SkillData d = skillWithActs({{"a", 1}});
    d.flags = Skill::FLAG_IRON_BODY | Skill::FLAG_INVINCIBLE;
    Skill* s = give(d);
    caster.startAttack(s);
    EXPECT_TRUE(caster.hasFlag(Unit::ACT_IRON_BODY));
    EXPECT_TRUE(caster.hasFlag(Unit::ACT_INVINCIBLE));
    EXPECT_FALSE(caster.canBeAttacked());
    caster.finishAttack();
    EXPECT_FALSE(caster.hasFlag(Unit::ACT_IRON_BODY));
    EXPECT_FALSE(caster.hasFlag(Unit::ACT_INVINCIBLE));
    EXPECT_TRUE(caster.canBeAttacked());

    d.flags = 0;
    SkillData plain = d;
    plain.id = 20003;
    caster.startAttack(give(plain));
    EXPECT_FALSE(caster.hasFlag(Unit::ACT_IRON_BODY | Unit::ACT_INVINCIBLE));
}

TEST_F(SkillTest, TheSummoningSkillCallsTwoHelpersAboveAndBelowTheCasterWhenItEnds) {
    CombatTestUnit shaman{OBJECT_MOB, 5, CAMP_MOB};
    world.add(shaman);
    shaman.dataId = 10407;
    shaman.place(500.f, 0.f, 260.f);  // drawn at (500, 130)
    SkillData d = skillWithActs({{"a", 1}});
    d.id = Skill::ID_SUMMON;
    Skill* s = Skill::makeSkill(&d);
    shaman.addSkill(s);
    s->setOwner(&shaman);
    shaman.startAttack(s);
    EXPECT_TRUE(world.spawns.empty()) << "only when the cast ends";
    shaman.finishAttack();
    // The helpers stand 100 above and below the drawn height of 130: 130 + 100 = 230 and 130 - 100
    // = 30.
    const std::vector<CombatWorld::Spawn> expected = {{11307, 500.f, 230.f, 0.f, 0.f, 0},
                                                      {11407, 500.f, 30.f, 0.f, 0.f, 0}};
    EXPECT_EQ(world.spawns, expected);
    // The same unit casts again with only the skill's id changed, so the unchanged spawn count
    // shows that the id decides.
    d.id = 20046;
    SkillData other = d;
    Skill* plain = Skill::makeSkill(&other);
    shaman.addSkill(plain);
    plain->setOwner(&shaman);
    shaman.startAttack(plain);
    shaman.finishAttack();
    EXPECT_EQ(world.spawns.size(), 2u);
}

TEST_F(SkillTest, ACastThatHitsNobodyCountsAsAMissOnlyForTheHerosThreeChains) {
    ResourceManager tables;
    tables.loadConfigData("achievement.json", R"([{"id":15,"type":1,"name":"m","level1":10,"level2":50,"level3":100}])");
    tables.loadAchievementData();
    test_support::TempSaveStore save;
    ASSERT_TRUE(save.open());
    AchievementManager& achievements = AchievementManager::instance();
    achievements.init(tables);
    ASSERT_TRUE(achievements.getAchievement(AchievementManager::ID_MISSED_SKILLS));
    // Looks the achievement up on each call, so it reads the value after the latest cast.
    auto misses = [&] { return achievements.getAchievement(AchievementManager::ID_MISSED_SKILLS)->value; };
    struct Case {
        int id;
        bool hits;
        int missesAfter;
    };
    // missesAfter is a running total, so the order of the rows matters. A miss is added when the
    // cast ends with nothing landed and the id belongs to a chain: 10305 adds one when it misses
    // and none when it hits.
    const Case cases[] = {
        {10100, false, 1}, {10219, false, 2}, {10305, false, 3}, {10305, true, 3},
        {10001, false, 3}, {10400, false, 3}, {20047, false, 3},
    };
    for (const Case& c : cases) {
        SkillData d = skillWithActs({{"a", 1}});
        d.id = c.id;
        Skill* s = give(d);
        caster.startAttack(s);
        caster.send(SpriteEvent::TYPE_ATTACK_BEGIN);
        if (c.hits) s->attack(&target);
        caster.finishAttack();
        EXPECT_EQ(misses(), c.missesAfter) << c.id << (c.hits ? " hitting" : " missing");
    }
    // The manager is a singleton that was set up from this test's local tables, so the progress
    // tables are dropped before those go out of scope.
    test_support::forgetProgressTables();
}

TEST(HitTables, SparkRotationsFanOutInTenDegreeStepsAndBloodFollowsItsSize) {
    // The angle is -40 + 10 x (n mod 9), so it wraps after nine sparks: 13 mod 9 = 4 gives 0.
    const std::pair<int, float> rotations[] = {{0, -40.f}, {4, 0.f}, {8, 40.f}, {9, -40.f}, {13, 0.f}, {17, 40.f}};
    for (auto [n, deg] : rotations) EXPECT_EQ(Hit::calcRotate(99, n), deg) << n;
    struct Blood {
        int size, pick;
        const char* name;
    };
    // The size sets which names can come up and the pick chooses among them; in these rows an even
    // pick ends in 0 and an odd one in 1. Sizes 0 and 5 have no name and give null, which a caller
    // has to handle.
    const Blood blood[] = {{1, 0, "tiny0"}, {1, 5, "small1"}, {2, 3, "small1"}, {3, 0, "small0"},
                           {3, 3, "mid1"},  {4, 0, "mid0"},   {4, 2, "big0"}, {4, 5, "big1"}};
    for (const Blood& b : blood) EXPECT_STREQ(bloodAnimationName(b.size, b.pick), b.name) << b.size << "/" << b.pick;
    EXPECT_EQ(bloodAnimationName(0, 0), nullptr);
    EXPECT_EQ(bloodAnimationName(5, 0), nullptr);
}

}  // namespace
}  // namespace zol
