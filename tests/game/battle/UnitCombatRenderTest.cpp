// Units fighting with their real sprites on the built skeletons, on a headless GL context: the
// strikes counted from the skeleton, the attack window opened and closed by the animation, the
// pushes, sparks and blood of the act being played, and a launched mob's fall, lie and rise on
// its own animations. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "app/AssetSearchPaths.h"
#include "app/DesignResolution.h"
#include "battle/CombatWorld.h"
#include "battle/MobSprite.h"
#include "battle/PlayerSprite.h"
#include "battle/Shadow.h"
#include "battle/Skill.h"
#include "battle/Unit.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/SpriteFrameCache.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::CombatWorld;
using test::SpriteStage;

const std::vector<std::string> kSkeletons = {"main", "bandit", "wolf", "hit_slash", "blood"};

// Sets a hero against a bandit, both real units with real sprites, and steps them by hand through
// frame. The stage drives the animations, whose events reach the units, while the world takes the
// hits and combos.
class UnitCombatRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = skeletons.open(kSkeletons);
        if (!skip.empty()) GTEST_SKIP() << skip;
        // Checks that fail inside open don't show in the string it returns, so a recorded failure
        // ends the set-up here.
        ASSERT_FALSE(HasFailure());
        option::disableSound = 1;
        // Set here so that slides, launches and falls don't depend on the default values. They are
        // global, and TearDown restores them.
        physics::env::gravity = 1200.f;
        physics::env::maxYVelocity = 600.f;
        physics::env::frictionGround = 900.f;
        ResourceManager& rm = ResourceManager::instance();
        // Has to exist before the sprites, which are added to its layer, and it also hooks up the
        // scheduler that runs them.
        stage = std::make_unique<SpriteStage>();

        hero = std::make_unique<Unit>(OBJECT_PLAYER, 1);
        hero->setCamp(CAMP_HERO);
        hero->hp = hero->maxHp = 1000;
        hero->attack = 100;
        hero->crtRate = -100;  // no crits: the damage is exact
        heroSprite = PlayerSprite::createWithData(rm.shareSkeletonData("main"), 1.f, hero.get());
        ASSERT_TRUE(heroSprite);
        stage->layer->addChild(heroSprite.get());
        hero->setSprite(heroSprite.get());

        mob = std::make_unique<Unit>(OBJECT_MOB, 2);
        mob->setCamp(CAMP_MOB);
        mob->hp = mob->maxHp = 1000;
        mob->armor = 9;
        mob->hitAnims = {"hit0", "hit1"};
        mobSprite = MobSprite::createWithData(rm.shareSkeletonData("bandit"), 1.f, mob.get(), "");
        ASSERT_TRUE(mobSprite);
        stage->layer->addChild(mobSprite.get());
        mob->setSprite(mobSprite.get());

        for (Unit* u : {hero.get(), mob.get()}) {
            world.add(*u);
            u->getPhysics().reset(0.f, 0.f, 300.f);
        }
        // The pair stands 60 apart at the same depth, with the mob turned to face the hero.
        hero->getPhysics().reset(300.f, 0.f, 300.f);
        mob->getPhysics().reset(360.f, 0.f, 300.f);
        mob->setFacing(Object::FACING_LEFT);
        frame();
    }
    void TearDown() override {
        option::setDefaults();
        physics::env::setDefaults();
        // GoogleTest runs TearDown after a skipped or failed SetUp too, so any of these may still
        // be empty, and resetting an empty pointer does nothing. The stage goes last because its
        // destructor takes down the scene that the sprites stand in.
        hero.reset();
        mob.reset();
        heroSprite = nullptr;
        mobSprite = nullptr;
        stage.reset();
    }
    // One frame: the sprites' animations (their events reach the units), then each unit in the
    // game scene's order.
    void frame() {
        // Comes first so that an attack-begin in this frame has opened the window before
        // updateAttack looks for targets.
        stage->step(1);
        // The hero goes before the mob, so a strike it lands already counts in the mob's own
        // update and physics of the same frame. Within a unit the physics moves it before the
        // attack, the animation and the display use its position.
        for (Unit* u : {hero.get(), mob.get()}) {
            u->update(SpriteStage::FRAME);
            u->getPhysics().refresh(SpriteStage::FRAME);
            u->updateAttack();
            u->updateStateAnimation();
            u->refreshDisplay(SpriteStage::FRAME);
        }
    }
    // Runs frames until the unit dispatches that event; false when none came in maxFrames.
    bool frameUntil(Unit& unit, uint32_t type, int maxFrames = 600) {
        int seen = 0;
        unit.addEventListener(type, [&seen](Event&) { ++seen; });
        for (int i = 0; i < maxFrames && seen == 0; ++i) frame();
        // Also false when the event came more than once within the last frame, so a double
        // dispatch doesn't pass as success.
        return seen == 1;
    }
    Skill* heroSkill(int id) {
        // Made from an id, so the record comes from the game's own data. The result is null when
        // makeSkill gives none, and callers assert on it before use.
        Skill* s = Skill::makeSkill(id);
        if (!s) return nullptr;
        hero->addSkill(s);
        s->setOwner(hero.get());
        return s;
    }

    // Declared first and so destroyed last, after the stage and the sprites built on these
    // skeletons.
    BuiltSkeletons skeletons;
    std::unique_ptr<SpriteStage> stage;
    CombatWorld world;
    std::unique_ptr<Unit> hero, mob;
    engine::RefPtr<PlayerSprite> heroSprite;
    engine::RefPtr<MobSprite> mobSprite;
};

TEST_F(UnitCombatRenderTest, TheFirstComboStrikeHitsOnceWithItsActsPushSparkAndBlood) {
    Skill* s = heroSkill(10001);
    ASSERT_TRUE(s);
    const SkillAnimationData::AnimationData& act = s->getData()->acts[0];
    ASSERT_EQ(act.act, "sword1");
    // Holds because this skill plays its one act once: the count is then just the number of
    // attack-begin events in the animation.
    EXPECT_EQ(s->getHitCount(), heroSprite->getEventNumber("sword1", UnitSprite::EVENT_NAME_ATTACK_BEGIN));
    ASSERT_GE(s->getHitCount(), 1);
    const float heroX = hero->getX();
    hero->startAttack(s);
    // The shares are filled in by startAttack, so this can't be read earlier. The armour of 9 is
    // divided in whole numbers: one strike would lose 9, three would lose 3 each.
    const int expected = s->getHitDamage()[0] - mob->armor / s->getHitCount();

    bool windowSeen = false;
    int frames = 0;
    float mobXAtHit = 0.f;
    // Ends as soon as the hero leaves the attack state. The limit of 120 frames, two seconds,
    // keeps a cast that doesn't complete from hanging the test.
    for (; frames < 120 && hero->getBattleState() == BATTLE_ATTACK; ++frames) {
        const int before = mob->hp;
        frame();
        windowSeen = windowSeen || hero->isAttacking();
        // mobXAtHit is also the mark for "not hit yet". That works because the mob starts at 360
        // and is pushed to the right, so its x can't be 0 when it is hit.
        if (mob->hp != before && mobXAtHit == 0.f) {
            mobXAtHit = mob->getX();
            // The act's push, along the hero's facing, starts the slide.
            EXPECT_EQ(mob->getPhysics().stance(), STANCE_SHIFT);
            EXPECT_GT(mob->getPhysics().getVX(), 0.f);
            // Only an upper bound, because the mob's physics runs after the hit in the same frame
            // and friction may already have slowed the slide.
            EXPECT_LE(mob->getPhysics().getVX(), static_cast<float>(act.xforce));
            EXPECT_GE(mobSprite->triggerEffectCount(), act.blood >= 1 ? 2u : 1u) << "spark and blood";
        }
    }
    EXPECT_TRUE(windowSeen);
    EXPECT_LT(frames, 120) << "the attack completes";
    EXPECT_EQ(hero->getBattleState(), BATTLE_NONE);
    EXPECT_EQ(hero->getCurrentSkill(), nullptr);
    EXPECT_EQ(1000 - mob->hp, expected * s->getHitCount()) << "each strike once";
    EXPECT_EQ(s->getHitsLanded(), s->getHitCount());
    EXPECT_GT(hero->getX(), heroX) << "the act slides the hero forward (move type 2)";
    EXPECT_EQ(world.comboHits[CAMP_HERO], s->getHitCount());
    EXPECT_TRUE(mob->getCurrentStateName() == "hit0" || mob->getCurrentStateName() == "hit1");
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_GT(mob->getX(), mobXAtHit);
    EXPECT_EQ(mob->getBattleState(), BATTLE_NONE);
    EXPECT_EQ(mob->getCurrentStateName(), "idle") << "back to idle once the slide stops";
}

TEST_F(UnitCombatRenderTest, ALaunchingStrikeSendsTheMobUpAndItLiesAndRisesOnItsAnimations) {
    Skill* s = heroSkill(10013);
    ASSERT_TRUE(s);
    // The test rests on the skill's data: without an upward force there would be no fall, lie and
    // rise to watch.
    ASSERT_GT(s->getData()->acts[0].yforce, 0);
    hero->startAttack(s);
    std::vector<std::string> states;
    int riseEnds = 0;
    mob->addEventListener(Unit::UNIT_EVENT_RISE_END, [&](Event&) { ++riseEnds; });
    float peak = 0.f;
    for (int i = 0; i < 600 && riseEnds == 0; ++i) {
        frame();
        peak = std::max(peak, mob->getY());
        const std::string& st = mob->getCurrentStateName();
        // Leaves out the idle shown before the hit, so the list starts with the mob's reaction.
        if (mob->hp == 1000) continue;  // not hit yet
        // Adds a state only when it changes, which turns hundreds of frames into the bare order of
        // the animations.
        if (states.empty() || states.back() != st) states.push_back(st);
    }
    EXPECT_LT(mob->hp, 1000);
    EXPECT_GT(peak, 50.f);
    EXPECT_EQ(riseEnds, 1);
    // The frame that ends the rise already shows idle again.
    const std::vector<std::string> expected = {"fell", "lie", "rise", "idle"};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(mob->getPhysics().stance(), STANCE_STAND);
    EXPECT_EQ(mob->getY(), 0.f);
    EXPECT_EQ(mob->airHits, 0);
    EXPECT_TRUE(mob->canAttack());
}

// The provoke flag is what keeps updateStateAnimation from choosing the idle of a standing unit.
// It is lifted when the animation ends, and the same frame then shows idle.
TEST_F(UnitCombatRenderTest, AProvokeHoldsItsAnimationUntilItEndsThenTheMobIdles) {
    ASSERT_TRUE(mob->provoke());
    EXPECT_TRUE(mob->hasFlag(Unit::ACT_PROVOKE));
    EXPECT_EQ(mobSprite->getStateAnim(), "provoke");
    frame();
    EXPECT_EQ(mobSprite->getStateAnim(), "provoke") << "not replaced by the idle of its stance";
    ASSERT_TRUE(frameUntil(*mob, Unit::UNIT_EVENT_PROVOKE_END));
    EXPECT_FALSE(mob->hasFlag(Unit::ACT_PROVOKE));
    EXPECT_EQ(mob->getCurrentStateName(), "idle");
    EXPECT_EQ(mobSprite->getStateAnim(), "idle");
}

TEST_F(UnitCombatRenderTest, TheHeroBlinksWhenItsAnimationSaysAndTheBanditCannot) {
    EXPECT_FALSE(mob->blink(500.f, 0.f, 300.f)) << "no blink animation";
    // Accepting a blink only changes the stance and starts the animation. The unit stays at 300
    // until the animation's relocate event carries it to the target, and BLINK_END follows when it
    // stands again.
    ASSERT_TRUE(hero->blink(500.f, 0.f, 320.f));
    EXPECT_EQ(hero->getPhysics().stance(), STANCE_BLINK);
    EXPECT_EQ(hero->getX(), 300.f) << "moves only on relocate";
    ASSERT_TRUE(frameUntil(*hero, Unit::UNIT_EVENT_BLINK_END));
    EXPECT_EQ(hero->getX(), 500.f);
    EXPECT_EQ(hero->getZ(), 320.f);
    EXPECT_EQ(hero->getPhysics().stance(), STANCE_STAND);
}

TEST_F(UnitCombatRenderTest, AWolfCrouchesJumpsAndLandsOnItsAnimations) {
    Unit wolf(OBJECT_MOB, 3);
    wolf.setCamp(CAMP_MOB);
    wolf.hp = wolf.maxHp = 100;
    engine::RefPtr<MobSprite> sprite(
        MobSprite::createWithData(ResourceManager::instance().shareSkeletonData("wolf"), 1.f, &wolf, ""));
    ASSERT_TRUE(sprite);
    stage->layer->addChild(sprite.get());
    wolf.setSprite(sprite.get());
    world.add(wolf);
    wolf.getPhysics().reset(500.f, 0.f, 300.f);
    ASSERT_TRUE(wolf.jump(150.f, 400.f, 0.f));
    EXPECT_EQ(wolf.getPhysics().stance(), STANCE_JUMP_PRE);
    EXPECT_EQ(sprite->getStateAnim(), "jump_pre");
    int landEnds = 0;
    wolf.addEventListener(Unit::UNIT_EVENT_LAND_END, [&](Event&) { ++landEnds; });
    std::vector<std::string> shown;
    float peak = 0.f;
    // Steps the wolf by hand, because frame updates only the hero and the mob. updateAttack is
    // left out, as the wolf doesn't attack here.
    for (int i = 0; i < 600 && landEnds == 0; ++i) {
        stage->step(1);
        wolf.update(SpriteStage::FRAME);
        wolf.getPhysics().refresh(SpriteStage::FRAME);
        wolf.updateStateAnimation();
        wolf.refreshDisplay(SpriteStage::FRAME);
        peak = std::max(peak, wolf.getY());
        if (shown.empty() || shown.back() != sprite->getStateAnim()) shown.push_back(sprite->getStateAnim());
    }
    EXPECT_EQ(landEnds, 1);
    EXPECT_GT(peak, 40.f);
    EXPECT_GT(wolf.getX(), 500.f);
    EXPECT_EQ(wolf.getY(), 0.f);
    // Going up and coming down have their own animations, so the order also shows that the switch
    // at the top happens once.
    const std::vector<std::string> expected = {"jump_pre", "jump_up", "jump_down", "land", "idle"};
    EXPECT_EQ(shown, expected);
    // A refused jump leaves the wolf standing, so the longer one right after it can start from the
    // ground.
    EXPECT_FALSE(wolf.jumpTo(wolf.getX() + 0.5f, wolf.getZ(), 50.f)) << "a target under 1 unit away";
    EXPECT_EQ(wolf.getPhysics().stance(), STANCE_STAND);
    EXPECT_TRUE(wolf.jumpTo(wolf.getX() + 100.f, wolf.getZ(), 50.f));
    EXPECT_EQ(wolf.getPhysics().stance(), STANCE_JUMP_PRE);
    // The wolf is local to this test, while the stage lives on until TearDown. Parting the two and
    // taking the sprite off the layer keeps a sprite that was made with the wolf's address from
    // staying in the scene after the wolf is gone.
    wolf.setSprite(nullptr);
    sprite->removeFromParent();
}

}  // namespace
}  // namespace zol
