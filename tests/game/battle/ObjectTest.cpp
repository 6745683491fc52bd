/*
 * Checks the rules that battle objects share, mostly on bare objects with no scene behind them.
 * The small value types come into it too: positions, the id and type pair that identifies an
 * object, and the boxes used for overlap. Identity carries much of the rest, since in-range sets
 * are keyed by it, while hits are told apart by a strike number that the attacker holds and the
 * target remembers. A light test world is used only for entering, leaving and the dungeon
 * question.
 */
#include "battle/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/Camp.h"
#include "battle/GUID.h"
#include "battle/ObjectType.h"
#include "battle/PhysicsTestUnit.h"
#include "battle/Rect2D.h"

namespace zol {
namespace {

using test::TestWorld;

// A mob standing at (x, y, z).
struct Placed : Object {
    // The id defaults to 1; tests that need a second object pass 2, so the two do not share an
    // identity.
    Placed(float x, float y, float z, uint32_t id = 1) : Object(OBJECT_MOB, id) { setPos({x, y, z}); }
};

// Map y is half the depth, so 75 becomes 150. The view goes the other way and adds half the depth
// to the height: 10 + 100 / 2 = 60.
TEST(WorldPosTest, MapPointsStandOnTheFloorAtTwiceTheirDepthAndDepthLiftsTheView) {
    const WorldPos p = WorldPos::onFloorOfMap(320.f, 75.f);
    EXPECT_EQ(p, (WorldPos{320.f, 0.f, 150.f}));

    Object o(OBJECT_PLAYER, 0);
    o.setPos({42.f, 10.f, 100.f});
    EXPECT_FLOAT_EQ(o.getViewX(), 42.f);
    EXPECT_FLOAT_EQ(o.getViewY(), 60.f);
}

// The state before any scene or setter has touched the object. The empty box, the instance id -1
// and the null scene are what other code can take as not set yet.
TEST(ObjectTest, StartsOutsideAnyWorldFacingRightWithNoCampAtTheOrigin) {
    Object o(OBJECT_REACTOR, 9);
    EXPECT_EQ(o.getGuid(), (GUID{OBJECT_REACTOR, 9}));
    EXPECT_EQ(o.getId(), 9u);
    EXPECT_EQ(o.getType(), static_cast<uint32_t>(OBJECT_REACTOR));
    EXPECT_EQ(o.getScene(), nullptr);
    EXPECT_EQ(o.getPos(), WorldPos{});
    EXPECT_EQ(o.getCamp(), CAMP_NONE);
    EXPECT_EQ(o.getFacing(), Object::FACING_RIGHT);
    EXPECT_EQ(o.getBodyBox(), Rect2D{});
    EXPECT_EQ(o.getInstanceId(), -1);
    EXPECT_TRUE(o.getInRange().empty());
}

// Mob is type 4 and player type 3, so mob 7 gives 0x0000000700000004. The largest id checks that
// the id is widened to 64 bits before the shift and loses no high bits.
TEST(GUIDTest, KeyHoldsTheIdHighAndTheTypeLow) {
    EXPECT_EQ((GUID{OBJECT_MOB, 7}.key()), (uint64_t{7} << 32) | 4u);
    EXPECT_EQ((GUID{OBJECT_PLAYER, 0xFFFFFFFFu}.key()), 0xFFFFFFFF00000003ull);
}

// Id 0x10000 is in the list because a key that kept only 16 bits of the id would confuse it with
// mob 0.
TEST(GUIDTest, EveryTypeAndIdPairIsItsOwnKeyOrderedByIdThenType) {
    // The same id in two kinds, and the same kind with neighbouring ids, are all distinct.
    const std::vector<GUID> guids = {{OBJECT_PLAYER, 0},     {OBJECT_MOB, 0},    {OBJECT_MOB, 1},
                                     {OBJECT_PROJECTILE, 1}, {OBJECT_PICKUP, 1}, {OBJECT_REACTOR, 2},
                                     {OBJECT_MOB, 0x10000}};
    // This set relies on operator< and the next one on key(), so both ways of telling objects
    // apart are covered.
    std::set<GUID> unique(guids.begin(), guids.end());
    std::set<uint64_t> keys;
    for (const GUID& g : guids) keys.insert(g.key());
    EXPECT_EQ(unique.size(), guids.size());
    EXPECT_EQ(keys.size(), guids.size());

    // The id decides first, so a reactor with id 0 comes before a player with id 1; with equal ids
    // the lower type wins. An ordered set also needs that no value is less than itself.
    EXPECT_LT((GUID{OBJECT_REACTOR, 0}), (GUID{OBJECT_PLAYER, 1}));
    EXPECT_LT((GUID{OBJECT_PLAYER, 1}), (GUID{OBJECT_MOB, 1}));
    EXPECT_FALSE((GUID{OBJECT_MOB, 1}) < (GUID{OBJECT_MOB, 1}));
}

// The fifty objects share one type and id, so their distinct numbers cannot come from the
// identity.
TEST(ObjectTest, NoTwoObjectsStartAtTheSameStrikeNumber) {
    std::set<uint32_t> seqnos;
    std::vector<std::unique_ptr<Object>> objects;
    for (uint32_t i = 0; i < 50; ++i) {
        objects.push_back(std::make_unique<Object>(OBJECT_MOB, 1));
        seqnos.insert(objects.back()->getAttackSeqno());
    }
    EXPECT_EQ(seqnos.size(), objects.size());
    const uint32_t first = objects.front()->getAttackSeqno();
    // Zero is kept free: a target reports it for an attacker that has never hit it.
    EXPECT_GE(first, 1u);
    objects.front()->nextAttackSeqno();
    EXPECT_EQ(objects.front()->getAttackSeqno(), first + 1);
}

// Only inequality counts, not the sign or size of a camp. Two objects without a camp are therefore
// at peace, while one without a camp is hostile to heroes and mobs alike, and the answer is the
// same from both sides.
TEST(ObjectTest, HostilityIsADifferenceOfCamps) {
    struct Case {
        int32_t a, b;
        bool hostile;
    };
    const Case cases[] = {
        {CAMP_HERO, CAMP_MOB, true},   {CAMP_MOB, CAMP_HERO, true},
        {CAMP_MOB, CAMP_MOB, false},   {CAMP_HERO, CAMP_HERO, false},
        {CAMP_NONE, CAMP_NONE, false}, {CAMP_NONE, CAMP_HERO, true},
        {CAMP_NONE, CAMP_MOB, true},   {-1, 1, true},
    };
    for (const Case& c : cases) {
        Object a(OBJECT_PLAYER, 0);
        Object b(OBJECT_MOB, 1);
        a.setCamp(c.a);
        b.setCamp(c.b);
        EXPECT_EQ(a.isHostile(&b), c.hostile) << c.a << " vs " << c.b;
        EXPECT_EQ(b.isHostile(&a), c.hostile) << c.b << " vs " << c.a;
    }
}

// The target is also placed higher and deeper, to show that only x matters. With equal x the
// object turns right even when it was facing left, and a null target leaves the facing as it was.
TEST(ObjectTest, SetFacingToTurnsTowardsTheTargetAndRightOnEqualX) {
    struct Case {
        Object::Facing before;
        float targetX;
        Object::Facing after;
    };
    const Case cases[] = {
        {Object::FACING_RIGHT, 99.f, Object::FACING_LEFT},
        {Object::FACING_LEFT, 101.f, Object::FACING_RIGHT},
        {Object::FACING_LEFT, 100.f, Object::FACING_RIGHT},
        {Object::FACING_RIGHT, 100.f, Object::FACING_RIGHT},
        {Object::FACING_LEFT, -5000.f, Object::FACING_LEFT},
    };
    for (const Case& c : cases) {
        Placed self(100.f, 0.f, 0.f);
        Placed target(c.targetX, 50.f, 300.f, 2);
        self.setFacing(c.before);
        self.setFacingTo(&target);
        EXPECT_EQ(self.getFacing(), c.after) << "target at " << c.targetX;
    }
    Placed self(100.f, 0.f, 0.f);
    self.setFacing(Object::FACING_LEFT);
    self.setFacingTo(nullptr);
    EXPECT_EQ(self.getFacing(), Object::FACING_LEFT);
}

// The value 2 would pass a test for positive numbers and -1 a test for nonzero ones, so facesRight
// has to compare with exactly one value.
TEST(ObjectTest, OnlyFacingOneCountsAsRight) {
    Object o(OBJECT_MOB, 1);
    EXPECT_TRUE(o.facesRight());
    for (int32_t f : {-1, 0, 2, -7}) {
        o.setFacing(static_cast<Object::Facing>(f));
        EXPECT_FALSE(o.facesRight()) << f;
    }
}

// The offsets are 3 along x, 12 in height and 4 in depth, so the full distance is the root of 9 +
// 144 + 16 = 169, which is 13. Both directions are asked, since a plain difference would turn
// negative one way.
TEST(ObjectTest, DistancesAreNonNegativeAndTheFullOneIncludesHeight) {
    Placed a(10.f, 0.f, 300.f);
    Placed b(13.f, 12.f, 304.f, 2);
    EXPECT_FLOAT_EQ(a.distanceX(&b), 3.f);
    EXPECT_FLOAT_EQ(b.distanceX(&a), 3.f);
    EXPECT_FLOAT_EQ(a.distanceZ(&b), 4.f);
    EXPECT_FLOAT_EQ(b.distanceZ(&a), 4.f);
    EXPECT_FLOAT_EQ(a.distance(&b), 13.f);
    EXPECT_FLOAT_EQ(b.distance(&a), 13.f);
}

// The depth stays at 3 throughout, even when a whole position with depth 9 is passed in.
TEST(ObjectTest, InitPosSetsScrollAndHeightOnly) {
    Placed o(1.f, 2.f, 3.f);
    o.initPos(40.f, 5.f);
    EXPECT_EQ(o.getPos(), (WorldPos{40.f, 5.f, 3.f}));
    o.initPos(WorldPos{7.f, 8.f, 9.f});
    EXPECT_EQ(o.getPos(), (WorldPos{7.f, 8.f, 3.f}));
    o.setX(-1.f);
    o.setY(-2.f);
    EXPECT_EQ(o.getPos(), (WorldPos{-1.f, -2.f, 3.f}));
}

// The target remembers the last strike number for each attacker and refuses the same number again.
// That lets one strike overlap a target for many frames and still count once; a new number opens
// it up again.
TEST(ObjectTest, AStrikeHitsEachTargetOnceAndAFreshTargetIsHitByAnyFirstStrike) {
    Object attacker(OBJECT_PLAYER, 0);
    Object other(OBJECT_MOB, 5);
    Object target(OBJECT_MOB, 6);
    // A first strike numbered 0 would equal the record of a fresh target and be refused.
    ASSERT_GE(attacker.getAttackSeqno(), 1u);

    EXPECT_EQ(target.lastHitSeqno(attacker), 0u);
    EXPECT_TRUE(target.registerHit(attacker));
    EXPECT_EQ(target.lastHitSeqno(attacker), attacker.getAttackSeqno());
    EXPECT_FALSE(target.registerHit(attacker));  // the same strike again
    EXPECT_TRUE(target.registerHit(other));      // attackers keep separate records
    attacker.nextAttackSeqno();
    EXPECT_TRUE(target.registerHit(attacker));
    EXPECT_FALSE(target.registerHit(attacker));
    EXPECT_EQ(target.lastHitSeqno(attacker), attacker.getAttackSeqno());
}

// Both neighbours have id 0 and differ only in type, yet both are kept. Adding one of them twice
// stores it once, and null is skipped on adding and on removing.
TEST(ObjectTest, ObjectsInRangeAreKeptByIdentityAndNullIsIgnored) {
    Object self(OBJECT_MOB, 1);
    Object a(OBJECT_PLAYER, 0);
    Object b(OBJECT_PICKUP, 0);
    self.addInRangeObject(&a);
    self.addInRangeObject(&b);
    self.addInRangeObject(&a);
    self.addInRangeObject(nullptr);
    EXPECT_EQ(self.getInRange(), (std::set<GUID>{a.getGuid(), b.getGuid()}));
    self.removeInRangeObject(&a);
    self.removeInRangeObject(nullptr);
    EXPECT_EQ(self.getInRange(), (std::set<GUID>{b.getGuid()}));
}

// Records the order of its lifecycle hooks and the world it saw in each.
class LifecycleObject : public Object {
public:
    LifecycleObject() : Object(OBJECT_PROJECTILE, 3) {}
    std::vector<std::string> calls;
    // Holds the pointer itself, so the test can tell whether the caller's position was handed
    // through unchanged.
    const WorldPos* enteredWith = nullptr;
    BattleWorld* worldInPreExit = nullptr;
    BattleWorld* worldInPostExit = nullptr;

    void onEnterScene(const WorldPos* pos) override {
        calls.push_back(getScene() ? "enter in world" : "enter without world");
        enteredWith = pos;
    }
    void preExitScene() override {
        calls.push_back("pre");
        worldInPreExit = getScene();
    }
    void postExitScene() override {
        calls.push_back("post");
        worldInPostExit = getScene();
    }
};

// The entering hook can already use the world, and the first leaving hook still can. By the second
// one the world is cleared, so work that needs it belongs in preExitScene.
TEST(ObjectTest, EnteringSetsTheWorldBeforeTheHookAndLeavingClearsItBetweenTheTwoHooks) {
    TestWorld world;
    LifecycleObject o;
    const WorldPos where{1.f, 2.f, 3.f};
    o.enterScene(&world, &where);
    EXPECT_EQ(o.getScene(), &world);
    EXPECT_EQ(o.enteredWith, &where);
    o.exitScene();
    EXPECT_EQ(o.calls, (std::vector<std::string>{"enter in world", "pre", "post"}));
    EXPECT_EQ(o.worldInPreExit, &world);
    EXPECT_EQ(o.worldInPostExit, nullptr);
    EXPECT_EQ(o.getScene(), nullptr);

    // An object can enter again after leaving, and a null position reaches the hook as null.
    o.enterScene(&world, nullptr);
    EXPECT_EQ(o.enteredWith, nullptr);
}

TEST(ObjectTest, InADungeonOnlyWhenItsWorldIsOne) {
    TestWorld world;
    Object o(OBJECT_MOB, 1);
    EXPECT_FALSE(o.isInDungeon());
    o.setScene(&world);
    EXPECT_FALSE(o.isInDungeon());
    // The same world changes under the object, which shows that the answer is asked from the world
    // each time and not stored on entry.
    world.dungeon = true;
    EXPECT_TRUE(o.isInDungeon());
    EXPECT_FALSE(o.isInTown());
    EXPECT_FALSE(o.isInField());
    o.setScene(nullptr);
    EXPECT_FALSE(o.isInDungeon());
}

// Sharing just an edge does not count, so boxes that stand side by side do not hit each other.
// Boxes without area never overlap, even well inside another: comparing edges alone would accept
// the point at 5, since 0 < 5 and 5 < 10, so they need ruling out separately.
TEST(Rect2DTest, BoxesOverlapOnlyWhenTheyShareAnInteriorOnBothAxes) {
    const Rect2D box{0.f, 0.f, 10.f, 20.f};
    struct Case {
        const char* what;
        Rect2D other;
        bool overlaps;
    };
    const Case cases[] = {
        {"crossing a corner", {5.f, 5.f, 15.f, 25.f}, true},
        {"inside", {2.f, 2.f, 3.f, 3.f}, true},
        {"around", {-1.f, -1.f, 11.f, 21.f}, true},
        {"touching the right edge", {10.f, 0.f, 20.f, 20.f}, false},
        {"touching the top edge", {0.f, 20.f, 10.f, 30.f}, false},
        {"touching the left edge", {-5.f, 0.f, 0.f, 20.f}, false},
        {"beside, overlapping in height", {11.f, 5.f, 12.f, 6.f}, false},
        {"above, overlapping along x", {2.f, 21.f, 3.f, 22.f}, false},
        {"the empty box", {}, false},
        {"a point inside", {5.f, 5.f, 5.f, 5.f}, false},
        {"a line inside", {2.f, 2.f, 2.f, 8.f}, false},
    };
    // Asked from both sides, because the check for an empty box has to cover either operand.
    for (const Case& c : cases) {
        EXPECT_EQ(box.overlaps(c.other), c.overlaps) << c.what;
        EXPECT_EQ(c.other.overlaps(box), c.overlaps) << c.what << " (reversed)";
    }
}

}  // namespace
}  // namespace zol
