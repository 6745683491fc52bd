/*
 * Puts a hero and a mob into a small combat world and checks the hit points, stances, battle
 * states and world callbacks that the battle rules produce. An attack runs in a set order:
 * startAttack takes a skill, a sprite event opens a strike window with its box, updateAttack
 * compares boxes and deals the damage, and later events close the window and end the attack. The
 * tests send those events by hand, so no animation has to play and the timing is exact. Physics
 * and option values are globals, so they are put back to defaults around the tests. The last part
 * runs one scripted fight twice from the same seed and compares the logs.
 */
#include "battle/Unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "battle/CombatWorld.h"
#include "battle/ObjectType.h"
#include "battle/Skill.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"

namespace zol {
namespace {

using test::CombatTestUnit;
using test::CombatWorld;

// One frame at 60 per second is about 16.67 ms. The cooldown test relies on the fraction being
// dropped, which leaves 16 ms a frame.
constexpr float kDt = 1.f / 60.f;

// Builds a record with a single act that callers adjust before making a skill of it. The act name
// has to match the key in strikesPerAct: with two strikes listed for "punch", an attack of 100 is
// dealt as 50 per strike, the step seen in many expectations below.
SkillData meleeSkill(int id, int attack, int xforce, int yforce) {
    SkillData d;
    d.id = id;
    d.type = 0;
    d.attack = attack;
    d.actCount = 1;
    d.acts[0].act = "punch";
    d.acts[0].loop = 1;
    d.acts[0].xforce = xforce;
    d.acts[0].yforce = yforce;
    return d;
}

// A strike box reaching 60 units in front of the attacker's feet.
constexpr Rect2D kReach{0.f, 10.f, 60.f, 90.f};

// The hero stands at x 100 and the mob at 140. The mob's body starts 20 units left of its feet, at
// 120, so a strike box covering 100 to 160 overlaps it without any movement.
class UnitCombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        option::disableSound = 1;
        physics::combat::setDefaults();
        physics::env::setDefaults();
        world.add(hero);
        world.add(mob);
        // With no attack of its own and a critical rate far below zero, the hero adds nothing to
        // the skill's damage, so hit points can be compared exactly.
        hero.attack = 0;
        hero.crtRate = -100;
        hero.strikesPerAct = {{"punch", 2}};
        hero.place(100.f, 0.f, 300.f);
        mob.place(140.f, 0.f, 300.f);
    }
    // Tests such as the launcher one overwrite the global tuning, and without this reset their
    // values would leak into whichever test runs next.
    void TearDown() override {
        option::setDefaults();
        physics::combat::setDefaults();
        physics::env::setDefaults();
    }
    // The skill reads its record for as long as it lives: the fixture keeps a copy.
    Skill* give(const SkillData& d) {
        // Growing a deque at its end leaves references to its elements valid. A vector could move
        // the records while earlier skills still point at them.
        Skill* s = Skill::makeSkill(&records.emplace_back(d));
        hero.addSkill(s);
        s->setOwner(&hero);
        return s;
    }
    // Advances only the unit passed in: timers first, then movement, then the hit test, so boxes
    // are compared at the new frame's position. The other unit stays frozen unless the test
    // refreshes it.
    void frames(CombatTestUnit& u, int n) {
        for (int i = 0; i < n; ++i) {
            u.update(kDt);
            u.getPhysics().refresh(kDt);
            u.updateAttack();
        }
    }

    // Members are destroyed in reverse order, so the units go first, then the world, and last the
    // records that the hero's skills read. Keep the records on top.
    std::deque<SkillData> records;
    CombatWorld world;
    CombatTestUnit hero{OBJECT_PLAYER, 1, CAMP_HERO};
    CombatTestUnit mob{OBJECT_MOB, 2, CAMP_MOB};
};

TEST_F(UnitCombatTest, BoxesAreMirroredForALeftFacingUnitAndScaled) {
    hero.localBody = {-10.f, 0.f, 30.f, 80.f};
    hero.scale = 2.f;
    // Scale applies to the local box before the position is added: 100 - 10 * 2 = 80 and 100 + 30
    // * 2 = 160. Facing left swaps the sides, giving 100 - 60 = 40 and 100 + 20 = 120.
    EXPECT_EQ(hero.getBodyBox(), (Rect2D{80.f, 0.f, 160.f, 160.f}));
    hero.setFacing(Object::FACING_LEFT);
    EXPECT_EQ(hero.getBodyBox(), (Rect2D{40.f, 0.f, 120.f, 160.f}));
    EXPECT_EQ(hero.getPhysics().getDirX(), -1);
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    // The strike box goes through the same mirror and scale: its far edge of 60 becomes 120 units
    // to the left, so it spans -20 to 100, and its heights 10 to 90 double to 20 to 180.
    EXPECT_EQ(hero.getAttackBox(), (Rect2D{-20.f, 20.f, 100.f, 180.f}));
    hero.send(SpriteEvent::TYPE_ATTACK_END);
    EXPECT_TRUE(hero.getAttackBox().isEmpty());
    EXPECT_EQ(hero.getCoverZOrder(), 300.f - 10.f);
    hero.attack = 30;
    hero.armor = 12;
    hero.crtRate = 4;
    hero.refreshCombatPower();
    // Attack and armor weigh the same: 42 * 22 + 4 * 220 = 924 + 880 = 1804.
    EXPECT_EQ(hero.combatPower, (30 + 12) * 22 + 4 * 220);
}

TEST_F(UnitCombatTest, OneStrikeHitsEachTargetOnceHoweverLongTheBoxesOverlap) {
    Skill* s = give(meleeSkill(10001, 100, 0, 0));
    hero.startAttack(s);
    EXPECT_EQ(hero.getBattleState(), BATTLE_ATTACK);
    EXPECT_FALSE(hero.canAttack());
    frames(hero, 5);
    EXPECT_EQ(mob.hp, 1000) << "no hit before the attack window opens";
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    EXPECT_TRUE(hero.isAttacking());
    // The mob is put back in place after each frame because the first hit makes it slide. Thirty
    // overlapping frames must still cost it one strike of 50.
    for (int i = 0; i < 30; ++i) {
        frames(hero, 1);
        mob.getPhysics().refresh(kDt);
        mob.place(140.f, 0.f, 300.f);  // keep the boxes overlapping
    }
    EXPECT_EQ(mob.hp, 1000 - 50);
    // The target remembers the number of the attacker's strike that last hit it. That is what
    // blocks repeats, and a new ATTACK_BEGIN brings a new number, so the second strike lands.
    EXPECT_EQ(mob.lastHitSeqno(hero), hero.getAttackSeqno());
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);  // the second strike of the same animation
    frames(hero, 10);
    EXPECT_EQ(mob.hp, 1000 - 100);
    EXPECT_EQ(s->getHitsLanded(), 2);
    hero.send(SpriteEvent::TYPE_ATTACK_END);
    EXPECT_FALSE(hero.isAttacking());
}

TEST_F(UnitCombatTest, DepthToleranceAcceptsItsOwnLimitAndNothingBeyond) {
    SkillData d = meleeSkill(10001, 100, 0, 0);
    struct Case {
        float skillTolerance;
        float dz;
        bool hit;
    };
    // A skill tolerance of 0 falls back to a limit of 10, while 25 replaces it. The limit itself
    // still hits, in both directions. The offsets are multiples of 0.25, which floats hold
    // exactly, so no rounding blurs the edge.
    const Case cases[] = {
        {0.f, 0.f, true},    {0.f, 10.f, true},   {0.f, -10.f, true}, {0.f, 10.5f, false},
        {0.f, -10.5f, false}, {25.f, 25.f, true}, {25.f, 25.25f, false}, {25.f, 20.f, true},
    };
    for (const Case& c : cases) {
        d.zTolerance = c.skillTolerance;
        Skill* s = give(d);
        mob.hp = 1000;
        mob.place(140.f, 0.f, 300.f + c.dz);
        hero.startAttack(s);
        hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
        hero.updateAttack();
        EXPECT_EQ(mob.hp < 1000, c.hit) << "tolerance " << c.skillTolerance << " dz " << c.dz;
        // Each case needs an idle hero, so the attack is closed and the battle state cleared
        // before the next skill starts.
        hero.finishAttack();
        hero.setBattleState(BATTLE_NONE);
    }
}

TEST_F(UnitCombatTest, BoxesThatOnlyTouchOrAnUnopenedWindowDoNotHit) {
    Skill* s = give(meleeSkill(10001, 100, 0, 0));
    mob.place(180.f, 0.f, 300.f);  // body from 160: the reach ends exactly there
    hero.startAttack(s);
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 1000);
    // One unit closer the body starts at 159 and overlaps the reach by 1. The window is still open
    // and the earlier miss did not use up the strike, so the same strike now hits.
    mob.place(179.f, 0.f, 300.f);
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 950);
    mob.setCamp(CAMP_HERO);
    // A fresh strike is opened on purpose. Without it the mob would be spared for having been hit
    // already, and the camp check would go untested.
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 950) << "a friend is never hit";
}

TEST_F(UnitCombatTest, APlainHitSlidesTheStandingTargetAndShakesOnlyItsPicture) {
    // Calls the hit reaction directly, with damage 10, a sideways push of 150 and no lift, so
    // neither a skill nor a strike window is involved.
    mob.beAttacked(&hero, 10, 150.f, 0.f);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_SHIFT);
    EXPECT_EQ(mob.getPhysics().getVX(), 150.f);
    EXPECT_EQ(mob.getCurrentStateName(), "hit");
    EXPECT_EQ(mob.getBattleState(), BATTLE_HURT);
    EXPECT_TRUE(mob.hasFlag(Unit::ACT_BUSY));
    EXPECT_TRUE(mob.isShaking());
    EXPECT_EQ(mob.getFacing(), Object::FACING_LEFT) << "a mob turns to its attacker";
    float vx = 0.f, vy = 0.f;
    mob.updateShake(0.1f, &vx, &vy);
    EXPECT_EQ(vx, 0.f);
    EXPECT_LE(std::abs(vy), 5.f);
    // The two steps add up to 0.35 s, past the 0.3 s the shake lasts. The unit's own height stays
    // 0 throughout, since the offset is handed back through the out parameters.
    mob.updateShake(0.25f, &vx, &vy);
    EXPECT_FALSE(mob.isShaking()) << "over after 0.3 s";
    EXPECT_EQ(mob.getY(), 0.f);

    // Hurt ends with the hurt animation.
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(mob.getBattleState(), BATTLE_NONE);
    EXPECT_FALSE(mob.hasFlag(Unit::ACT_BUSY));

    // Attacked by a unit facing left the push goes left.
    hero.setFacing(Object::FACING_LEFT);
    mob.beAttacked(&hero, 10, 150.f, 0.f);
    EXPECT_EQ(mob.getPhysics().getVX(), -150.f);
}

TEST_F(UnitCombatTest, AStrikeWhoseActTheSpriteDoesNotPlayPushesNothing) {
    // The record asks for a push of 150 and a lift of 300, but no ACT_BEGIN is sent, so no act is
    // current to supply them. The damage of 50 still lands and the target still enters the shift
    // stance, with zero speed.
    Skill* s = give(meleeSkill(10001, 100, 150, 300));
    hero.startAttack(s);
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 950);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_SHIFT);
    EXPECT_EQ(mob.getPhysics().getVX(), 0.f);
    EXPECT_EQ(mob.getY(), 0.f);
    EXPECT_TRUE(world.shakes.empty());
}

TEST_F(UnitCombatTest, HurtAnimationsAreChosenInTurnByTheAttackersStrike) {
    mob.hitAnims = {"hit0", "hit1"};
    // The strike number modulo the number of hurt animations picks the one to play. The starting
    // number is read rather than assumed, so the test holds whether it is odd or even.
    const uint32_t first = hero.getAttackSeqno();
    mob.beAttacked(&hero, 1, 0.f, 0.f);
    EXPECT_EQ(mob.getCurrentStateName(), mob.hitAnims[first % 2]);
    hero.nextAttackSeqno();
    mob.beAttacked(&hero, 1, 0.f, 0.f);
    EXPECT_EQ(mob.getCurrentStateName(), mob.hitAnims[(first + 1) % 2]);
}

TEST_F(UnitCombatTest, ALauncherSendsTheTargetUpThenItFallsBouncesLiesAndRises) {
    // The shipped tuning: a terminal speed high enough for the landing to bounce.
    physics::env::gravity = 1200.f;
    physics::env::maxYVelocity = 600.f;
    mob.beAttacked(&hero, 10, 50.f, 300.f);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_FALL);
    EXPECT_EQ(mob.getCurrentStateName(), "fell");
    int events = 0;
    mob.addEventListener(Unit::UNIT_EVENT_RISE_END, [&](Event&) { ++events; });
    float peak = 0.f;
    bool bounced = false;
    // The cap of 600 frames, ten seconds, stops the test from hanging if the unit does not come to
    // rest.
    for (int i = 0; i < 600 && mob.getPhysics().stance() != STANCE_LIE; ++i) {
        mob.getPhysics().refresh(kDt);
        peak = std::max(peak, mob.getY());
        bounced = bounced || mob.isBouncing();
        if (mob.isBouncing()) {
            EXPECT_FALSE(mob.canBeAttacked());
        }
    }
    // Up at 300 under the default gravity: a peak near 300^2 / (2 g).
    EXPECT_NEAR(peak, 300.f * 300.f / (2.f * physics::env::gravity), 6.f);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_LIE);
    EXPECT_EQ(mob.getCurrentStateName(), "lie");
    EXPECT_EQ(mob.getY(), 0.f);
    EXPECT_TRUE(bounced) << "it came down faster than the bounce threshold";
    EXPECT_FALSE(mob.isBouncing());
    // The count of hits taken in the air is cleared once the unit lies, not at the bounce before
    // it.
    EXPECT_EQ(mob.airHits, 0);
    EXPECT_FALSE(mob.canBeAttacked()) << "lying";
    EXPECT_EQ(mob.getBattleState(), BATTLE_HURT);
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);  // "lie" ends: the hurt is over and the unit rises
    EXPECT_EQ(mob.getBattleState(), BATTLE_NONE);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_RISE);
    EXPECT_EQ(mob.getCurrentStateName(), "rise");
    EXPECT_FALSE(mob.canBeAttacked());
    EXPECT_FALSE(mob.canWalk());
    // Getting up takes two animation ends: the first turns lying into rising, this one turns
    // rising into standing and fires the rise event exactly once.
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_STAND);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(mob.canAttack());
}

TEST_F(UnitCombatTest, HardLandingsBounceAtHalfSpeedCappedAndSoftOnesSettle) {
    struct Case {
        float impact;
        bool bounces;
        float up;
    };
    // An impact must be faster than 200 to bounce, and 200 itself settles. The rebound is half the
    // impact with a ceiling of 300, so 601 gives 300 rather than 300.5. The 100.5 expected for
    // 201.7 is half of 201: the fraction goes before the halving.
    const Case cases[] = {{-250.f, true, 125.f}, {-200.f, false, 0.f}, {-199.f, false, 0.f},
                          {-601.f, true, 300.f}, {-2000.f, true, 300.f}, {-201.7f, true, 100.5f}};
    for (const Case& c : cases) {
        mob.place(140.f, 0.f, 300.f);
        // Starts from a count that is not zero, so keeping it through a bounce and clearing it on
        // a settled landing can be told apart.
        mob.airHits = 5;
        mob.getPhysics().fall(0.f, 0.f);
        // The speed is set after fall() so that land() sees the exact impact of the case.
        mob.getPhysics().setVY(c.impact);
        mob.land();
        EXPECT_EQ(mob.isBouncing(), c.bounces) << c.impact;
        EXPECT_EQ(mob.getCurrentStateName(), "lie");
        if (c.bounces) {
            EXPECT_EQ(mob.getPhysics().getVY(), c.up) << c.impact;
            EXPECT_EQ(mob.getPhysics().stance(), STANCE_FALL);
            EXPECT_FALSE(mob.canBeAttacked());
            EXPECT_EQ(mob.airHits, 5);
        } else {
            EXPECT_EQ(mob.getPhysics().getVY(), 0.f);
            EXPECT_EQ(mob.getPhysics().stance(), STANCE_LIE);
            EXPECT_EQ(mob.airHits, 0);
        }
    }
}

TEST_F(UnitCombatTest, AnAirborneTargetIsRelaunchedAndAFallingOneNearTheFloorCannotBeHit) {
    mob.beAttacked(&hero, 1, 0.f, 400.f);
    // Ten frames of climbing bring the mob well above 30 units, clear of the low band where a
    // falling unit cannot be hit.
    for (int i = 0; i < 10; ++i) mob.getPhysics().refresh(kDt);
    ASSERT_GT(mob.getY(), 30.f);
    mob.beAttacked(&hero, 1, 20.f, 0.f);
    // A hit without lift on an airborne target still gives it the upward speed floatHitVy, so it
    // does not simply keep falling. A hit with its own lift uses that instead, as the 250 below
    // shows.
    EXPECT_EQ(mob.getPhysics().getVY(), physics::combat::floatHitVy);
    EXPECT_EQ(mob.getPhysics().getVX(), 20.f);
    EXPECT_EQ(mob.airHits, 1);
    mob.beAttacked(&hero, 1, 0.f, 250.f);
    EXPECT_EQ(mob.getPhysics().getVY(), 250.f);
    EXPECT_EQ(mob.airHits, 2);

    struct Case {
        float y, vy;
        bool hittable;
    };
        // A fall lifts the unit off by 0.1 first: heights below read 29.6 and 30.1.
    const Case cases[] = {{29.5f, -10.f, false}, {30.f, -10.f, true}, {10.f, 5.f, true}, {10.f, 0.f, true}};
    for (const Case& c : cases) {
        mob.place(140.f, c.y, 300.f);
        mob.getPhysics().fall(0.f, c.vy);
        mob.getPhysics().setVY(c.vy);
        EXPECT_EQ(mob.canBeAttacked(), c.hittable) << "y " << c.y << " vy " << c.vy;
    }
}

TEST_F(UnitCombatTest, IronBodyTakesDamageButNoReactionAndSlowsTheBattleBriefly) {
    SkillData d = meleeSkill(20010, 10, 0, 0);
    d.flags = Skill::FLAG_IRON_BODY;
    Skill* own = Skill::makeSkill(&d);
    mob.addSkill(own);
    own->setOwner(&mob);
    mob.startAttack(own);
    // The state name is saved before the hit, so the check proves the animation was left alone
    // whatever it was.
    const std::string state = mob.getCurrentStateName();
    // Both forces are 300, enough to launch an unprotected unit. Here only the damage arrives:
    // 1000 - 120 = 880.
    mob.beAttacked(&hero, 120, 300.f, 300.f);
    EXPECT_EQ(mob.hp, 880);
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_STAND);
    EXPECT_EQ(mob.getCurrentStateName(), state);
    EXPECT_EQ(mob.getBattleState(), BATTLE_ATTACK);
    EXPECT_EQ(mob.getCurrentSkill(), own) << "the cast goes on";
    ASSERT_EQ(world.slowMotions.size(), 1u);
    EXPECT_EQ(world.slowMotions[0], (std::pair<int, float>{0, 0.1f}));
    // stun_end takes iron body away; the next hit interrupts.
    mob.send(SpriteEvent::TYPE_STUN_END);
    EXPECT_FALSE(mob.hasFlag(Unit::ACT_IRON_BODY));
    mob.beAttacked(&hero, 10, 0.f, 0.f);
    EXPECT_EQ(mob.getBattleState(), BATTLE_HURT);
    EXPECT_EQ(mob.getCurrentSkill(), nullptr);
}

TEST_F(UnitCombatTest, AnInvincibleOrStaticUnitIsSkippedOrOnlyChangesItsAnimation) {
    Skill* s = give(meleeSkill(10001, 100, 100, 200));
    mob.setFlag(Unit::ACT_INVINCIBLE);
    hero.startAttack(s);
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 1000);
    // Leaving no record matters: when the flag is cleared below, the strike that is still open can
    // hit after all, with no new ATTACK_BEGIN.
    EXPECT_EQ(mob.lastHitSeqno(hero), 0u) << "a skipped target keeps no record";
    mob.clearFlag(Unit::ACT_INVINCIBLE);
    mob.unitFlags = Unit::UNIT_FLAG_NO_REACTION;
    hero.updateAttack();
    EXPECT_EQ(mob.hp, 950);
    // A unit with this flag changes to its hurt animation but stays in the standing stance, where
    // an ordinary target would go into the shift stance.
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_STAND);
    EXPECT_EQ(mob.getY(), 0.f);
    EXPECT_EQ(mob.getCurrentStateName(), "hit");
}

TEST_F(UnitCombatTest, DeathMakesACorpseThatTheEndOfItsAnimationTurnsDead) {
    mob.hp = 30;
    // The damage of 50 exceeds the 30 points left, and the result stops at 0 instead of going
    // negative. The unit becomes a corpse at once but leaves the world only when its animation
    // completes.
    mob.beAttacked(&hero, 50, 100.f, 0.f);
    EXPECT_EQ(mob.hp, 0);
    EXPECT_EQ(mob.getLiveState(), LIVE_CORPSE);
    EXPECT_EQ(world.died, std::vector<Unit*>{&mob});
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_STAND) << "a dying hit has no reaction of its own";
    EXPECT_FALSE(mob.canBeAttacked());
    mob.beAttacked(&hero, 50, 0.f, 0.f);
    EXPECT_EQ(world.died.size(), 1u) << "dies once";
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(mob.getLiveState(), LIVE_DEAD);
    EXPECT_EQ(world.removed, std::vector<Unit*>{&mob});
}

TEST_F(UnitCombatTest, ACorpseThatDiedInTheAirWaitsUntilItLies) {
    mob.hp = 10;
    // Launches the mob and leaves it 5 points, so the later loss of 5 kills it in mid-air rather
    // than by the launching hit itself.
    mob.beAttacked(&hero, 5, 0.f, 300.f);
    mob.setDeathStance(Unit::DEATH_IN_AIR);
    mob.addHp(-5);
    ASSERT_EQ(mob.getLiveState(), LIVE_CORPSE);
    // In the air the end of an animation must not finish the corpse. It takes a second one, after
    // the landing has put it in the "lie" state.
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(mob.getLiveState(), LIVE_CORPSE) << "still falling";
    for (int i = 0; i < 600 && mob.getPhysics().stance() != STANCE_LIE; ++i) mob.getPhysics().refresh(kDt);
    EXPECT_EQ(mob.getCurrentStateName(), "lie");
    EXPECT_FALSE(mob.isBouncing()) << "a corpse does not bounce";
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(mob.getLiveState(), LIVE_DEAD);
}

TEST_F(UnitCombatTest, HitPointsStayInRangeAndTheHerosWarningCrossesTwentyPercent) {
    hero.maxHp = 100;
    hero.hp = 100;
    hero.addHp(50);
    EXPECT_EQ(hero.hp, 100);
    EXPECT_EQ(world.bloodBars.back(), (std::pair<int, int>{100, 100}));
    struct Step {
        int from, to;
        std::vector<bool> warnings;
    };
    // With 100 maximum points the border is 20, and 20 itself counts as low. So 20 -> 15 and 15 ->
    // 20 stay on the low side and send nothing, while 21 -> 19 switches the warning on and 19 ->
    // 21 switches it off.
    const Step steps[] = {
        {25, 15, {true}}, {20, 15, {}}, {15, 20, {}}, {15, 25, {false}}, {21, 19, {true}}, {19, 21, {false}},
    };
    for (const Step& st : steps) {
        // Sets the start value directly, which sends no callback, so the change under test is the
        // only source of warnings.
        hero.hp = st.from;
        world.warnings.clear();
        hero.addHp(st.to - st.from);
        EXPECT_EQ(world.warnings, st.warnings) << st.from << " -> " << st.to;
        EXPECT_EQ(world.bloodBars.back(), (std::pair<int, int>{st.from, st.to}));
    }
    mob.maxHp = 100;
    mob.hp = 25;
    world.warnings.clear();
    mob.addHp(-10);
    EXPECT_TRUE(world.warnings.empty()) << "only the hero warns";
    hero.hp = 10;
    hero.addHp(-1000);
    EXPECT_EQ(hero.hp, 0);
    EXPECT_EQ(hero.getLiveState(), LIVE_CORPSE);
    hero.addSp(10);
    EXPECT_EQ(hero.sp, 0) << "maxSp 0";
}

TEST_F(UnitCombatTest, WalkingAndAttackingDependOnStanceAndBattleState) {
    struct Case {
        Stance forced;
        bool walk, attack;
    };
    // STANCE_NONE stands for an untouched unit, which reports STANCE_STAND. Sliding, landing and
    // blinking block attacks but not walking; the jump start, lying and rising block both.
    const Case cases[] = {
        {STANCE_NONE, true, true},       {STANCE_SHIFT, true, false}, {STANCE_JUMP_PRE, false, false},
        {STANCE_LAND, true, false},      {STANCE_LIE, false, false},  {STANCE_RISE, false, false},
        {STANCE_BLINK, true, false},
    };
    for (const Case& c : cases) {
        // Moving the unit resets it between cases; otherwise the stance forced by one case would
        // carry over into the next.
        mob.place(140.f, 0.f, 300.f);
        switch (c.forced) {
            case STANCE_SHIFT: mob.getPhysics().shift(10.f); break;
            case STANCE_JUMP_PRE: mob.getPhysics().jump(0.f, 100.f, 0.f, true); break;
            case STANCE_LAND: mob.getPhysics().land(); break;
            case STANCE_LIE: mob.getPhysics().lie(); break;
            case STANCE_RISE: mob.getPhysics().rise(); break;
            case STANCE_BLINK: mob.getPhysics().blink(200.f, 0.f, 300.f); break;
            default: break;
        }
        EXPECT_EQ(mob.getPhysics().stance(), c.forced == STANCE_NONE ? STANCE_STAND : c.forced);
        EXPECT_EQ(mob.canWalk(), c.walk) << c.forced;
        EXPECT_EQ(mob.canAttack(), c.attack) << c.forced;
    }
    mob.getPhysics().stopForcedStance();
    mob.setBattleState(BATTLE_HURT);
    EXPECT_FALSE(mob.canWalk());
    EXPECT_FALSE(mob.canAttack());
    mob.send(SpriteEvent::TYPE_STUN_END);
    EXPECT_TRUE(mob.canAttack()) << "stun_end frees the unit before its animation ends";
    EXPECT_FALSE(mob.canWalk());
}

TEST_F(UnitCombatTest, MovementActionsWithoutTheirAnimationsAreRefusedOrDoNothing) {
    // Provoking differs from the other moves: a missing animation counts as success without
    // setting the flag, while blink and both jumps report failure. In the middle of an attack
    // provoke is refused as well.
    EXPECT_TRUE(mob.provoke()) << "no provoke animation: success without effect";
    EXPECT_FALSE(mob.hasFlag(Unit::ACT_PROVOKE));
    EXPECT_FALSE(mob.blink(300.f, 0.f, 300.f));
    EXPECT_FALSE(mob.jump(0.f, 300.f, 0.f));
    EXPECT_FALSE(mob.jumpTo(400.f, 300.f, 100.f));
    EXPECT_EQ(mob.getPhysics().stance(), STANCE_STAND);
    mob.setBattleState(BATTLE_ATTACK);
    EXPECT_FALSE(mob.provoke());
}

TEST_F(UnitCombatTest, StartingAnAttackStartsItsCooldownWhichUpdatesRelease) {
    SkillData d = meleeSkill(10001, 10, 0, 0);
    d.cooldown = 0.5f;
    Skill* s = give(d);
    hero.getPhysics().keys.left = true;
    hero.startAttack(s);
    EXPECT_EQ(hero.getFacing(), Object::FACING_LEFT) << "a held direction turns the attacker first";
    EXPECT_TRUE(hero.isSkillCooling(10001));
    EXPECT_FALSE(hero.isSkillCooling(10002));
    // Each frame advances whole milliseconds: 16 of the 16.67.
    for (int i = 0; i < 31; ++i) hero.update(kDt);
    EXPECT_TRUE(hero.isSkillCooling(10001)) << "496 ms";
    hero.update(kDt);
    EXPECT_TRUE(hero.isSkillCooling(10001)) << "512 ms: finished during this update, ready after the next";
    hero.update(kDt);
    EXPECT_FALSE(hero.isSkillCooling(10001));
    hero.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(hero.getBattleState(), BATTLE_NONE);
    EXPECT_EQ(hero.getCurrentSkill(), nullptr);
}

TEST_F(UnitCombatTest, ShakeEventsAskTheCameraForTheirTypeAndAtLeastAFifthOfASecond) {
    // The camera type is the event type minus 9, so 9, 13 and 17 become 0, 4 and 8. The neighbours
    // 8 and 18 check both ends of the range. Durations below 0.2 s are raised to it, and 0.5 s
    // passes unchanged.
    const std::pair<int32_t, float> events[] = {{9, 0.f}, {13, 0.5f}, {17, 0.1f}, {8, 1.f}, {18, 1.f}};
    for (auto [type, seconds] : events) {
        SpriteEvent e;
        e.type = type;
        e.floatValue = seconds;
        hero.onSpriteEvent(e);
    }
    ASSERT_EQ(world.shakes.size(), 3u) << "types 9 to 17 only";
    EXPECT_EQ(world.shakes[0].type, 0);
    EXPECT_EQ(world.shakes[0].seconds, 0.2f);
    EXPECT_EQ(world.shakes[1].type, 4);
    EXPECT_EQ(world.shakes[1].seconds, 0.5f);
    EXPECT_EQ(world.shakes[2].type, 8);
    EXPECT_EQ(world.shakes[2].seconds, 0.2f);
    for (const auto& sh : world.shakes) EXPECT_FALSE(sh.flag);
}

TEST_F(UnitCombatTest, EachActStartsItsOwnMovementAndClosesTheWindowOfThePreviousOne) {
    SkillData d = meleeSkill(10001, 100, 0, 0);
    d.actCount = 3;
    d.acts[0].moveType = 2;
    d.acts[0].xmove = 80;
    // Copied after the move settings are made, so the later acts inherit them and differ only in
    // the field changed next: the second in its move type, the third in having no distance.
    d.acts[1] = d.acts[0];
    d.acts[1].moveType = 1;
    d.acts[2] = d.acts[0];
    d.acts[2].xmove = 0;
    Skill* s = give(d);
    hero.setFacing(Object::FACING_LEFT);
    hero.startAttack(s);
    hero.send(SpriteEvent::TYPE_ACT_BEGIN, {}, 0);
    EXPECT_EQ(hero.getPhysics().stance(), STANCE_SHIFT);
    EXPECT_EQ(hero.getPhysics().getVX(), -80.f) << "along the facing";
    hero.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
    ASSERT_TRUE(hero.isAttacking());
    // The window from the first act is still open here, with no ATTACK_END sent. Starting the next
    // act has to close it, or its box would go on hitting during the new act.
    hero.send(SpriteEvent::TYPE_ACT_BEGIN, {}, 1);
    EXPECT_FALSE(hero.isAttacking());
    EXPECT_TRUE(hero.isRootMotion());
    hero.send(SpriteEvent::TYPE_ACT_BEGIN, {}, 2);
    EXPECT_FALSE(hero.isRootMotion());
    hero.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(hero.getBattleState(), BATTLE_NONE);
    EXPECT_TRUE(hero.getAttackBox().isEmpty());
}

TEST_F(UnitCombatTest, TheThirdChainBlinksTheCasterToTheMiddleOfTheView) {
    world.minX = 200.f;
    world.maxX = 1000.f;
    world.zMin = 100.f;
    world.zMax = 300.f;
    hero.setFacing(Object::FACING_LEFT);
    // Both ids must blink, while 10205 at the end must not.
    for (int id : {10305, 10400}) {
        SkillData d = meleeSkill(id, 10, 0, 0);
        Skill* s = give(d);
        hero.place(300.f, 0.f, 150.f);
        hero.startAttack(s);
        EXPECT_EQ(hero.getFacing(), Object::FACING_RIGHT) << id;
        EXPECT_EQ(hero.getPhysics().stance(), STANCE_BLINK) << id;
        // Horizontally the target is the middle of the view, (200 + 1000) / 2 = 600. In depth it
        // is the far limit zMax, 300, not the midpoint of 200.
        EXPECT_EQ(hero.getPhysics().getBlinkTarget(), (WorldPos{600.f, 0.f, 300.f})) << id;
        // The blink only sets a target when the attack starts; the caster's position changes when
        // this event arrives.
        hero.send(SpriteEvent::TYPE_RELOCATE);
        EXPECT_EQ(hero.getPhysics().getX(), 600.f) << id;
        hero.send(SpriteEvent::TYPE_ACT_BEGIN, {}, 0);
        EXPECT_EQ(hero.getPhysics().forcedStance(), STANCE_NONE) << "an act ends the blink";
        hero.finishAttack();
        hero.setBattleState(BATTLE_NONE);
    }
    SkillData plain = meleeSkill(10205, 10, 0, 0);
    hero.place(300.f, 0.f, 150.f);
    hero.startAttack(give(plain));
    EXPECT_NE(hero.getPhysics().stance(), STANCE_BLINK);
}

TEST_F(UnitCombatTest, HitsOnAProvokingMobAreReportedToAchievementsAndOthersAreNot) {
    ResourceManager tables;
    // Supplies the one achievement record this test reads, so no data file is needed.
    tables.loadConfigData("achievement.json", R"([{"id":23,"type":1,"name":"p","level1":10,"level2":50,"level3":100}])");
    tables.loadAchievementData();
    test_support::TempSaveStore save;
    ASSERT_TRUE(save.open());
    AchievementManager& achievements = AchievementManager::instance();
    achievements.init(tables);
    auto hits = [&] { return achievements.getAchievement(AchievementManager::ID_PROVOKER_HITS_113)->value; };
    mob.dataId = 11305;
    mob.beAttacked(&hero, 5, 0.f, 0.f);
    EXPECT_EQ(hits(), 0) << "not provoking";
    mob.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    // The hurt state is ended first, then the flag is set by hand, because this mob has no provoke
    // animation and provoke() would leave the flag off.
    mob.setFlag(Unit::ACT_PROVOKE);
    mob.beAttacked(&hero, 5, 0.f, 0.f);
    EXPECT_EQ(hits(), 1);
    EXPECT_FALSE(mob.hasFlag(Unit::ACT_PROVOKE)) << "the hurt animation replaces the provoke";
    mob.beAttacked(&hero, 5, 0.f, 0.f);
    EXPECT_EQ(hits(), 1);
    // The manager is shared through instance(), while the tables are local to this test, so they
    // are let go before leaving the scope.
    test_support::forgetProgressTables();
}

// Two units trade blows from scripted animation events with a fixed seed and frame time; the
// same script must give the same hits and the same hit points every time.
struct HitRecord {
    int frame;
    uint32_t target;
    int hpAfter;
    float x, y;
    // The defaulted comparison demands exact equality, floats included, so even a tiny drift in
    // position makes two runs differ.
    friend bool operator==(const HitRecord&, const HitRecord&) = default;
};

// Plays 600 frames and returns one record per change of hit points. It sets the globals and the
// random seed itself, since the replay test has no fixture, and puts the globals back at the end.
std::vector<HitRecord> runFight(long seed) {
    option::disableSound = 1;
    physics::combat::setDefaults();
    physics::env::setDefaults();
    srand48(seed);
    CombatWorld world;
    CombatTestUnit a{OBJECT_PLAYER, 11, CAMP_HERO};
    CombatTestUnit b{OBJECT_MOB, 12, CAMP_MOB};
    world.add(a);
    world.add(b);
    a.place(300.f, 0.f, 300.f);
    b.place(340.f, 0.f, 300.f);
    b.setFacing(Object::FACING_LEFT);
    a.crtRate = 30;
    b.crtRate = 30;
    a.attack = b.attack = 40;
    a.strikesPerAct = b.strikesPerAct = {{"punch", 2}};
    SkillData da = meleeSkill(10001, 20, 120, 0);
    SkillData launcher = meleeSkill(10002, 30, 40, 350);
    SkillData db = meleeSkill(20001, 25, 90, 0);
    for (const SkillData* d : {&da, &launcher}) {
        Skill* s = Skill::makeSkill(d);
        a.addSkill(s);
        s->setOwner(&a);
    }
    Skill* sb = Skill::makeSkill(&db);
    b.addSkill(sb);
    sb->setOwner(&b);

    std::vector<HitRecord> hits;
    int lastA = a.hp, lastB = b.hp;
    // Plays one unit's attack by phase. If a hit has interrupted the cast there is no current
    // skill, so the remaining events are dropped until phase 0 comes round again. Phase 39 is the
    // 40th frame.
    auto act = [&](CombatTestUnit& u, Skill* s, int phase) {
        // A 40-frame attack: strikes open at 8 and 20, close 4 frames later, complete at 40.
        if (phase == 0 && u.canAttack()) u.startAttack(s);
        if (!u.getCurrentSkill()) return;
        if (phase == 8 || phase == 20) u.send(SpriteEvent::TYPE_ATTACK_BEGIN, kReach);
        if (phase == 12 || phase == 24) u.send(SpriteEvent::TYPE_ATTACK_END);
        if (phase == 39) u.send(SpriteEvent::TYPE_ANIM_COMPLETE);
    };
    for (int frame = 0; frame < 600; ++frame) {
        // Both units move before either acts or strikes, and a comes before b throughout. Changing
        // that order changes the hits, and may change the order in which random numbers are drawn.
        for (CombatTestUnit* u : {&a, &b}) {
            u->update(kDt);
            u->getPhysics().refresh(kDt);
        }
        // The skill matters only at phase 0. In every 120 frames the first attack is the plain one
        // and the next two are launchers.
        act(a, a.getSkill(frame % 120 < 40 ? 10001 : 10002), frame % 40);
        // The offset of 13 starts b's attacks at frames 27, 67 and so on, so the two units do not
        // strike in step.
        act(b, sb, (frame + 13) % 40);
        // Hurt animations last 25 frames.
        for (CombatTestUnit* u : {&a, &b})
            if (u->getBattleState() == BATTLE_HURT && frame % 25 == 0) u->send(SpriteEvent::TYPE_ANIM_COMPLETE);
        // A lying unit needs one animation end to start rising and another to stand, so these
        // events keep coming at multiples of 30 for as long as either stance lasts.
        for (CombatTestUnit* u : {&a, &b})
            if (u->getPhysics().stance() == STANCE_LIE || u->getPhysics().stance() == STANCE_RISE)
                if (frame % 30 == 0) u->send(SpriteEvent::TYPE_ANIM_COMPLETE);
        a.updateAttack();
        b.updateAttack();
        // The assignment inside the initializer stores the new value in the record and remembers
        // it for the next comparison. Damage to both units in one frame is logged with a first.
        if (a.hp != lastA) hits.push_back({frame, a.getId(), lastA = a.hp, a.getX(), a.getY()});
        if (b.hp != lastB) hits.push_back({frame, b.getId(), lastB = b.hp, b.getX(), b.getY()});
        // Keep them close so the fight goes on.
        if (b.getX() - a.getX() > 45.f && b.canWalk()) b.place(a.getX() + 40.f, b.getY(), b.getZ());
    }
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
    return hits;
}

TEST(UnitFightReplay, TheSameSeedAndFramesGiveTheSameHitsAndHitPoints) {
    const std::vector<HitRecord> first = runFight(42);
    const std::vector<HitRecord> second = runFight(42);
    // Guards against a fight without hits: two empty logs would be equal, and back() below needs
    // at least one record.
    ASSERT_GE(first.size(), 6u) << "the fight must land blows on both sides";
    bool hitA = false, hitB = false;
    // The conditional yields one of the two variables itself, so the assignment marks the side
    // that was hit.
    for (const HitRecord& h : first) (h.target == 11 ? hitA : hitB) = true;
    EXPECT_TRUE(hitA && hitB);
    EXPECT_EQ(first, second);
    EXPECT_LT(first.back().hpAfter, 1000);
}

}  // namespace
}  // namespace zol
