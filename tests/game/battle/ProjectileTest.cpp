// Projectiles in a game scene with the built content on a headless GL context: the mobs' skills
// that fire them through their animations' "projectile" events, the knife, the flying skeletons
// that explode, the sky strike that tracks the hero and falls, strikes at intervals, each target
// once per strike, the end of the range, removal and a replay. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActAreaMap.h"
#include "BuiltSkeletons.h"
#include "LogCapture.h"
#include "SpriteFixture.h"
#include "app/AssetSearchPaths.h"
#include "battle/AnimStraightProjectile.h"
#include "battle/BattleScreen.h"
#include "battle/BoundingBox.h"
#include "battle/Camp.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "battle/MobSprite.h"
#include "battle/ObjectType.h"
#include "battle/PlayerSprite.h"
#include "battle/Projectile.h"
#include "battle/ProjectileFactory.h"
#include "battle/Skill.h"
#include "battle/SkyfallProjectile.h"
#include "battle/StraightProjectile.h"
#include "battle/Unit.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "skel/SkeletonNode.h"
#include "tmx/TMXMapParser.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::SpriteStage;

// The step the stage itself uses, so that frame counts multiplied by FRAME below give the seconds
// the animations really ran.
constexpr float FRAME = SpriteStage::FRAME;

// The list SetUp hands to BuiltSkeletons::open(); a nonempty answer is the reason the test is
// skipped with.
const std::vector<std::string> kSkeletons = {
    "main",    "bandit",  "imp",      "witch",     "cyanwolf",  "ghostfire", "cursebolt", "windblade",
    "skymark", "thunder", "firefall", "hit_slash", "hit_magic", "hit_heavy", "qiwave",    "eff_qi"};

// An act area from x 0 to 2688 and y 100 to 300.
std::unique_ptr<Map> openMap() {
    // The last two arguments are sizes, not edges: 100 + 200 gives the upper y of 300.
    return test::actAreaMap(0.f, 100.f, 2688.f, 200.f);
}

// A screen whose battle layer is the stage's, so projectile nodes run on the game scheduler.
class StageScreen : public BattleScreen {
public:
    // The layer is borrowed. It belongs to the SpriteStage, which has to outlive this screen.
    explicit StageScreen(engine::Node* layer) : _layer(layer) {}
    engine::Node* battleLayer() override { return _layer; }

private:
    engine::Node* _layer;
};

// Ownership runs in a chain of raw pointers: the scene uses the screen, the screen the stage's
// layer, and projectiles their records. The scene is declared last of these so that it also goes
// first when the fixture is destroyed.
class ProjectileTest : public ::testing::Test {
protected:
    // The body runs only if this neither skips nor fails fatally. TearDown runs in both cases, and
    // its reset() calls are harmless on pointers that were not set yet.
    void SetUp() override {
        const std::string skip = skeletons.open(kSkeletons);
        if (!skip.empty()) GTEST_SKIP() << skip;
        // HasFailure() also sees nonfatal failures, so a check that failed inside open() stops the
        // test here even though the returned reason is empty.
        ASSERT_FALSE(HasFailure());
        option::disableSound = 1;
        stage = std::make_unique<SpriteStage>();
        screen = std::make_unique<StageScreen>(stage->layer.get());
        scene = std::make_unique<GameScene>(3, openMap(), nullptr, 0.f, screen.get());
    }
    void TearDown() override {
        // Reverse of the order of creation: the scene still holds the screen's pointer, and the
        // screen the layer's.
        scene.reset();
        screen.reset();
        stage.reset();
        option::setDefaults();
    }

    // A unit on the built skeleton, standing at (x, 0, z) and entered into the scene (the hero when
    // it is of the hero's type).
    Unit* unit(uint32_t type, int32_t camp, const std::string& skeleton, float x, float z,
               Object::Facing facing = Object::FACING_RIGHT) {
        // The scene deletes the units entered into it, so tests keep plain pointers and must not
        // use one after its removal has been carried out. Ids count up from nextId, which keeps
        // them distinct within a test.
        auto* u = new Unit(type, nextId++);
        u->setCamp(camp);
        // Far more than these tests deal, so targets survive and maxHp - hp is the sum of all
        // damage taken.
        u->hp = u->maxHp = 10000;
        u->attack = 100;
        if (skeleton != "main") u->hitAnims = {"hit0", "hit1"};  // the mobs' hurt animations
        ResourceManager& rm = ResourceManager::instance();
        // The casts give both branches the common type UnitSprite*, which the conditional operator
        // needs for two unrelated pointer types.
        UnitSprite* sprite = type == OBJECT_PLAYER ? static_cast<UnitSprite*>(PlayerSprite::createWithData(
                                                         rm.shareSkeletonData(skeleton), 1.f, u))
                                                   : static_cast<UnitSprite*>(MobSprite::createWithData(
                                                         rm.shareSkeletonData(skeleton), 1.f, u, ""));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(sprite) << skeleton;
        if (sprite) {
            stage->layer->addChild(sprite);
            u->setSprite(sprite);
        }
        // Physics and unit are given the same position, so the first step starts from where the
        // test put the unit.
        u->getPhysics().reset(x, 0.f, z);
        u->setPos({x, 0.f, z});
        u->setFacing(facing);
        // The type decides this, not the camp. A second target on the hero's side is therefore
        // made as OBJECT_MOB with CAMP_HERO, which leaves the scene's hero as it is.
        if (type == OBJECT_PLAYER)
            scene->enterHero(u);
        else
            scene->enter(u);
        return u;
    }
    Unit* hero(float x, float z) { return unit(OBJECT_PLAYER, CAMP_HERO, "main", x, z); }

    // Starts the skill and returns at once. A projectile comes later, when frame() has advanced
    // the attack animation to its event, so callers go on with frameUntilCast(). Null means the
    // skill could not be made, and that failure is already recorded.
    Skill* cast(Unit* caster, int skillId) {
        Skill* s = Skill::makeSkill(skillId);
        EXPECT_TRUE(s) << skillId;
        if (!s) return nullptr;
        caster->addSkill(s);
        s->setOwner(caster);
        caster->startAttack(s);
        return s;
    }

    // One frame of the battle: the animations on the game scheduler, then the scene's step.
    void frame(float dt = FRAME) {
        // Animations go first, so that an event they raise is known to the scene's step of the
        // same frame. Both halves get the same dt, which lets tests pass coarse steps such as 0.25
        // s.
        stage->seconds(dt);
        scene->update(dt);
    }
    // Frames until a projectile is in the scene (live or new); null when none came.
    Projectile* frameUntilCast(int maxFrames = 300) {
        // Looks before it steps, so a projectile already present is returned without moving it on.
        // The any() after the loop covers the last frame.
        for (int i = 0; i < maxFrames; ++i) {
            if (Projectile* p = any()) return p;
            frame();
        }
        return any();
    }
    // A projectile sits in the new list until a scene step moves it to the live one; both are
    // searched, so one that has just been fired is found as well.
    Projectile* any() const {
        if (!scene->getProjectiles().empty()) return scene->getProjectiles().front();
        if (!scene->getNewProjectiles().empty()) return scene->getNewProjectiles().front();
        return nullptr;
    }
    size_t count() const { return scene->getProjectiles().size() + scene->getNewProjectiles().size(); }
    // Compares addresses and does not read through p, so it may be asked about a projectile that
    // the scene has already deleted.
    bool inScene(const Projectile* p) const {
        for (const auto* list : {&scene->getProjectiles(), &scene->getNewProjectiles()})
            for (const Projectile* q : *list)
                if (q == p) return true;
        return false;
    }
    // A projectile of a record (a copy of a real one, changed for the case, kept for the test),
    // fired by caster and in the scene with that damage.
    Projectile* launch(const ProjectileData& data, Unit* caster, float x, float y, float z, int32_t damage) {
        // The projectile is made from the address of this copy. A deque keeps earlier elements in
        // place when one is added at the end, where a vector could move them.
        const ProjectileData& kept = records.emplace_back(data);
        Projectile* p = ProjectileFactory::make(&kept, caster, x, y, z);
        EXPECT_TRUE(p);
        if (!p) return nullptr;
        // The damage is split before the projectile enters. Entering only puts it in the new list:
        // the first frame() afterwards makes it live, and the second is the first in which it
        // moves or strikes.
        p->startCast(damage);
        p->enterScene(scene.get(), nullptr);
        return p;
    }
    // Returns a copy, so a test can change fields without touching the table that the other tests
    // read. An unknown id records a failure and gives a default record.
    static ProjectileData record(int id) {
        const ProjectileData* p = ResourceManager::instance().getProjectileData(id);
        EXPECT_TRUE(p) << id;
        return p ? *p : ProjectileData{};
    }

    BuiltSkeletons skeletons;
    std::unique_ptr<SpriteStage> stage;
    std::unique_ptr<StageScreen> screen;
    std::deque<ProjectileData> records;  // outlive the scene's projectiles
    std::unique_ptr<GameScene> scene;
    uint32_t nextId = 1;
};

// Checks the arithmetic directly on projectiles that enter no scene. Damage is divided by the
// number of strikes and the last share takes the remainder; the target's armour is divided by the
// same number.
TEST_F(ProjectileTest, DamageIsSplitOverTheStrikesWithTheArmourSpreadLikeIt) {
    struct Case {
        int damage, hitTimes, armor;
        std::vector<int32_t> shares;
        std::vector<int32_t> dealt;  // per strike index 0 .. hitTimes (the last has no share)
    };
    // For 100 over 3 the shares are 33, 33 and 34. Armour 9 takes 9 / 3 = 3 from each, leaving 30,
    // 30 and 31. For 10 over 3 the last strike is 4 - 3 = 1, with no raising needed.
    const std::vector<Case> cases = {
        {10, 3, 0, {3, 3, 4}, {3, 3, 4, 0}},
        {10, 3, 9, {3, 3, 4}, {1, 1, 1, 0}},  // 3 - 3 is raised to 1
        {100, 3, 9, {33, 33, 34}, {30, 30, 31, 0}},
        {7, 1, 0, {7}, {7, 0}},
        {50, 0, 0, {}, {0}},  // no strikes: no shares, hits deal nothing
    };
    Unit target(OBJECT_PLAYER, 1);
    for (const Case& c : cases) {
        ProjectileData data = record(30001);
        data.hitTimes = c.hitTimes;
        // Clears the record's own flags, so that the shares follow from hitTimes alone.
        // FLAG_HARMLESS is tried separately at the end.
        data.flags = 0;
        StraightProjectile p(&data);
        target.armor = c.armor;
        p.startCast(c.damage);
        EXPECT_EQ(p.getShares(), c.shares) << c.damage << " over " << c.hitTimes;
        std::vector<int32_t> dealt;
        for (size_t i = 0; i < c.dealt.size(); ++i) {
            // calcDamage() works on the share of the current strike and incHitTimes() moves to the
            // next. The loop runs one strike past the shares, where the result is 0: the minimum
            // of 1 applies only where there is a share.
            dealt.push_back(p.calcDamage(&target));
            p.incHitTimes();
        }
        EXPECT_EQ(dealt, c.dealt) << c.damage << " over " << c.hitTimes << ", armour " << c.armor;
    }
    ProjectileData harmless = record(30001);
    harmless.flags = Projectile::FLAG_HARMLESS;
    StraightProjectile h(&harmless);
    // With the harmless flag the 90 is dropped altogether: there are no shares and the total stays
    // 0.
    h.startCast(90);
    EXPECT_TRUE(h.getShares().empty());
    EXPECT_EQ(h.getTotalDamage(), 0);
}

TEST_F(ProjectileTest, TheBanditsThrowFiresItsKnifeWhichHitsTheHeroOnceAndIsGone) {
    Unit* target = hero(700.f, 300.f);
    // The record strikes once, so the whole armour of 8 falls on that strike and is not spread.
    target->armor = 8;
    Unit* bandit = unit(OBJECT_MOB, CAMP_MOB, "bandit", 400.f, 300.f);
    scene->battleStart();
    Skill* s = cast(bandit, 20021);
    ASSERT_TRUE(s);
    Projectile* knife = frameUntilCast();
    ASSERT_TRUE(knife) << "the throw's projectile event fires the act's projectile";
    EXPECT_EQ(knife->getData()->id, 30001);
    EXPECT_EQ(knife->getKind(), Projectile::TYPE_STRAIGHT);
    EXPECT_EQ(knife->getNode()->getParent(), stage->layer.get());
    // The bandit stands at x 400 facing right, so the act's offset of 40 is added: 400 + 40 = 440.
    // The exact comparison holds because the knife has not flown yet.
    EXPECT_EQ(knife->getX(), 440.f) << "the act's offset along the facing";
    EXPECT_EQ(knife->getY(), 60.f);
    EXPECT_EQ(knife->getCamp(), CAMP_MOB);
    EXPECT_EQ(knife->getOwnerGuid(), bandit->getGuid());
    EXPECT_EQ(knife->getTotalDamage(), static_cast<int32_t>(s->getTotalDamage()));
    EXPECT_FALSE(knife->getLocalBodyBox().isEmpty()) << "the image's extent";

    // Read now, while the skill has just been cast, and reduced by the undivided armour.
    const int expected = static_cast<int>(s->getTotalDamage()) - 8;
    int hits = 0;
    int before = target->hp;
    // Counts the frames in which hit points changed. Two strikes within one frame would count once
    // here, which is why the total loss is compared as well.
    for (int i = 0; i < 120 && count() > 0; ++i) {
        frame();
        if (target->hp != before) ++hits;
        before = target->hp;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(target->maxHp - target->hp, expected);
    EXPECT_EQ(count(), 0u) << "destroyed by its one strike";
    EXPECT_EQ(scene->getComboCount(), 0) << "mob hits are no combo";
    // The knife can be gone before the throwing animation is done, so the bandit gets further
    // frames to finish its attack.
    for (int i = 0; i < 120 && bandit->getBattleState() != BATTLE_NONE; ++i) frame();
    EXPECT_EQ(bandit->getBattleState(), BATTLE_NONE) << "the throw completes";
}

TEST_F(ProjectileTest, TheHerosQiWaveStrikesAMobAtItsIntervalsAndCountsCombos) {
    Unit* caster = hero(400.f, 300.f);
    Unit* mob = unit(OBJECT_MOB, CAMP_MOB, "bandit", 640.f, 300.f, Object::FACING_LEFT);
    mob->unitFlags = Unit::UNIT_FLAG_NO_REACTION;  // stays in the wave's path
    scene->battleStart();
    Skill* s = cast(caster, 10200);
    ASSERT_TRUE(s);
    Projectile* wave = frameUntilCast();
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->getData()->id, 31001);
    EXPECT_EQ(wave->getX(), 460.f);
    EXPECT_EQ(wave->getY(), 60.f);
    // A copy, taken while the wave exists: the loop below runs until the scene has deleted it,
    // after which the pointer must not be used.
    const std::vector<int32_t> shares = wave->getShares();
    ASSERT_EQ(shares.size(), 4u);
    std::vector<int> losses;
    int before = mob->hp;
    for (int i = 0; i < 200 && count() > 0; ++i) {
        frame();
        // Losses are noted per frame in the order they occur, so they can be matched with the
        // shares by index.
        if (mob->hp != before) losses.push_back(before - mob->hp);
        before = mob->hp;
    }
    ASSERT_FALSE(losses.empty()) << "the wave reached the mob";
    // The test gives the mob no armour, so a loss equals the share itself. The wave may leave the
    // mob before using up its four strikes, so the number of losses is left open.
    for (size_t i = 0; i < losses.size(); ++i) EXPECT_EQ(losses[i], shares[i]) << "strike " << i;
    EXPECT_EQ(scene->getComboCount(), static_cast<int>(losses.size()))
        << "the hero's strikes count as combos";
}

TEST_F(ProjectileTest, AStraightProjectileIsDestroyedWhenItHasFlownItsRange) {
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "bandit", 100.f, 300.f);
    ProjectileData data = record(30001);
    // 100 per second at 0.25 s a frame is 25 units a frame. Seven flying frames give 175, still
    // short of 200, and the eighth reaches it. The step of 0.25 is exact in binary, so no rounding
    // blurs the frame of the removal.
    data.speed = 100;
    data.range = 200;
    data.flags = 0;
    auto* p = static_cast<StraightProjectile*>(launch(data, caster, 100.f, 60.f, 300.f, 10));
    ASSERT_TRUE(p);
    // This frame adds nothing to the distance, which is why eight more are needed.
    frame(0.25f);  // enters the live list
    for (int i = 0; i < 7; ++i) {
        frame(0.25f);
        ASSERT_FALSE(p->isRemoved()) << "after " << 0.25f * static_cast<float>(i + 1) << " s";
    }
    frame(0.25f);
    EXPECT_TRUE(p->isRemoved()) << "2 s at 100 per second";
    EXPECT_FLOAT_EQ(p->getTravelled(), 200.f);
    // Start 100 plus the full range of 200.
    EXPECT_FLOAT_EQ(p->getX(), 300.f) << "it still moves in the frame of its removal";
    EXPECT_TRUE(inScene(p)) << "valid until the next frame";
    frame(0.25f);
    EXPECT_EQ(count(), 0u);
}

TEST_F(ProjectileTest, AKnifeThatDestroysItselfOnItsHitStrikesNobodyElse) {
    // Two hero-side units stand one behind the other in the same spot.
    Unit* first = hero(600.f, 300.f);
    // Of type mob but in the hero's camp, which makes it a valid target for the bandit's knife.
    Unit* second = unit(OBJECT_MOB, CAMP_HERO, "main", 600.f, 300.f);
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "bandit", 300.f, 300.f);
    Projectile* knife = launch(record(30001), caster, 560.f, 60.f, 300.f, 50);
    ASSERT_TRUE(knife);
    // The first frame makes the knife live; in the second it strikes and destroys itself.
    frame();
    frame();
    EXPECT_TRUE(knife->isRemoved());
    EXPECT_TRUE(inScene(knife)) << "it removed itself in its own update and stays until the next frame";
    // The sum over both targets is tested because it does not matter which one is struck. A second
    // victim would make it 100.
    EXPECT_EQ(first->maxHp - first->hp + second->maxHp - second->hp, 50) << "one target, one share";
    // A hit leaves its strike number on the target even when it deals nothing, so this also
    // catches hits that cost no hit points.
    const int struck = (first->lastHitSeqno(*knife) > 0 ? 1 : 0) + (second->lastHitSeqno(*knife) > 0 ? 1 : 0);
    EXPECT_EQ(struck, 1) << "not even a push for the other";
    frame();
    EXPECT_FALSE(inScene(knife));
}

TEST_F(ProjectileTest, AWaveStrikesAgainEveryIntervalAfterItsFirstHitAndEachTargetOncePerStrike) {
    // The wolf's wind blade, slowed down so that it stays on its targets.
    ProjectileData data = record(30005);
    // The timing below rests on these two values of the real record, so the test stops if they
    // have been changed.
    ASSERT_EQ(data.flags, Projectile::FLAG_INTERVAL);
    ASSERT_EQ(data.hitTimes, 3);
    // Speed 0 keeps the wave on its targets, and the long range keeps it from ending by distance.
    data.speed = 0;
    data.range = 10000;
    data.interval = 0.25f;
    Unit* a = hero(500.f, 300.f);
    Unit* b = unit(OBJECT_MOB, CAMP_HERO, "main", 500.f, 305.f);
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "cyanwolf", 300.f, 300.f);
    Projectile* wave = launch(data, caster, 500.f, 40.f, 300.f, 90);
    ASSERT_TRUE(wave);
    std::vector<int> lossA, lossB;
    int hpA = a->hp, hpB = b->hp;
    for (int i = 0; i < 12; ++i) {
        // Two of these steps make one interval of 0.25 s. The damage of 90 over 3 strikes gives
        // the 30 expected per strike.
        frame(0.125f);
        lossA.push_back(hpA - a->hp);
        lossB.push_back(hpB - b->hp);
        hpA = a->hp;
        hpB = b->hp;
    }
    // Frame 1 enters it; frame 2 is the first strike; then one every 0.25 s (two frames). The
    // fourth strike number has no share: it still pushes, for nothing.
    const std::vector<int> expected = {0, 30, 0, 30, 0, 30, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(lossA, expected);
    EXPECT_EQ(lossB, expected) << "both targets take every strike, each once";
    // The first strike is in frame 2 and the number goes up in frames 4, 6, 8, 10 and 12, which
    // makes five.
    EXPECT_EQ(wave->getAttackSeqno() - wave->getFirstSeqno(), 5u) << "strike numbers keep counting";
    // First + 1 and first + 2 carry the second and third share, and first + 3 is the fourth
    // strike. Numbers + 4 and + 5 leave no mark on the target, so hitting ends there although the
    // counting goes on.
    EXPECT_EQ(a->lastHitSeqno(*wave), wave->getFirstSeqno() + 3) << "the share-less strike still hit";
    EXPECT_FALSE(wave->isRemoved());
}

TEST_F(ProjectileTest, TheImpsGhostFireExplodesOnItsHitThenLeaves) {
    Unit* target = hero(650.f, 300.f);
    Unit* imp = unit(OBJECT_MOB, CAMP_MOB, "imp", 400.f, 300.f);
    scene->battleStart();
    ASSERT_TRUE(cast(imp, 20040));
    // The dynamic_cast gives null both when nothing was fired and when the projectile is of
    // another class, so one assertion covers the two.
    auto* fire = dynamic_cast<AnimStraightProjectile*>(frameUntilCast());
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->getData()->id, 30002);
    EXPECT_FALSE(fire->getLocalBodyBox().isEmpty()) << "the box of slot bd";
    int frames = 0;
    for (; frames < 120 && !fire->isExploding(); ++frames) frame();
    ASSERT_TRUE(fire->isExploding());
    // Noted at the start of the explosion, as the reference for showing that the flame does no
    // further damage while it burns out.
    const int hpAtHit = target->hp;
    EXPECT_LT(hpAtHit, target->maxHp);
    const float x = fire->getX();
    for (int i = 0; i < 5; ++i) {
        frame();
        ASSERT_TRUE(inScene(fire)) << "explodes before it leaves";
    }
    EXPECT_EQ(fire->getX(), x) << "no flight while exploding";
    EXPECT_EQ(target->hp, hpAtHit) << "no strikes while exploding";
    for (int i = 0; i < 120 && inScene(fire); ++i) frame();
    EXPECT_EQ(count(), 0u) << "gone once the explosion is done";
}

TEST_F(ProjectileTest, AFlyingSkeletonThatFliesItsRangeExplodesToo) {
    // No hero is entered, so the bolt has nothing to hit and can end only by its range.
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "witch", 300.f, 300.f, Object::FACING_LEFT);
    ProjectileData data = record(30003);
    auto* bolt = static_cast<AnimStraightProjectile*>(launch(data, caster, 300.f, 70.f, 300.f, 40));
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->getNode()->getScaleX(), -1.f) << "drawn facing left";
    for (int i = 0; i < 200 && !bolt->isExploding(); ++i) frame();
    ASSERT_TRUE(bolt->isExploding());
    EXPECT_GE(bolt->getTravelled(), static_cast<float>(data.range));
    // Flying left lowers x, so the end lies at 300 - range or below. The extra 1 leaves room for
    // rounding in the summed steps.
    EXPECT_LT(bolt->getX(), 300.f - static_cast<float>(data.range) + 1.f) << "flew to the left";
    for (int i = 0; i < 120 && inScene(bolt); ++i) frame();
    EXPECT_FALSE(inScene(bolt));
}

TEST_F(ProjectileTest, TheWitchsSkyStrikeTracksTheHeroRestsThenFallsOnIt) {
    Unit* target = hero(600.f, 340.f);
    Unit* witch = unit(OBJECT_MOB, CAMP_MOB, "witch", 400.f, 300.f);
    scene->battleStart();
    Skill* s = cast(witch, 20051);
    ASSERT_TRUE(s);
    auto* strike = dynamic_cast<SkyfallProjectile*>(frameUntilCast());
    ASSERT_TRUE(strike);
    EXPECT_EQ(strike->getData()->id, 30004);
    EXPECT_EQ(strike->getX(), 400.f) << "launched at the caster";
    EXPECT_EQ(strike->getPhase(), SkyfallProjectile::PHASE_TRACKING);
    ASSERT_TRUE(strike->getMarker());
    // The number of strikes comes from the attack_begin events in the fall's animation, and the
    // shares are split by it.
    const int strikes = strike->getFall()->animated().eventCount("strike", "attack_begin");
    ASSERT_GE(strikes, 1);
    EXPECT_EQ(strike->getHitTimes(), static_cast<uint32_t>(strikes));

    frame();
    // The hero is 200 to the right. That takes 33 full steps of six and a last one of 2, so the
    // exact match with the hero's x further down also shows that the strike does not overshoot.
    EXPECT_FLOAT_EQ(strike->getX(), 406.f) << "six units a frame";
    // Starts at 1 for the frame already run above. The frame in which the phase changes is counted
    // too, hence the extra FRAME in the expected time.
    int trackingFrames = 1;
    for (; trackingFrames < 200 && strike->getPhase() == SkyfallProjectile::PHASE_TRACKING;
         ++trackingFrames) {
        frame();
    }
    EXPECT_NEAR(static_cast<float>(trackingFrames) * FRAME, 1.2f + FRAME, 3.f * FRAME) << "traceDur";
    EXPECT_EQ(strike->getX(), target->getX()) << "on the hero";
    EXPECT_EQ(strike->getZ(), target->getZ());
    EXPECT_EQ(target->hp, target->maxHp);

    int waitingFrames = 0;
    for (; waitingFrames < 200 && strike->getPhase() == SkyfallProjectile::PHASE_WAITING; ++waitingFrames)
        frame();
    EXPECT_NEAR(static_cast<float>(waitingFrames) * FRAME, 0.4f, 2.f * FRAME) << "fireDelay";
    EXPECT_EQ(strike->getPhase(), SkyfallProjectile::PHASE_FALLING);
    EXPECT_FALSE(strike->getMarker()) << "the marker gives way to the fall";

    int hits = 0;
    int before = target->hp;
    // The strike is deleted during this loop; that is fine for inScene(), which looks at the
    // address alone.
    for (int i = 0; i < 300 && inScene(strike); ++i) {
        frame();
        if (target->hp != before) ++hits;
        before = target->hp;
    }
    EXPECT_FALSE(inScene(strike)) << "gone when the fall is done";
    EXPECT_EQ(hits, strikes) << "each attack_begin of the fall is one strike";
    // The last share carries the remainder of the division, so without armour the strikes add up
    // to the full damage.
    EXPECT_EQ(target->maxHp - target->hp, static_cast<int>(s->getTotalDamage()));
}

TEST_F(ProjectileTest, ASkyStrikeFollowsForItsTraceTimeRestsAndCannotHitBeforeItsFirstStrike) {
    ProjectileData data = record(30009);
    data.traceDur = 1.f;
    data.fireDelay = 0.5f;
    Unit* target = hero(500.f, 300.f);
    // Only 10 units from the hero, so the strike is on its target well before the tracking time
    // ends.
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "imp", 490.f, 300.f);
    auto* strike = static_cast<SkyfallProjectile*>(launch(data, caster, 490.f, 0.f, 300.f, 100));
    ASSERT_TRUE(strike);
    // The current strike number is one below the first that counts. The fall's first event raises
    // it, so contact before that is no hit.
    EXPECT_EQ(strike->getFirstSeqno(), strike->getAttackSeqno() + 1) << "no strike before the first event";
    frame(0.25f);  // enters
    std::vector<int32_t> phases;
    for (int i = 0; i < 7; ++i) {
        frame(0.25f);
        phases.push_back(strike->getPhase());
        // Index 3 is the fourth frame, where 4 * 0.25 = 1 s of tracking is used up and the phase
        // turns to resting. Moving the hero right after it shows that the position is fixed from
        // then on. Two more frames make the 0.5 s of rest, so the fall starts at index 5.
        if (i == 3) target->setPos({700.f, 0.f, 300.f});  // moves away while the strike rests
    }
    const std::vector<int32_t> expected = {0, 0, 0, 1, 1, 2, 2};
    EXPECT_EQ(phases, expected) << "1 s of tracking, 0.5 s of rest, then the fall";
    EXPECT_EQ(strike->getX(), 500.f) << "it stopped following when it came to rest";
    // The body box stays empty until the fall's animation shows its attack box, so the comparison
    // waits for that.
    for (int i = 0; i < 300 && strike->getLocalBodyBox().isEmpty(); ++i) frame();
    Rect2D raw;
    ASSERT_TRUE(getBoundingBox(raw, *strike->getFall(), Projectile::SLOT_ATTACK, "firefall0"));
    const Rect2D box = strike->getLocalBodyBox();
    EXPECT_FLOAT_EQ(box.minX, raw.minX * data.state1Scale) << "the box is drawn at the fall's scale";
    EXPECT_FLOAT_EQ(box.maxX, raw.maxX * data.state1Scale);
    EXPECT_FLOAT_EQ(box.maxY, raw.maxY * data.state1Scale);
    // With a scale of 1 the scaled and the raw box would be equal and the checks above would prove
    // nothing.
    ASSERT_NE(data.state1Scale, 1.f);
    for (int i = 0; i < 300 && inScene(strike); ++i) frame();
    EXPECT_EQ(target->hp, target->maxHp) << "it fell where the hero was";
}

TEST_F(ProjectileTest, AMissingSkeletonFiresNothingWithOneLogLineAndTheCastCompletes) {
    Unit* target = hero(650.f, 300.f);
    Unit* imp = unit(OBJECT_MOB, CAMP_MOB, "imp", 400.f, 300.f);
    scene->battleStart();
    // The loaded skeleton has to go first. While it is held in memory, the cast could be served
    // without looking for the file.
    ResourceManager::instance().releaseSkelData("ghostfire");
    auto* files = engine::FileUtils::getInstance();
    const std::vector<std::string> paths = files->getSearchPaths();
    std::vector<std::string> withoutEffects;  // the projectile skeletons' folder
    for (const std::string& p : paths)
        if (p.rfind("effect", 0) != 0) withoutEffects.push_back(p);
    files->setSearchPaths(withoutEffects);
    // Created after the units and the path change, so the count covers just what the cast itself
    // logs.
    test_support::LogCapture logs;
    ASSERT_TRUE(cast(imp, 20040));
    int frames = 0;
    for (; frames < 300 && imp->getBattleState() != BATTLE_NONE; ++frames) {
        frame();
        // Checked in each frame, since a projectile that came and went would not show at the end.
        ASSERT_EQ(count(), 0u);
    }
    files->setSearchPaths(paths);
    EXPECT_EQ(imp->getBattleState(), BATTLE_NONE) << "the cast completes";
    EXPECT_EQ(target->hp, target->maxHp);
    ASSERT_EQ(logs.count(), 1u) << logs.text();
    EXPECT_NE(logs.lines()[0].message.find("ghostfire"), std::string::npos);
}

TEST_F(ProjectileTest, BrokenRecordsMakeNoProjectile) {
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "witch", 300.f, 300.f);
    struct Case {
        const char* what;
        int id;
        void (*change)(ProjectileData&);
    };
    // Each case starts from a working record and spoils one field, so a null result can be put
    // down to that field. The lambdas capture nothing and therefore convert to the plain function
    // pointer.
    const std::vector<Case> cases = {
        {"unknown type", 30001, [](ProjectileData& d) { d.type = 3; }},
        {"missing image", 30001, [](ProjectileData& d) { d.sprite = "nosuchknife"; }},
        {"no skeleton name", 30002, [](ProjectileData& d) { d.sprite.clear(); }},
        {"fall without slash", 30004, [](ProjectileData& d) { d.state1 = "thunder"; }},
        {"marker of a missing skeleton", 30004, [](ProjectileData& d) { d.state0 = "nosuchmark/loop"; }},
        {"no fall", 30004, [](ProjectileData& d) { d.state1.clear(); }},
    };
    for (const Case& c : cases) {
        ProjectileData data = record(c.id);
        c.change(data);
        // A fresh capture per case, so that each failure is held to one log line of its own.
        test_support::LogCapture logs;
        EXPECT_EQ(ProjectileFactory::make(&data, caster, 0.f, 0.f, 0.f), nullptr) << c.what;
        EXPECT_EQ(logs.count(), 1u) << c.what << ": " << logs.text();
    }
    test_support::LogCapture logs;
    // The overload that looks the record up by id fails in the same way for an id without a
    // record.
    EXPECT_EQ(ProjectileFactory::make(99999, caster, 0.f, 0.f, 0.f), nullptr);
    EXPECT_EQ(logs.count(), 1u) << logs.text();
}

TEST_F(ProjectileTest, AProjectileFliesOnAndStrikesAfterItsCasterIsGone) {
    Unit* target = hero(700.f, 300.f);
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "bandit", 400.f, 300.f);
    // Copied before the removal, because the caster is deleted in the next frame and cannot be
    // asked afterwards.
    const GUID owner = caster->getGuid();
    Projectile* knife = launch(record(30006), caster, 440.f, 55.f, 300.f, 60);
    ASSERT_TRUE(knife);
    // Takes effect in the following scene step. Only the hero is left in the unit list after it.
    scene->removeUnit(caster);
    frame();
    ASSERT_EQ(scene->getUnits().size(), 1u) << "the caster is deleted";
    EXPECT_EQ(knife->getOwnerGuid(), owner) << "it keeps only the caster's identity";
    for (int i = 0; i < 120 && count() > 0; ++i) frame();
    EXPECT_EQ(target->maxHp - target->hp, 60);
    EXPECT_EQ(count(), 0u);
}

TEST_F(ProjectileTest, ProjectilesAreDrawnAtTheirViewPositionInTheBattleLayer) {
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "imp", 100.f, 200.f);
    // Hidden so that the caster's own pixels do not enter the counts below.
    caster->getSprite()->setVisible(false);
    ProjectileData knifeData = record(30001);
    // Speed 0 holds both projectiles at their launch points, so the pixel areas can be fixed
    // numbers.
    knifeData.speed = 0;
    knifeData.range = 10000;
    ProjectileData fireData = record(30002);
    fireData.speed = 0;
    fireData.range = 10000;
    ASSERT_TRUE(launch(knifeData, caster, 200.f, 60.f, 200.f, 10));
    // Turned between the two launches: the knife is fired facing right and the fire facing left,
    // which the mirrored scale at the end confirms.
    caster->setFacing(Object::FACING_LEFT);
    Projectile* fire = launch(fireData, caster, 600.f, 40.f, 300.f, 10);
    ASSERT_TRUE(fire);
    frame();
    frame();
    stage->layer->setPosition(0.f, 0.f);  // the camera's placement is not the point here
    auto* target = engine::RenderTexture::create(800, 480);
    ASSERT_TRUE(target);
    // Cleared to alpha 0, so a pixel with alpha above 0 has been drawn on.
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    target->renderNode(stage->layer.get());
    target->end();
    const std::vector<uint8_t> picture = target->readPixels();
    if (const char* dir = std::getenv("ZOL_SHOT_DIR"))
        engine::Image::savePNG(std::string(dir) + "/projectiles.png", 800, 480, picture.data());
    // Counts the drawn pixels of a rectangle given with y upwards. The picture's rows run from the
    // top, so y 0 is row 479. Each pixel has four bytes, and + 3 picks its alpha.
    auto drawn = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += picture[(static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4 + 3] > 0 ? 1
                                                                                                        : 0;
        return n;
    };
    // The knife at (200, 60 + 200 / 2), the fire at (600, 40 + 300 / 2); nothing between them.
    EXPECT_GT(drawn(185, 155, 30, 10), 30) << "the knife";
    // The view height is y plus half of z: 40 + 150 = 190, the middle of the rows 175 to 204. For
    // the knife it is 60 + 100 = 160.
    EXPECT_GT(drawn(585, 175, 30, 30), 100) << "the ghost fire";
    EXPECT_EQ(drawn(300, 100, 200, 200), 0);
    EXPECT_EQ(fire->getNode()->getScaleX(), -1.f);
    // The order falls as z grows, here by the fire's z of 300, so projectiles farther back are
    // drawn before nearer ones.
    EXPECT_EQ(fire->getNode()->getLocalZOrder(), Projectile::DRAW_ORDER_BASE - 300);
}

TEST_F(ProjectileTest, NoStrikeLandsOnceTheBattleIsOver) {
    Unit* target = hero(500.f, 300.f);
    Unit* caster = unit(OBJECT_MOB, CAMP_MOB, "bandit", 300.f, 300.f);
    scene->battleStart();
    scene->battleComplete();
    // Launched after the end of the battle and just 30 units from the hero, so the 20 frames are
    // spent close to a target.
    Projectile* knife = launch(record(30001), caster, 470.f, 60.f, 300.f, 50);
    ASSERT_TRUE(knife);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(target->hp, target->maxHp);
}

// A projectile without a picture and a unit that write their steps and deletions to one log.
class ProbeProjectile : public Projectile {
public:
    // The log is kept by reference and written to even in the destructor, so it must outlive the
    // scene that deletes the probe.
    ProbeProjectile(const ProjectileData* record, std::vector<std::string>& log, std::string name)
        : Projectile(record), _log(log), _name(std::move(name)) {}
    ~ProbeProjectile() override { _log.push_back("~" + _name); }
    void update(float dt) override {
        _log.push_back(_name);
        Projectile::update(dt);
        // The hook runs after the base step, so what it does to the projectile falls into the same
        // scene update but cannot disturb that step.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& _log;
    std::string _name;
};

class ProbeUnit : public test::CombatTestUnit {
public:
    ProbeUnit(std::vector<std::string>& log, uint32_t id)
        : CombatTestUnit(OBJECT_MOB, id, CAMP_MOB), _log(log) {}
    ~ProbeUnit() override { _log.push_back("~u"); }
    // Calls Unit::update() by name, which steps past CombatTestUnit, and then runs the hook, as
    // the projectile probe does.
    void update(float dt) override {
        _log.push_back("u");
        Unit::update(dt);
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& _log;
};

// Uses no fixture: without sprites, screen or skeletons it also runs where no assets were built.
// The expected logs spell out the scene's order of steps and deletions.
TEST(ProjectileSceneTest, ProjectilesStepAfterUnitsEnterForTheNextFrameAndAreDeletedAfterTheUnits) {
    ProjectileData data;
    data.hitTimes = 1;
    // Declared before the scene and so destroyed after it, because the probes still write to it
    // while the scene deletes them.
    std::vector<std::string> log;
    auto owned = std::make_unique<GameScene>(3, openMap(), nullptr, 0.f, nullptr);
    GameScene& scene = *owned;
    auto* caster = new ProbeUnit(log, 1);
    scene.enter(caster);
    auto* first = new ProbeProjectile(&data, log, "p1");
    // init() comes before enterScene() and takes the camp from the caster, as the check below
    // shows.
    ASSERT_TRUE(first->init(caster, 0.f, 0.f, 0.f));
    first->enterScene(&scene, nullptr);
    EXPECT_EQ(first->getCamp(), CAMP_MOB);
    ProbeProjectile* second = nullptr;
    scene.update(0.1f);
    EXPECT_TRUE(log.empty()) << "both entered this frame";
    EXPECT_EQ(scene.getProjectiles(), (std::vector<Projectile*>{first}));
    caster->onUpdate = [&] {
        // A projectile cast during a unit's update waits for the next frame.
        second = new ProbeProjectile(&data, log, "p2");
        second->init(caster, 0.f, 0.f, 0.f);
        second->enterScene(&scene, nullptr);
        // The hook clears itself as its last act, so p2 is cast once only.
        caster->onUpdate = nullptr;
    };
    first->onUpdate = [&] {
        // Removing itself, and the caster, during its own update: both stay valid for the frame.
        first->destroy();
        // The second call must change nothing: the log later holds a single "~p1".
        first->destroy();
        scene.removeUnit(caster);
        first->onUpdate = nullptr;
    };
    log.clear();
    // The unit steps first and casts p2, then p1 steps and removes itself and the caster. p2 is
    // not in the log, as it becomes live only in the next update.
    scene.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"u", "p1"}));
    EXPECT_TRUE(first->isRemoved());
    log.clear();
    // Deletions come at the start of the update, before anything steps, so p2 is the only one left
    // to run.
    scene.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"~u", "~p1", "p2"}))
        << "removals: units, then projectiles, once";
    ASSERT_EQ(scene.getProjectiles().size(), 1u);
    EXPECT_EQ(scene.getProjectiles()[0], second);
    log.clear();
    // p2 is marked for removal and still in the scene's list when the scene goes. A single "~p2"
    // shows that this overlap does not delete it twice.
    second->destroy();
    owned.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~p2"})) << "the scene deletes what is left, once";
}

class ProjectileReplayTest : public ProjectileTest {
public:
    // The hero's hit points and every projectile's position, frame by frame, of a small battle.
    std::vector<float> run(long seed) {
        // Replaces the previous scene, so each run starts with no units or projectiles left over.
        scene = std::make_unique<GameScene>(3, openMap(), nullptr, 0.f, screen.get());
        // Seeds the drand48 family, whose state is global. It is set before the units are made so
        // that both runs draw the same numbers from the start.
        srand48(seed);
        Unit* target = hero(700.f, 320.f);
        Unit* imp = unit(OBJECT_MOB, CAMP_MOB, "imp", 400.f, 320.f);
        Unit* witch = unit(OBJECT_MOB, CAMP_MOB, "witch", 300.f, 300.f);
        Unit* bandit = unit(OBJECT_MOB, CAMP_MOB, "bandit", 450.f, 315.f);
        scene->battleStart();
        cast(imp, 20040);
        cast(witch, 20051);
        cast(bandit, 20021);
        std::vector<float> trace;
        int heroHpAtStart = target->hp;
        for (int i = 0; i < 240; ++i) {
            frame();
            trace.push_back(static_cast<float>(target->hp));
            // The number of values depends on how many projectiles are live, so one that comes or
            // goes at another time shifts the trace and is noticed too.
            for (const Projectile* p : scene->getProjectiles()) {
                trace.push_back(p->getX());
                trace.push_back(p->getZ());
            }
        }
        // Read before the scene is reset, which deletes the hero.
        hurt = target->hp < heroHpAtStart;
        scene.reset();
        return trace;
    }
    // Holds the result of the latest run. It guards against two traces that agree only because
    // nothing was hit.
    bool hurt = false;
};

TEST_F(ProjectileReplayTest, ABattleWithProjectilesReplaysExactlyForASeed) {
    // Ids go on counting between the runs: the units are 1 to 4 in the first and 5 to 8 in the
    // second. The traces are compared without tolerance, so the battle's course must not depend on
    // the ids.
    const std::vector<float> first = run(11);
    const std::vector<float> second = run(11);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(hurt) << "the projectiles hit";
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace zol
