/*
 * Checks how JSON table text becomes typed records in a ResourceManager. A test stores text under
 * a table's file name, runs the matching load method, then fetches records by id and compares
 * their fields, so storing has to come before loading. Much of the data exists to pin down which
 * record wins when an id repeats, because the tables differ: skills, fashion, mobs and reactors
 * keep the first, while combos, weapons and projectiles take the later one. Physics and option
 * values land in namespace-level variables instead of in the manager, so their tests share a
 * fixture that restores the defaults.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

// The six elements mix one full record with the shapes a loader has to survive: a bare id, a
// repeated id, an element that is an array, an id of 0 and no id at all. Only 10101 and the first
// 10102 are expected to be stored.
TEST(SkillTableTest, ReadsFieldsActionsAndEffects) {
    ResourceManager rm;
    test::storeTables(rm, {{"skill.json", R"([
        {"id":10101,"name":"Palm","type":1,"flags":"0,2","range":120.5,"zTolerance":15,"attack":30,
         "attackPct":0,"crtRate":5,"conSp":20,"cooldown":1.5,"reqMoney":100,"reqSoul1":2,"reqSoul2":1,
         "act0":"skill1_a","loop0":2,"xforce0":50,"yforce0":300,"moveType0":2,"xmove0":80,"ymove0":4,
         "projectile0":3001,"projectilex0":40,"projectiley0":60,"hit0":"hit_a","hit0dir":1,"blood0":3,
         "camshake0":2,"act0eff0":"fx_wind","act0ani0":"play","act0type0":1,"act0eff2":"fx_dust",
         "act2":"skill1_c","act2eff0":"fx_boom"},
        {"id":10102},
        {"id":10102,"name":"second of an id"},
        [1,2],
        {"id":0,"name":"no id"},
        {"name":"absent id"}
    ])"}});
    rm.loadHeroSkillData();

    const SkillData* s = rm.getSkillData(10101);
    // ASSERT ends the test here on a null pointer. An EXPECT would go on and dereference it in the
    // lines below.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "Palm");
    EXPECT_EQ(s->type, 1);
    // The text lists bit numbers, not a value: "0,2" sets bits 0 and 2, so 1 + 4 = 5.
    EXPECT_EQ(s->flags, 0x5u);
    EXPECT_FLOAT_EQ(s->range, 120.5f);
    EXPECT_FLOAT_EQ(s->zTolerance, 15.f);
    EXPECT_EQ(s->attack, 30);
    EXPECT_FLOAT_EQ(s->attackPct, 1.f);  // a stored 0 becomes 1
    EXPECT_EQ(s->crtRate, 5);
    EXPECT_EQ(s->conSp, 20);
    EXPECT_FLOAT_EQ(s->cooldown, 1.5f);
    EXPECT_EQ(s->reqMoney, 100);
    EXPECT_EQ(s->reqSoul1, 2);
    EXPECT_EQ(s->reqSoul2, 1);

    // Actions in slots 0 and 2: two actions, slot 1 left empty.
    EXPECT_EQ(s->actCount, 2);
    // The array index is the digit in the key, so "act2" lands in acts[2] and is not moved down to
    // fill the gap. That makes actCount the number of filled slots, not an upper bound: a loop
    // over i < 2 would miss the action in slot 2.
    const auto& a0 = s->acts[0];
    EXPECT_EQ(a0.act, "skill1_a");
    EXPECT_EQ(a0.loop, 2);
    EXPECT_EQ(a0.xforce, 50);
    EXPECT_EQ(a0.yforce, 300);
    EXPECT_EQ(a0.moveType, 2);
    EXPECT_EQ(a0.xmove, 80);
    EXPECT_EQ(a0.ymove, 4);
    EXPECT_EQ(a0.projectile, 3001);
    EXPECT_EQ(a0.projectilex, 40);
    EXPECT_EQ(a0.projectiley, 60);
    EXPECT_EQ(a0.hit, "hit_a");
    EXPECT_EQ(a0.hitdir, 1);
    EXPECT_EQ(a0.blood, 3);
    EXPECT_EQ(a0.camshake, 2);
    // Effects follow the same rule inside an action. "act0eff0" and "act0eff2" give a count of 2,
    // while effects[1] stays empty between them.
    EXPECT_EQ(a0.effCount, 2);
    EXPECT_EQ(a0.effects[0].eff, "fx_wind");
    EXPECT_EQ(a0.effects[0].ani, "play");
    EXPECT_EQ(a0.effects[0].type, 1);
    EXPECT_TRUE(a0.effects[1].eff.empty());
    EXPECT_EQ(a0.effects[2].eff, "fx_dust");
    EXPECT_TRUE(s->acts[1].act.empty());
    // Nothing in the text mentions slot 1, yet its camshake has to be -1 and not 0, so an
    // untouched slot carries the same default as an action that leaves the key out.
    EXPECT_EQ(s->acts[1].camshake, -1);
    EXPECT_EQ(s->acts[1].effCount, 0);
    EXPECT_EQ(s->acts[2].act, "skill1_c");
    EXPECT_EQ(s->acts[2].camshake, -1);  // absent: no shake
    EXPECT_EQ(s->acts[2].effCount, 1);

    const SkillData* bare = rm.getSkillData(10102);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->name.empty());  // the first record of an id stays
    EXPECT_FLOAT_EQ(bare->attackPct, 1.f);
    EXPECT_EQ(bare->actCount, 0);
    // Id 0 is no valid skill id, so looking it up gives null even though one element states it and
    // another has no id.
    EXPECT_EQ(rm.getSkillData(0), nullptr);
    EXPECT_EQ(rm.skills().size(), 2u);
}

// The count runs from skill1 up to the first missing key. Id 2 has skill1 and skill3 but no
// skill2, so its count is 1 and 10003 is dropped; id 3 has no skill1, so its count is 0.
TEST(ComboTableTest, ReadsSkillsUntilTheFirstGapAndLaterReplaces) {
    ResourceManager rm;
    test::storeTables(rm, {{"comboAction.json", R"([
        {"id":1,"skill1":10001,"skill2":10002,"skill3":10003,"skill4":10004,"skill5":10005,"skill6":9},
        {"id":2,"skill1":10001,"skill3":10003},
        {"id":3,"skill2":10002},
        {"id":4,"skill1":1},
        {"id":4,"skill1":2,"skill2":3},
        {"id":5,"skill1":7},
        {"id":5}
    ])"}});
    rm.loadComboData();
    const ComboActionData* full = rm.getComboActionData(1);
    ASSERT_NE(full, nullptr);
    // A combo holds at most five skills, so "skill6" in this row is ignored and the last usable
    // index is 4.
    EXPECT_EQ(full->count, 5);
    EXPECT_EQ(full->skills[4], 10005);
    ASSERT_NE(rm.getComboActionData(2), nullptr);
    EXPECT_EQ(rm.getComboActionData(2)->count, 1);
    EXPECT_EQ(rm.getComboActionData(3), nullptr);  // count 0 is not stored
    ASSERT_NE(rm.getComboActionData(4), nullptr);
    EXPECT_EQ(rm.getComboActionData(4)->count, 2);  // the later element replaced the earlier
    EXPECT_EQ(rm.getComboActionData(4)->skills[0], 2);
    // The second row for id 5 has a count of 0, so it is skipped before it could replace anything.
    // Replacement therefore needs a later row with at least one skill.
    ASSERT_NE(rm.getComboActionData(5), nullptr);
    EXPECT_EQ(rm.getComboActionData(5)->skills[0], 7);  // an empty later element does not erase
}

// Builds a JSON array of n objects with ids 1 to n, or "[]" when n is 0. The extra text is pasted
// in raw straight after the id, so a non-empty one must begin with a comma: ",\"a\":1" gives
// {"id":1,"a":1}.
std::string numberedRows(int n, const char* extra) {
    std::string text = "[";
    for (int i = 0; i < n; ++i) {
        // The comma goes before each element except the first, because JSON allows none after the
        // last.
        if (i) text += ',';
        text += "{\"id\":" + std::to_string(i + 1) + extra + "}";
    }
    return text + "]";
}

// Weapons and fashion treat a repeated id in opposite ways, which is why they are tested side by
// side. The 120 projectile rows cover the separate limit on how many elements are read.
TEST(WeaponAndFashionTableTest, DuplicateIdsAndRowLimits) {
    ResourceManager rm;
    test::storeTables(rm, {{"weapon.json", R"([
            {"id":8000000,"name":"Wood","combo":1,"attack":10,"armor":2,"crtRate":1,"reqMoney":0},
            {"id":8000001,"name":"Iron","combo":1,"attack":20,"reqMoney":500,"reqIron1":3,"reqIron2":1},
            {"id":8000000,"name":"Wood later","combo":2}])"},
                           {"fashion.json", R"([
            {"id":92001,"name":"Cloth","maxHp":100,"maxSp":10,"attack":1,"armor":5,"crtRate":2,"skin":"s1",
             "reqMoney":1,"reqIron2":2,"reqSoul2":3},
            {"id":92001,"name":"Cloth later"}])"},
                           {"projectile.json", numberedRows(120, "")}});
    rm.loadWeaponData();
    rm.loadFashionData();
    rm.loadProjctileData();

    // The repeated weapon id is deliberately not adjacent to its first row; 8000001 sits between
    // them and must come through unaffected.
    ASSERT_NE(rm.getWeaponData(8000000), nullptr);
    EXPECT_EQ(rm.getWeaponData(8000000)->name, "Wood later");
    EXPECT_EQ(rm.getWeaponData(8000000)->combo, 2);
    const WeaponData* iron = rm.getWeaponData(8000001);
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(iron->attack, 20);
    EXPECT_EQ(iron->reqMoney, 500);
    EXPECT_EQ(iron->reqIron1, 3);
    EXPECT_EQ(iron->reqIron2, 1);

    const FashionData* cloth = rm.getFashionData(92001);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->name, "Cloth");  // the first costume of an id stays
    EXPECT_EQ(cloth->maxHp, 100);
    EXPECT_EQ(cloth->maxSp, 10);
    EXPECT_EQ(cloth->armor, 5);
    EXPECT_EQ(cloth->skin, "s1");
    EXPECT_EQ(cloth->reqSoul2, 3);

    // Row ids start at 1 and rise by one, so an id equals its position in the array. Finding 100
    // but not 101 thus places the cut exactly after the hundredth element.
    EXPECT_NE(rm.getProjectileData(100), nullptr);
    EXPECT_EQ(rm.getProjectileData(101), nullptr);  // only the first 100 elements are read
}

// The table has 105 rows, five more than are kept, and each row's numbers derive from its level so
// that a wrong mapping shows up as a wrong value.
TEST(PlayerPropsTest, FixedHundredEntriesAndLevelMapping) {
    ResourceManager rm;
    std::string rows = "[";
    for (int i = 1; i <= 105; ++i) {
        if (i > 1) rows += ',';
        rows += "{\"level\":" + std::to_string(i) + ",\"exp\":" + std::to_string(i * 10) +
                ",\"maxHp\":" + std::to_string(1000 + i) + ",\"maxSp\":50,\"attack\":3,\"armor\":4,\"crtRate\":5}";
    }
    test::storeTables(rm, {{"playerProps.json", rows + "]"}});
    rm.loadPlayerProps();
    EXPECT_EQ(rm.playerPropCount(), 100);
    // These compare pointers, not contents: a level outside 1 to 100 must yield the very record of
    // level 1. The cases 0, 101 and -4 cover just below, just above and negative, so callers need
    // no null check for a bad level.
    EXPECT_EQ(rm.getPlayerPropData(0), rm.getPlayerPropData(1));
    EXPECT_EQ(rm.getPlayerPropData(101), rm.getPlayerPropData(1));
    EXPECT_EQ(rm.getPlayerPropData(-4), rm.getPlayerPropData(1));
    EXPECT_EQ(rm.getPlayerPropData(1)->level, 1);
    // Row i has exp i * 10 and maxHp 1000 + i, hence 500 at level 50 and 1100 at level 100. The
    // records are found by level, with no off-by-one from the array index.
    EXPECT_EQ(rm.getPlayerPropData(50)->exp, 500);
    EXPECT_EQ(rm.getPlayerPropData(100)->maxHp, 1100);
    EXPECT_EQ(rm.getPlayerPropData(100)->crtRate, 5);

    ResourceManager shortTable;
    test::storeTables(shortTable, {{"playerProps.json", R"([{"level":1,"maxHp":9}])"}});
    shortTable.loadPlayerProps();
    EXPECT_EQ(shortTable.getPlayerPropData(1)->maxHp, 9);
    // Level 2 is inside the fixed range, so it has its own entry even though the table has only
    // one row. It does not fall back to level 1, whose maxHp is 9.
    ASSERT_NE(shortTable.getPlayerPropData(2), nullptr);
    EXPECT_EQ(shortTable.getPlayerPropData(2)->maxHp, 0);  // the rest stay zero
}

// The tuning values are not owned by a ResourceManager, so they outlive the one that loaded them.
// TearDown also runs after a failed ASSERT, which keeps one test's numbers from leaking into the
// next.
class TuningTableTest : public ::testing::Test {
protected:
    void TearDown() override {
        physics::combat::setDefaults();
        physics::env::setDefaults();
        option::setDefaults();
    }
};

// Only the first array element counts. The second physicsEnv element offers a gravity of 5, which
// must not fill in for the one missing from the first.
TEST_F(TuningTableTest, PresentElementSetsAbsentMembersToZero) {
    ResourceManager rm;
    test::storeTables(rm, {{"physicsEnv.json", R"([{"walkSpeed":120,"frictionGround":8,"frictionAir":2,
                                                    "maxYVelocity":900},{"gravity":5}])"},
                           {"physicsCombat.json", R"([{"zTolerance":12,"floatHitVx":90,"floatHitVy":250,
                              "floatDieVx":80,"floatDieVy":70,"shiftDieVx":60,"zTolerancePickup":40}])"},
                           {"option.json", R"([{"visualbox":1,"disableCD":1,"dgnFree":1}])"}});
    rm.loadPhysicsData();
    rm.loadOptionData();
    EXPECT_FLOAT_EQ(physics::env::walkSpeed, 120.f);
    EXPECT_FLOAT_EQ(physics::env::frictionGround, 8.f);
    EXPECT_FLOAT_EQ(physics::env::frictionAir, 2.f);
    EXPECT_FLOAT_EQ(physics::env::maxYVelocity, 900.f);
    EXPECT_FLOAT_EQ(physics::env::gravity, 0.f);  // absent from the first element
    // The text does not name this value either, yet it is expected to be 150 and not 0, so it does
    // not follow the absent-means-zero rule that gravity shows.
    EXPECT_FLOAT_EQ(physics::env::minAirXVelocity, 150.f);
    EXPECT_FLOAT_EQ(physics::combat::zTolerance, 12.f);
    EXPECT_FLOAT_EQ(physics::combat::floatHitVy, 250.f);
    EXPECT_FLOAT_EQ(physics::combat::shiftDieVx, 60.f);
    EXPECT_FLOAT_EQ(physics::combat::zTolerancePickup, 40.f);
    EXPECT_EQ(option::visualbox, 1);
    EXPECT_EQ(option::disableCD, 1);
    EXPECT_EQ(option::dgnFree, 1);
    EXPECT_EQ(option::spRefillRate, 0);  // absent from a present element
    EXPECT_EQ(option::disableSound, 0);
}

// An unusable table is treated differently from a usable one with gaps: here the values go back to
// the built-in defaults, not to zero.
TEST_F(TuningTableTest, MissingOrEmptyTablesKeepTheBuiltIns) {
    // The inputs are, in turn: nothing stored, an array without elements, an object where an array
    // is expected, text that does not parse, and an array whose element is not an object.
    for (const char* text : {"", "[]", "{}", "not json", "[7]"}) {
        // The values start away from their defaults on purpose. The expected 800, 10 and 10 can
        // then only appear if the loaders reset them; a loader that did nothing would leave 1.
        physics::env::gravity = 1.f;
        physics::combat::zTolerance = 1.f;
        option::spRefillRate = 1;
        ResourceManager rm;
        if (*text) {
            test::storeTables(rm, {{"physicsEnv.json", text}, {"physicsCombat.json", text}, {"option.json", text}});
        }
        rm.loadPhysicsData();
        rm.loadOptionData();
        // The input is streamed into the message because the same checks run for five texts, and a
        // failure would otherwise not say which one caused it.
        EXPECT_FLOAT_EQ(physics::env::gravity, 800.f) << text;
        EXPECT_FLOAT_EQ(physics::env::walkSpeed, 100.f) << text;
        EXPECT_FLOAT_EQ(physics::combat::zTolerance, 10.f) << text;
        EXPECT_FLOAT_EQ(physics::combat::floatHitVy, 200.f) << text;
        EXPECT_EQ(option::spRefillRate, 10) << text;
        EXPECT_EQ(option::disableLevel, 0) << text;
    }
}

TEST(MobTableTest, DescriptorFieldsAndFirstRecordWins) {
    ResourceManager rm;
    test::storeTables(rm, {{"mob.json", R"([
        {"name":"Bandit","id":10101,"flags":"0,1","templateID":3,"AILevel":2,"walkSpeed":80,"HP":500,"ATK":25,
         "level":4,"voice":"v1","sound":"s1","avatar":"bandit","scale":0.9,"shadowScale":1.2,"skin":"red",
         "weapon":"8000000","walk":"walk2","skillId":"20000,20001","exp":12,"lottoId":7010},
        {"id":10101,"name":"dup"},
        {"id":10102}
    ])"}});
    rm.loadMobData();
    const MobData* m = rm.getMobData(10101);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "Bandit");
    // "0,1" sets the two lowest bits: 1 + 2 = 3.
    EXPECT_EQ(m->flags, 0x3u);
    EXPECT_EQ(m->templateID, 3);
    EXPECT_EQ(m->AILevel, 2);
    EXPECT_EQ(m->walkSpeed, 80);
    EXPECT_EQ(m->HP, 500);
    EXPECT_EQ(m->ATK, 25);
    EXPECT_EQ(m->level, 4);
    EXPECT_EQ(m->voice, "v1");
    EXPECT_EQ(m->sound, "s1");
    EXPECT_EQ(m->avatar, "bandit");
    EXPECT_FLOAT_EQ(m->scale, 0.9f);
    EXPECT_FLOAT_EQ(m->shadowScale, 1.2f);
    EXPECT_EQ(m->skin, "red");
    // The weapon stays a string although it looks like a number, and so does skillId, which holds
    // a comma-separated list that is split only when used.
    EXPECT_EQ(m->weapon, "8000000");
    EXPECT_EQ(m->walk, "walk2");
    EXPECT_EQ(m->skillId, "20000,20001");
    EXPECT_EQ(m->exp, 12);
    EXPECT_EQ(m->lottoId, 7010);
    const MobData* bare = rm.getMobData(10102);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->HP, 0);
    // An absent scale is 0 here, unlike a projectile's state scale, which becomes 1. Code that
    // multiplies by a mob's scale has to allow for that.
    EXPECT_FLOAT_EQ(bare->scale, 0.f);
    EXPECT_TRUE(bare->avatar.empty());
}

// Projectiles let a later record replace an earlier one with the same id, and reactors keep the
// first. Both rules are checked here so that a change to shared loading code cannot blur them.
TEST(ProjectileAndReactorTableTest, DefaultsAndDuplicates) {
    ResourceManager rm;
    test::storeTables(rm, {{"projectile.json", R"([
        {"id":3001,"sprite":"dart","flags":"1","type":2,"xoff":10,"yoff":20,"zoff":1,"speed":400,"range":600,
         "zTolerance":12.5,"xforce":30,"yforce":40,"hit":"spark","hitTimes":3,"interval":0.25,"traceDur":1.5,
         "fireDelay":0.1,"state0":"fly","state1":"boom","state0Scale":2,"state0Flip":1,"state1Flip":0},
        {"id":3002,"sprite":"first"},
        {"id":3002,"sprite":"second"}])"},
                           {"reactor.json", R"([
        {"id":1,"type":2,"flags":"0","toughness":30,"sprite":"barrel","lottoId":7001,"stateNum":3,"initState":1},
        {"id":1,"sprite":"dup"},
        {"id":2}])"}});
    rm.loadProjctileData();
    rm.loadReactorData();
    const ProjectileData* p = rm.getProjectileData(3001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprite, "dart");
    // A single bit number works like a list of one: "1" sets bit 1, which is the value 2.
    EXPECT_EQ(p->flags, 0x2u);
    EXPECT_EQ(p->type, 2);
    EXPECT_EQ(p->zoff, 1);
    EXPECT_EQ(p->speed, 400);
    EXPECT_EQ(p->range, 600);
    EXPECT_FLOAT_EQ(p->zTolerance, 12.5f);
    EXPECT_EQ(p->hit, "spark");
    EXPECT_EQ(p->hitTimes, 3);
    EXPECT_FLOAT_EQ(p->interval, 0.25f);
    EXPECT_FLOAT_EQ(p->traceDur, 1.5f);
    EXPECT_FLOAT_EQ(p->fireDelay, 0.1f);
    EXPECT_EQ(p->state1, "boom");
    EXPECT_FLOAT_EQ(p->state0Scale, 2.f);
    EXPECT_FLOAT_EQ(p->state1Scale, 1.f);  // absent scale is 1
    EXPECT_EQ(p->state0Flip, 1);
    EXPECT_EQ(rm.getProjectileData(3002)->sprite, "second");  // later replaces

    const ReactorData* r = rm.getReactorData(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite, "barrel");  // first wins
    EXPECT_EQ(r->flags, 0x1u);
    EXPECT_EQ(r->toughness, 30);
    EXPECT_EQ(r->lottoId, 7001);
    EXPECT_EQ(r->stateNum, 3);
    EXPECT_EQ(r->initState, 1);
    // A record with nothing but an id is still stored, so a null result means the id is not in the
    // table, not that its data is sparse.
    ASSERT_NE(rm.getReactorData(2), nullptr);
    EXPECT_TRUE(rm.getReactorData(2)->sprite.empty());
    EXPECT_EQ(rm.getReactorData(3), nullptr);
}

}  // namespace
}  // namespace zol
