// Mob behaviour in a headless arena on the built skeletons: each variant's way of closing in,
// keeping its distance, backing away, giving up and attacking, checked on positions over time.
// The hero is a plain unit of the hero's camp that stands or is moved along a path. Skipped when
// no assets were built.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuiltSkeletons.h"
#include "LevelFixture.h"
#include "MobArena.h"
#include "battle/CyanWolfAI.h"
#include "battle/KeepDistanceAI.h"
#include "battle/Mob.h"
#include "battle/MobAI.h"
#include "battle/PlayerAI.h"
#include "battle/ScareCrowAI.h"
#include "battle/SkeletonAI.h"
#include "battle/Skill.h"
#include "battle/WolfAI.h"
#include "data/Option.h"
#include "data/PackageLoader.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::MobArena;
using test::mobRecord;
using test::mobTables;

struct Sample {
    int frame;
    float x, y, z;
    int32_t state;
    int castId;  // the skill the mob casts in this frame, 0 for none
};

class MobAITest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = skeletons.open(test::mobArenaSkeletons());
        if (!skip.empty()) GTEST_SKIP() << skip;
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
        option::disableSound = 1;
    }
    void TearDown() override {
        tables.reset();
        arena.reset();
        option::setDefaults();
    }
    // One arena a test: a director reset takes the textures of the skeletons loaded before it, so
    // later battles of a test restart on the same stage.
    MobArena& open(Level* level = nullptr, long seed = 7) {
        if (arena) {
            srand48(seed);
            arena->restart(level);
        } else {
            arena = std::make_unique<MobArena>(level, seed);
        }
        return *arena;
    }
    // Frames with a sample of the mob after each; `each` runs before each frame with its index.
    std::vector<Sample> run(Mob* mob, int frames, const std::function<void(int)>& each = {}) {
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i) {
            if (each) each(i);
            arena->step(1);
            const Skill* cast = mob->getCurrentSkill();
            out.push_back({arena->frame, mob->getX(), mob->getY(), mob->getZ(), mob->getAI()->getState(),
                           cast ? cast->getId() : 0});
        }
        return out;
    }
    static const Sample* firstCast(const std::vector<Sample>& samples) {
        for (const Sample& s : samples)
            if (s.castId != 0) return &s;
        return nullptr;
    }
    static const Sample* firstInState(const std::vector<Sample>& samples, int32_t state) {
        for (const Sample& s : samples)
            if (s.state == state) return &s;
        return nullptr;
    }
    float heroX() const { return arena->hero->getX(); }
    float heroZ() const { return arena->hero->getZ(); }

    BuiltSkeletons skeletons;
    std::unique_ptr<MobArena> arena;
    std::unique_ptr<ResourceManager> tables;
};

// --- the base behaviour -------------------------------------------------------------------------

TEST_F(MobAITest, BaseMobsChaseFromTheirFirstTickAndStrikeInRange) {
    for (int dataId : {10101, 11210, 11215}) {  // zombie, first boss, second boss: all the base
        SCOPED_TRACE(dataId);
        MobArena& a = open();
        Mob* mob = a.spawn(dataId, 500.f, 500.f);
        ASSERT_TRUE(mob);
        a.step(2);  // in the world after the first frame, its first tick in the second
        EXPECT_EQ(mob->getAI()->getState(), MobAI::AI_CHASE);
        EXPECT_EQ(mob->getAI()->getTarget(), a.hero);
        const float start = std::fabs(mob->getX() - heroX()) + std::fabs(mob->getZ() - heroZ());
        const auto samples = run(mob, 2400);
        const Sample* cast = firstCast(samples);
        ASSERT_TRUE(cast) << "no attack in 40 s";
        const Skill* skill = mob->getSkill(cast->castId);
        ASSERT_TRUE(skill);
        EXPECT_LT(std::fabs(cast->x - heroX()), skill->range());
        EXPECT_LT(std::fabs(cast->z - heroZ()), skill->zTolerance());
        EXPECT_LE(std::fabs(cast->x - heroX()) + std::fabs(cast->z - heroZ()), start);
    }
}

TEST_F(MobAITest, AMobCatchesAHeroWalkingAwayAndReChasesAfterItsAttack) {
    MobArena& a = open();
    Mob* mob = a.spawn(10202, 600.f, 300.f);  // a zombie with two skills
    ASSERT_TRUE(mob);
    // The hero strolls right at 20 units a second.
    const auto samples = run(mob, 3000, [&](int i) { a.moveHero(900.f + 20.f * MobArena::FRAME * i, 300.f); });
    const Sample* cast = firstCast(samples);
    ASSERT_TRUE(cast);
    EXPECT_GT(cast->x, 700.f);
    // The first tick after a cast in which the mob walks again finds it chasing with a new skill.
    bool sawReChase = false;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1].state == MobAI::AI_ATTACK && samples[i].state == MobAI::AI_CHASE) sawReChase = true;
    EXPECT_TRUE(sawReChase);
}

struct ApproachCase {
    const char* what;
    int32_t approach;
};

TEST_F(MobAITest, OneAxisAtATimeGoesDepthFirstAndStraightGoesBothWays) {
    for (const ApproachCase& c : std::vector<ApproachCase>{{"axes", MobAI::APPROACH_AXES},
                                                           {"straight", MobAI::APPROACH_STRAIGHT}}) {
        SCOPED_TRACE(c.what);
        MobArena& a = open();
        tables = mobTables({mobRecord(1, {{"AILevel", "100000"}, {"walkSpeed", "150"}})});
        Mob* mob = a.spawn(*tables, 1, 600.f, 500.f);
        ASSERT_TRUE(mob);
        a.step(2);
        mob->getAI()->setApproach(c.approach);
        const auto samples = run(mob, 600);
        // Until the first strike (after which a new chase draws its approach again): while the
        // depth is off by the skill's tolerance or more, x moves only on a straight path.
        const Sample* cast = firstCast(samples);
        ASSERT_TRUE(cast);
        bool xMovedEarly = false;
        for (const Sample& s : samples)
            if (s.frame < cast->frame && std::fabs(s.z - heroZ()) >= 20.f && std::fabs(s.x - 600.f) > 1.f)
                xMovedEarly = true;
        EXPECT_EQ(xMovedEarly, c.approach == MobAI::APPROACH_STRAIGHT);
        EXPECT_LT(std::fabs(firstCast(samples)->x - heroX()), 70.f);
        tables.reset();
    }
}

TEST_F(MobAITest, AnOutflankingMobGoesBesideTheHeroInDepthThenToItsFarSide) {
    MobArena& a = open();
    tables = mobTables({mobRecord(1, {{"AILevel", "100000"}, {"walkSpeed", "200"}})});
    Mob* mob = a.spawn(*tables, 1, 600.f, 300.f);
    ASSERT_TRUE(mob);
    a.step(2);
    MobAI* ai = mob->getAI();
    ai->setApproach(MobAI::APPROACH_OUTFLANK);
    bool sawFirstLeg = false;
    float firstLegX = 0.f, firstLegZ = 0.f;
    const auto samples = run(mob, 900, [&](int) {
        if (ai->isOutflanking() && ai->isFirstLegDone() && !sawFirstLeg) {
            sawFirstLeg = true;
            firstLegX = mob->getX();
            firstLegZ = mob->getZ();
            // Beside the hero: its x, 50 to 150 off its depth on the mob's side (here: below).
            EXPECT_FLOAT_EQ(ai->waypoint1X(), 1000.f);
            EXPECT_GE(ai->waypoint1Z(), 300.f - 150.f);
            EXPECT_LE(ai->waypoint1Z(), 300.f - 50.f);
            // The far side, at the skill's range.
            EXPECT_FLOAT_EQ(ai->waypoint2X(), 1000.f + 70.f);
            EXPECT_FLOAT_EQ(ai->waypoint2Z(), 300.f);
        }
    });
    ASSERT_TRUE(sawFirstLeg);
    EXPECT_NEAR(firstLegX, 1000.f, 15.f);
    EXPECT_LT(firstLegZ, 300.f - 35.f);
    const Sample* cast = firstCast(samples);
    ASSERT_TRUE(cast);
    EXPECT_GT(cast->x, heroX());  // it struck from the far side
    EXPECT_LT(cast->x - heroX(), 70.f);
}

TEST_F(MobAITest, TheGiveUpRollOfTheWolvesAndCastersIsTwoAndAHalfTimesTheBase) {
    struct Case {
        int templateID;
        const char* avatar;
        double rate;
    };
    for (const Case& c : std::vector<Case>{{1, "jiangshi", 1.0 / 100}, {5, "witch", 1.0 / 40}}) {
        SCOPED_TRACE(c.avatar);
        MobArena& a = open();
        // No skills: the mob never gets in range and chases for ever.
        tables = mobTables({mobRecord(1, {{"templateID", std::to_string(c.templateID)},
                                          {"avatar", std::string("\"") + c.avatar + "\""},
                                          {"skin", "\"\""},
                                          {"skillId", "\"\""}})});
        Mob* mob = a.spawn(*tables, 1, 500.f, 300.f);
        ASSERT_TRUE(mob);
        int chaseTicks = 0;
        int giveUps = 0;
        for (int i = 0; i < 12000; ++i) {
            const bool ticks = mob->getAI()->getState() == MobAI::AI_CHASE && mob->canWalk() &&
                               !mob->hasFlag(Unit::ACT_PROVOKE);
            a.step(1);
            if (!ticks) continue;
            ++chaseTicks;
            if (mob->getAI()->getState() == MobAI::AI_IDLE) ++giveUps;
        }
        ASSERT_GT(chaseTicks, 3000);
        const double rate = static_cast<double>(giveUps) / chaseTicks;
        EXPECT_GT(rate, c.rate * 0.6) << giveUps << " of " << chaseTicks;
        EXPECT_LT(rate, c.rate * 1.6) << giveUps << " of " << chaseTicks;
        tables.reset();
    }
}

TEST_F(MobAITest, NothingMovesWhileTheBehaviourSwitchIsOff) {
    MobArena& a = open();
    Mob* mob = a.spawn(10101, 500.f, 300.f);
    ASSERT_TRUE(mob);
    a.scene->setEnabled(false);
    const auto off = run(mob, 120);
    EXPECT_EQ(off.back().state, MobAI::AI_IDLE);
    EXPECT_FLOAT_EQ(off.back().x, 500.f);
    a.scene->setEnabled(true);
    const auto on = run(mob, 120);
    EXPECT_GT(on.back().x, 500.f);
}

TEST_F(MobAITest, AMobForgetsAHeroThatLeftTheWorld) {
    MobArena& a = open();
    Mob* mob = a.spawn(10101, 900.f, 300.f);
    ASSERT_TRUE(mob);
    a.step(30);
    ASSERT_EQ(mob->getAI()->getTarget(), a.hero);
    a.scene->removeUnit(a.hero);
    a.step(120);
    EXPECT_FALSE(a.scene->heroUnit());
    EXPECT_FALSE(mob->getAI()->getTarget());
    EXPECT_EQ(mob->getAI()->getState(), MobAI::AI_IDLE);
}

TEST_F(MobAITest, AnAILevelBelowOneCountsAsOne) {
    MobArena& a = open();
    tables = mobTables({mobRecord(1, {{"AILevel", "0"}})});
    Mob* mob = a.spawn(*tables, 1, 600.f, 300.f);
    ASSERT_TRUE(mob);
    const auto samples = run(mob, 240);
    EXPECT_GT(samples.back().x, 600.f);
}

// --- variants ---------------------------------------------------------------------------------------

TEST_F(MobAITest, ASkeletonLungesFromAfarAndLinesUpInDepthFirst) {
    MobArena& a = open();
    Mob* mob = a.spawn(10302, 1700.f, 500.f);
    ASSERT_TRUE(mob);
    a.step(2);
    ASSERT_TRUE(mob->getAI()->getChosenSkill());
    EXPECT_EQ(mob->getAI()->getChosenSkill()->getId(), SkeletonAI::SKILL_LUNGE);
    const auto samples = run(mob, 1200);
    bool xMovedEarly = false;
    for (const Sample& s : samples) {
        if (s.state != MobAI::AI_CHASE) break;
        if (std::fabs(s.z - heroZ()) >= 20.f && std::fabs(s.x - 1700.f) > 1.f) xMovedEarly = true;
    }
    EXPECT_FALSE(xMovedEarly);
    const Sample* cast = firstCast(samples);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->castId, SkeletonAI::SKILL_LUNGE);
    EXPECT_GT(std::fabs(cast->x - heroX()), 80.f);  // further than the cut reaches
}

TEST_F(MobAITest, AWolfLeapsInWithFeintsBesideTheHero) {
    MobArena& a = open();
    Mob* mob = a.spawn(10401, 1700.f, 300.f);
    ASSERT_TRUE(mob);
    const auto samples = run(mob, 90);
    float highest = 0.f;
    for (const Sample& s : samples) highest = std::max(highest, s.y);
    EXPECT_GT(highest, 50.f);
    // The first leap lands 150 beside the hero in x, at its depth or 90 off it.
    const Sample& landed = samples.back();
    EXPECT_FLOAT_EQ(landed.y, 0.f);
    EXPECT_NEAR(std::fabs(landed.x - heroX()), 150.f, 20.f);
    const float dz = std::fabs(landed.z - heroZ());
    EXPECT_TRUE(dz < 5.f || std::fabs(dz - 90.f) < 5.f) << dz;
}

struct KeepDistanceCase {
    int dataId;
    float halfRange;
};

TEST_F(MobAITest, CastersBackAwayToHalfTheirRangeBeforeAttacking) {
    for (const KeepDistanceCase& c : std::vector<KeepDistanceCase>{{10611, 225.f}, {10511, 200.f}}) {
        SCOPED_TRACE(c.dataId);
        MobArena& a = open();
        Mob* mob = a.spawn(c.dataId, 1100.f, 300.f);
        ASSERT_TRUE(mob);
        const auto samples = run(mob, 1200);
        const Sample* attack = firstInState(samples, MobAI::AI_ATTACK);
        ASSERT_TRUE(attack);
        EXPECT_GT(attack->x - heroX(), c.halfRange);
        // It went away along x, never towards the hero.
        for (const Sample& s : samples) {
            if (s.frame >= attack->frame) break;
            EXPECT_GE(s.x, 1100.f - 1.f);
        }
    }
}

TEST_F(MobAITest, ACasterNearABoundaryAttacksAtOnce) {
    MobArena& a = open();
    a.moveHero(200.f, 300.f);
    Mob* mob = a.spawn(10611, 120.f, 300.f);
    ASSERT_TRUE(mob);
    // Frame 1 lets it in, tick 1 starts the chase, tick 2 finds it in range and cornered.
    const auto samples = run(mob, 3);
    EXPECT_EQ(samples[2].state, MobAI::AI_ATTACK);
    EXPECT_FLOAT_EQ(samples[2].x, 120.f);
}

TEST_F(MobAITest, ACyanWolfKeepsBetween150And210BeforeItsLongAttack) {
    for (float startX : {1080.f, 1500.f}) {
        SCOPED_TRACE(startX);
        MobArena& a = open();
        tables = mobTables({mobRecord(1, {{"templateID", "6"},
                                          {"avatar", R"("cyanwolf")"},
                                          {"skin", R"("cyan")"},
                                          {"walkSpeed", "140"},
                                          {"skillId", R"("20014")"}})});
        Mob* mob = a.spawn(*tables, 1, startX, 300.f);
        ASSERT_TRUE(mob);
        const auto samples = run(mob, 1200);
        const Sample* attack = firstInState(samples, MobAI::AI_ATTACK);
        ASSERT_TRUE(attack);
        EXPECT_GT(std::fabs(attack->x - heroX()), 150.f);
        EXPECT_LT(std::fabs(attack->x - heroX()), 210.f);
        tables.reset();
    }
}

struct CounterCase {
    int dataId;
    int counterSkill;
};

TEST_F(MobAITest, BossWolvesAndDevilsCounterOnStandingUp) {
    for (const CounterCase& c : std::vector<CounterCase>{{11205, CyanWolfAI::SKILL_COUNTER},
                                                         {11711, LittleDevilAI::SKILL_COUNTER}}) {
        for (bool boss : {true, false}) {
            SCOPED_TRACE(c.dataId * 10 + boss);
            test::LevelTables levels("[{\"id\":3,\"condType\":1,\"arg1\":" + std::to_string(boss ? c.dataId : 1) +
                                     ",\"arg2\":99}]");
            auto level = levels.make(3);
            MobArena& a = open(level.get());
            Mob* mob = a.spawn(c.dataId, 1300.f, 300.f);
            ASSERT_TRUE(mob);
            a.step(2);
            Event rise{Unit::UNIT_EVENT_RISE_END, {}};
            mob->dispatchEvent(rise);
            if (boss) {
                EXPECT_EQ(mob->getAI()->getState(), MobAI::AI_ATTACK);
                ASSERT_TRUE(mob->getCurrentSkill());
                EXPECT_EQ(mob->getCurrentSkill()->getId(), c.counterSkill);
                EXPECT_FALSE(mob->getAI()->getChosenSkill());
                EXPECT_FALSE(mob->facesRight());  // turned to the hero on its left
            } else {
                EXPECT_NE(mob->getAI()->getState(), MobAI::AI_ATTACK);
                EXPECT_FALSE(mob->getCurrentSkill());
            }
        }
    }
}

TEST_F(MobAITest, AHeroLikeMobWaitsTwentyTicksNeverOutflanksAndWandersOff) {
    MobArena& a = open();
    Mob* mob = a.spawn(11006, 600.f, 300.f);
    ASSERT_TRUE(mob);
    auto* ai = dynamic_cast<PlayerAI*>(mob->getAI());
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->getComboFirst(), 10005);
    EXPECT_EQ(ai->getComboLast(), 10008);
    // The first frame only lets it in; ticks 1 to 19 wait, the 20th chases.
    const auto first = run(mob, 21);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(first[size_t(i)].state, MobAI::AI_IDLE) << i;
    EXPECT_EQ(first[20].state, MobAI::AI_CHASE);
    bool outflanked = false;
    bool wandered = false;
    const auto samples = run(mob, 3600, [&](int) {
        outflanked = outflanked || ai->isOutflanking();
        if (ai->getState() != MobAI::AI_WANDER || wandered) return;
        wandered = true;
        // The goal stays inside the section it is in and the floor.
        EXPECT_GE(ai->getTargetPos().x, a.scene->minCurrentX() + 85.f);
        EXPECT_LE(ai->getTargetPos().x, a.scene->maxCurrentX() - 85.f);
        EXPECT_GE(ai->getTargetPos().z, a.scene->minZ() + 20.f);
        EXPECT_LE(ai->getTargetPos().z, a.scene->maxZ() - 20.f);
    });
    EXPECT_FALSE(outflanked);
    EXPECT_TRUE(wandered);
    ASSERT_NE(ai->getLastSkillId(), 0);
    const int chain = ai->getLastSkillId() - ai->getLastSkillId() % 100;
    const bool combo = ai->getLastSkillId() >= 10005 && ai->getLastSkillId() < 10009;
    EXPECT_TRUE(chain == 10100 || chain == 10200 || combo) << ai->getLastSkillId();
    EXPECT_TRUE(firstCast(samples));
}

TEST_F(MobAITest, AScarecrowFiresInItsSecondOfTheCycleOnlyWhenStanding) {
    MobArena& a = open();
    Mob* mob = a.spawn(10906, 700.f, 300.f);
    ASSERT_TRUE(mob);
    mob->setAIFireTime(2);
    auto* ai = dynamic_cast<ScareCrowAI*>(mob->getAI());
    ASSERT_TRUE(ai);
    bool pushed = false;
    float standsAgainAt = -1.f;
    std::vector<float> castsAt;
    int lastCast = 0;
    run(mob, 720, [&](int) {
        // Just before its second it is pushed into a slide.
        if (!pushed && ai->getElapsed() >= 1.9f) {
            pushed = true;
            mob->getPhysics().shift(400.f);
        }
        if (pushed && standsAgainAt < 0.f && mob->curStance() == STANCE_STAND) standsAgainAt = ai->getElapsed();
        const Skill* cast = mob->getCurrentSkill();
        const int id = cast ? cast->getId() : 0;
        if (id != 0 && lastCast == 0) castsAt.push_back(ai->getElapsed());
        lastCast = id;
    });
    ASSERT_GE(castsAt.size(), 2u);
    EXPECT_GT(standsAgainAt, 2.f);
    EXPECT_GE(castsAt[0], standsAgainAt - MobArena::FRAME);
    for (float t : castsAt) EXPECT_EQ(static_cast<int>(std::floor(t)) % 4, 2) << t;
    EXPECT_EQ(mob->getAI()->getTarget(), nullptr);
}

}  // namespace
}  // namespace zol
