// Unit sprites on the built skeleton packages of the hero and some mobs, on a headless GL context:
// state animations, strikes and their boxes, skill acts, shadows and the ring, tints, after-images,
// and a screenshot of a fight. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "BuiltSkeletons.h"
#include "SpriteFixture.h"
#include "app/AssetSearchPaths.h"
#include "app/DesignResolution.h"
#include "battle/MobSprite.h"
#include "battle/PlayerSprite.h"
#include "battle/Shadow.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace zol {
namespace {

using test::BuiltSkeletons;
using test::EventRecorder;
using test::SpriteStage;

// Opened before each test. If they cannot be opened, the tests are skipped and not failed.
const std::vector<std::string> kSkeletons = {"main", "bandit", "wolf", "chief", "eff_whirl", "eff_thunder"};

// Sets up the skeleton packages and a stage whose layer holds the sprites. A test creates a sprite
// with an event recorder, starts an animation and steps the stage until the recorder has seen the
// event it waits for. Tests that look at pixels draw a node into a texture and read that back.
class UnitSpriteRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string skip = skeletons.open(kSkeletons);
        if (!skip.empty()) GTEST_SKIP() << skip;
        // A failed assertion inside the helper leaves only the helper. This check stops the setup
        // when opening the packages has recorded a failure.
        ASSERT_FALSE(HasFailure());
        ASSERT_GT(PackageLoader::instance().genUIPackage("uiBattle"), 0);
        stage = std::make_unique<SpriteStage>();
    }

    // The layer keeps a reference to the sprite, and the tests add one of their own so that the
    // sprite outlives its removal from the layer. The result is null when creation fails, which
    // the callers check.
    PlayerSprite* hero(EventRecorder* recorder) {
        PlayerSprite* sprite = PlayerSprite::createWithData(
            ResourceManager::instance().shareSkeletonData("main"), 1.f, recorder);
        if (sprite) stage->layer->addChild(sprite);
        return sprite;
    }
    MobSprite* mob(const std::string& name, const std::string& skin, EventRecorder* recorder) {
        MobSprite* sprite = MobSprite::createWithData(ResourceManager::instance().shareSkeletonData(name),
                                                      1.f, recorder, skin);
        if (sprite) stage->layer->addChild(sprite);
        return sprite;
    }
    // Lets a table of names mix both kinds of unit: "main" is the player's skeleton, any other
    // name makes a mob with an empty skin name.
    UnitSprite* byName(const std::string& name, EventRecorder* recorder) {
        if (name == "main") return hero(recorder);
        return mob(name, "", recorder);
    }

    // The layer drawn into an 800 x 480 picture, rows top first.
    std::vector<uint8_t> render(engine::Node* node) {
        auto* target = engine::RenderTexture::create(800, 480);
        if (!target) return {};
        // Clears to transparent, so an alpha above 0 means that something was drawn there. The
        // pixel counts rely on it.
        target->beginWithClear(0.f, 0.f, 0.f, 0.f);
        target->renderNode(node);
        target->end();
        return target->readPixels();
    }
    // Takes y from the bottom, while the rows are stored from the top, so y 0 is row 479. The
    // result points at the red byte, with alpha three bytes on. There is no range check: x must be
    // in 0..799 and y in 0..479.
    static const uint8_t* at(const std::vector<uint8_t>& picture, int x, int y) {
        return &picture[(static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4];
    }
    // Drawn pixels (alpha above 0) in a rectangle given from the bottom left.
    static int drawn(const std::vector<uint8_t>& picture, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += at(picture, x, y)[3] > 0 ? 1 : 0;
        return n;
    }

    // Declared before the stage, so the stage and its sprites are destroyed while the skeleton
    // packages are still open.
    BuiltSkeletons skeletons;
    std::unique_ptr<SpriteStage> stage;
};

// Compares the edges one by one without stopping, so a wrong box reports each edge that is off.
void expectBox(const Rect2D& box, const Rect2D& expected, const std::string& what) {
    EXPECT_NEAR(box.minX, expected.minX, 0.01f) << what;
    EXPECT_NEAR(box.minY, expected.minY, 0.01f) << what;
    EXPECT_NEAR(box.maxX, expected.maxX, 0.01f) << what;
    EXPECT_NEAR(box.maxY, expected.maxY, 0.01f) << what;
}

TEST_F(UnitSpriteRenderTest, EveryStateAnimationPlaysOnceOrIsReportedMissing) {
    const std::vector<const char*> states = {
        UnitSprite::ANIM_NAME_IDLE,    UnitSprite::ANIM_NAME_WALK,      UnitSprite::ANIM_NAME_HIT,
        UnitSprite::ANIM_NAME_HIT_0,   UnitSprite::ANIM_NAME_HIT_1,     UnitSprite::ANIM_NAME_FELL,
        UnitSprite::ANIM_NAME_LIE,     UnitSprite::ANIM_NAME_RISE,      UnitSprite::ANIM_NAME_ATTACK,
        UnitSprite::ANIM_NAME_PROVOKE, UnitSprite::ANIM_NAME_BLINK,     UnitSprite::ANIM_NAME_JUMP_PRE,
        UnitSprite::ANIM_NAME_JUMP_UP, UnitSprite::ANIM_NAME_JUMP_DOWN, UnitSprite::ANIM_NAME_LAND,
        UnitSprite::ANIM_NAME_DIE,
    };
    // What each unit uses: the hero is hit with "hit", mobs with "hit0"/"hit1"; only the hero
    // blinks; the wolf jumps; "attack" is a state name, never an animation.
    const struct {
        const char* skeleton;
        std::vector<std::string> missing;
    } cases[] = {
        {"main", {"hit0", "hit1", "attack"}},
        {"bandit", {"hit", "attack", "blink", "jump_pre", "jump_up", "jump_down", "land"}},
        {"wolf", {"hit", "attack", "blink"}},
        {"chief", {"hit", "attack", "blink", "jump_pre", "jump_up", "jump_down", "land"}},
    };
    for (const auto& c : cases) {
        EventRecorder recorder;
        engine::RefPtr<UnitSprite> sprite(byName(c.skeleton, &recorder));
        ASSERT_TRUE(sprite) << c.skeleton;
        for (const char* state : states) {
            const std::string what = std::string(c.skeleton) + " " + state;
            const bool missing = std::find(c.missing.begin(), c.missing.end(), state) != c.missing.end();
            EXPECT_EQ(sprite->hasAnimation(state), !missing) << what;
            if (missing) continue;
            // Drops the events of the previous animation, so that the first and last events
            // checked below belong to this one.
            recorder.events.clear();
            sprite->playStateAnimation(state, 1);
            const float duration = sprite->getSkeleton()->animated().animationDuration(state);
            // The time allowed is the animation's length in frames plus 3 spare ones: half a
            // second gives 33. An animation that repeats without completing runs out of time here.
            ASSERT_TRUE(stage->stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE,
                                         static_cast<int>(duration * 60.f) + 3))
                << what;
            ASSERT_FALSE(recorder.events.empty());
            EXPECT_EQ(recorder.events.front().event.type, SpriteEvent::TYPE_ANIM_START) << what;
            EXPECT_EQ(recorder.events.back().event.type, SpriteEvent::TYPE_ANIM_COMPLETE) << what;
            EXPECT_EQ(sprite->getStateAnim(), state);
        }
        // Takes the unit off the layer so that the next skeleton is stepped alone.
        sprite->removeFromParent();
    }
}

TEST_F(UnitSpriteRenderTest, TheHerosFirstStrikeSendsItsEventsWithTheAttackBox) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    const SkillData* skill = ResourceManager::instance().getSkillData(10001);
    ASSERT_TRUE(skill);
    // The expected events and the box belong to this act, so a change in the skill table is
    // reported here first.
    ASSERT_EQ(skill->acts[0].act, "sword1");
    sprite->playSkillAnimation(skill);
    ASSERT_TRUE(stage->stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE));
    // The act's animation starts as it is set, then the act is announced.
    const std::vector<int32_t> expected = {0, 6, 5, 2, 3, 4, 1};
    // The whole sequence is compared, so an extra event or one out of place fails as surely as a
    // missing one. The indexes used below depend on this order.
    EXPECT_EQ(recorder.types(), expected);
    ASSERT_EQ(recorder.events.size(), expected.size());
    // The second event announces the act and carries its number, 0 for the first.
    EXPECT_EQ(recorder.events[1].event.intValue, 0);
    EXPECT_EQ(recorder.events[2].event.str, "swing1");
    const SpriteEvent& strike = recorder.events[3].event;
    EXPECT_EQ(strike.str, "sword1");
    expectBox(strike.box, Rect2D{5.f, 35.f, 80.f, 100.f}, "sword1");
    EXPECT_EQ(recorder.events[4].event.str, "sword1");
    // The event after the strike repeats its name but carries an empty box. The attack box comes
    // with the strike alone.
    EXPECT_EQ(recorder.events[4].event.box, Rect2D{});
    // attack_begin comes 0.14 s into the act.
    EXPECT_NEAR(recorder.events[3].frame, 0.14f * 60.f, 1.5f);
    // Completing the animation does not clear the skill. The sprite still reports it and its
    // number afterwards.
    EXPECT_TRUE(sprite->isPlayingSkill());
    EXPECT_EQ(sprite->getSkillId(), 10001);
}

TEST_F(UnitSpriteRenderTest, MobStrikesCarryTheirBoxesShakesAndProjectiles) {
    // Each list of types begins with the start of the animation and ends with its completion.
    // Between them the strikes differ, and the extra events have to come in exactly this place.
    const struct {
        const char* skeleton;
        const char* animation;
        std::vector<int32_t> types;
        Rect2D box;
    } cases[] = {
        {"bandit", "attack2", {0, 2, 9, 3, 4, 1}, {-10.f, 20.f, 100.f, 95.f}},
        {"wolf", "attack1", {0, 2, 3, 4, 1}, {20.f, 20.f, 80.f, 75.f}},
        {"chief", "slam", {0, 2, 17, 7, 3, 4, 1}, {-60.f, 0.f, 120.f, 70.f}},
        {"chief", "charge", {0, 2, 10, 3, 4, 1}, {0.f, 10.f, 75.f, 120.f}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.skeleton) + " " + c.animation;
        EventRecorder recorder;
        engine::RefPtr<UnitSprite> sprite(byName(c.skeleton, &recorder));
        ASSERT_TRUE(sprite);
        // The call takes any animation name, so a strike can be played directly, without a skill.
        sprite->playStateAnimation(c.animation, 1);
        ASSERT_TRUE(stage->stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE)) << what;
        EXPECT_EQ(recorder.types(), c.types) << what;
        const SpriteEvent* strike = recorder.first(SpriteEvent::TYPE_ATTACK_BEGIN);
        // The lookup gives null when no strike was sent, so it is checked before the box is read.
        ASSERT_TRUE(strike) << what;
        EXPECT_EQ(strike->str, c.animation);
        expectBox(strike->box, c.box, what);
        sprite->removeFromParent();
    }
}

TEST_F(UnitSpriteRenderTest, ASkillsActsPlayInOrderWithTheirLoopsAndEffects) {
    const SkillData* table = ResourceManager::instance().getSkillData(10110);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->actCount, 2);
    // Works on a copy, so the changed loop count does not reach the shared skill table that other
    // tests read.
    SkillData skill = *table;
    skill.acts[0].loop = 2;  // the whirl twice, then the finisher
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    sprite->playSkillAnimation(&skill);
    EXPECT_EQ(sprite->attachedEffectCount(), 1u) << "the act's whirl";
    ASSERT_TRUE(stage->stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE, 600));

    std::vector<std::string> order;  // acts and strikes in the order they came
    // Keeps two kinds of event and turns them into names, so the order of acts and strikes can be
    // compared as one list.
    for (const auto& e : recorder.events) {
        if (e.event.type == SpriteEvent::TYPE_ACT_BEGIN)
            order.push_back("act" + std::to_string(e.event.intValue));
        if (e.event.type == SpriteEvent::TYPE_ATTACK_BEGIN) order.push_back(e.event.str);
    }
    // The first act is announced once although it plays twice. Its three strikes come again on the
    // second pass, followed by the second act with a single strike.
    const std::vector<std::string> expected = {"act0",    "skill1a", "skill1b", "skill1c",   "skill1a",
                                               "skill1b", "skill1c", "act1",    "skill1_end"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ANIM_COMPLETE), 1u) << "reported once, after the last act";
    EXPECT_EQ(recorder.events.back().event.type, SpriteEvent::TYPE_ANIM_COMPLETE);
    EXPECT_EQ(recorder.count(SpriteEvent::TYPE_ANIM_START), 2u) << "one start per act";
    // Acts count from 0, so an index of 2 with two acts means that the sprite has moved past the
    // last one.
    EXPECT_EQ(sprite->getActIndex(), 2);
    // The whirl restarted with the second pass and with the second act: three in all, each
    // finished by now or still attached.
    sprite->clearEffect(true);
    EXPECT_EQ(sprite->attachedEffectCount(), 0u);
}

TEST_F(UnitSpriteRenderTest, EventsComeOnTheSameFramesInTheSameOrderEveryRun) {
    const SkillData* skill = ResourceManager::instance().getSkillData(10310);
    ASSERT_TRUE(skill);
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeds the shared random sequence again for each run. Without this the second run would
        // go on from where the first left it, and anything drawn from it could differ.
        srand48(7);
        EventRecorder recorder;
        engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
        ASSERT_TRUE(sprite);
        sprite->playSkillAnimation(skill);
        ASSERT_TRUE(stage->stepUntil(recorder, SpriteEvent::TYPE_ANIM_COMPLETE, 600));
        // Each entry joins the frame, type, text and number of an event, so a change in timing
        // fails as well as a change in order, and the difference can be read in the output.
        std::vector<std::string> log;
        for (const auto& e : recorder.events)
            log.push_back(std::to_string(e.frame) + ":" + std::to_string(e.event.type) + ":" + e.event.str +
                          ":" + std::to_string(e.event.intValue));
        runs.push_back(log);
        // Removes the first run's sprite, so the second run starts with the same layer.
        sprite->removeFromParent();
    }
    // Two empty logs would also be equal, so the skill must have produced a fair number of events.
    EXPECT_GT(runs[0].size(), 10u);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(UnitSpriteRenderTest, TheBodyBoxComesFromTheBdAttachmentAtTheSpritesScale) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    // Steps one frame before the box is read, so that it is taken from a pose that has been
    // updated.
    stage->step(1);
    Rect2D box;
    sprite->getBodyBox(box);
    expectBox(box, Rect2D{-15.f, 0.f, 15.f, 108.f}, "hero");
    engine::RefPtr<MobSprite> big(mob("chief", "chief", &recorder));
    ASSERT_TRUE(big);
    engine::RefPtr<UnitSprite> scaled(
        UnitSprite::createWithData(ResourceManager::instance().shareSkeletonData("wolf"), 1.5f, nullptr));
    stage->layer->addChild(scaled.get());
    stage->step(1);
    big->getBodyBox(box);
    expectBox(box, Rect2D{-20.f, 0.f, 20.f, 150.f}, "chief");
    scaled->getBodyBox(box);
    // At scale 1.5 the box reaches 45 to each side and 93 up, which is 30 and 62 in the skeleton's
    // own units.
    expectBox(box, Rect2D{-45.f, 0.f, 45.f, 93.f}, "wolf at 1.5");
}

TEST_F(UnitSpriteRenderTest, WeaponsSwapByNumberOnTheHeroAndNotWhereSlotsLackThem) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    engine::RefPtr<MobSprite> bandit(mob("bandit", "guard", &recorder));
    ASSERT_TRUE(sprite && bandit);
    EXPECT_TRUE(sprite->swapWeaponById(80002));
    // The swap has to reach all three slots. Each must now hold its own attachment named after the
    // weapon's number.
    for (const char* slot : {"wsc", "wqd", "wqq"})
        EXPECT_EQ(sprite->getSkeleton()->findSlot(slot)->attachment(),
                  sprite->getSkeleton()->getAttachment(slot, "80002"))
            << slot;
    // No weapon is swapped in for this number, and the call reports that with false.
    EXPECT_FALSE(sprite->swapWeaponById(80009));
    EXPECT_FALSE(bandit->swapWeaponById(80000)) << "a bandit holds its saber";
}

TEST_F(UnitSpriteRenderTest, ShadowScaleFollowsHeightAndTheNodeStandsUnderTheUnit) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    // This makes the shadow node but does not put it on the layer. The caller adds it where it
    // should be drawn.
    sprite->initShadow(UnitSprite::SHADOW_HERO, 1.2f);
    ASSERT_TRUE(sprite->getShadowNode() && sprite->getShadowImage());
    // The overall size goes on the node and the change with height on the image inside it, so
    // updating one leaves the other alone.
    EXPECT_FLOAT_EQ(sprite->getShadowNode()->getScaleX(), 1.2f);
    ASSERT_TRUE(sprite->getRingImage());
    EXPECT_FLOAT_EQ(sprite->getRingImage()->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(sprite->getRingImage()->getScaleY(), 0.4f);
    EXPECT_EQ(sprite->getRingImage()->getColor(), engine::Color3B(255, 255, 255));
    // Up to 400 the scale is 1 − y / 400, so 200 gives 0.5 and 350 gives 0.125. Above 400 it no
    // longer shrinks but stays at 0.25.
    const struct {
        float y, scale;
    } heights[] = {{0.f, 1.f}, {200.f, 0.5f}, {350.f, 0.125f}, {400.f, 0.f}, {450.f, 0.25f}, {1000.f, 0.25f}};
    for (const auto& h : heights) {
        sprite->updateShadow(100.f, h.y, 240.f);
        EXPECT_FLOAT_EQ(sprite->getShadowImage()->getScaleX(), h.scale) << h.y;
        // The place on screen does not depend on the height: x is taken as it is and z is halved,
        // so 240 gives 120 even when the unit is 1000 up.
        EXPECT_EQ(sprite->getShadowNode()->getPosition(), engine::Vec2(100.f, 120.f)) << h.y;
    }
    sprite->setDepth(240.5f);
    EXPECT_EQ(sprite->getLocalZOrder(), 760);
    // One order below the unit, so the shadow is drawn beneath the figure it belongs to.
    EXPECT_EQ(sprite->getShadowNode()->getLocalZOrder(), 759);

    engine::RefPtr<MobSprite> boss(mob("chief", "chief", &recorder));
    boss->initShadow(UnitSprite::SHADOW_BOSS, 1.f);
    ASSERT_TRUE(boss->getRingImage());
    // The colour multiplies the texture, so red removes its green and blue. The white of the
    // hero's ring leaves the texture's own colours unchanged.
    EXPECT_EQ(boss->getRingImage()->getColor(), engine::Color3B(255, 0, 0));
    engine::RefPtr<MobSprite> bandit(mob("bandit", "", &recorder));
    bandit->initShadow(UnitSprite::SHADOW_SIMPLE, 1.f);
    EXPECT_TRUE(bandit->getShadowImage());
    EXPECT_FALSE(bandit->getRingImage());
    // The node's one child is the shadow image, so a simple shadow really has no ring, not just a
    // hidden one.
    EXPECT_EQ(bandit->getShadowNode()->getChildrenCount(), 1u);
}

TEST_F(UnitSpriteRenderTest, TheRingTurnsAHundredDegreesASecondInItsSharedTexture) {
    engine::RenderTexture* ring = Shadow::getShadow2Tex();
    ASSERT_TRUE(ring);
    EXPECT_EQ(Shadow::getShadow2Tex(), ring) << "one texture for every ring";
    const auto before = ring->readPixels();
    int drawnPixels = 0;
    // Starts at the alpha byte and moves by whole pixels. More than a tenth of them must be drawn.
    for (size_t i = 3; i < before.size(); i += 4) drawnPixels += before[i] > 0 ? 1 : 0;
    EXPECT_GT(drawnPixels, static_cast<int>(before.size() / 4 / 10)) << "the ring is drawn into it";
    // 0.45 s at 100 degrees a second is 45 degrees. The angle and the texture are shared, so one
    // update turns the ring of every unit that shows it.
    Shadow::updateShadow2Tex(0.45f);
    EXPECT_NEAR(Shadow::getRotation(), 45.f, 1e-3f);
    const auto after = ring->readPixels();
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
    EXPECT_GT(changed, before.size() / 100) << "the turned ring is redrawn";
    // 3.6 s adds exactly 360 degrees. The angle is kept within one turn, so it reads 45 again and
    // not 405.
    Shadow::updateShadow2Tex(3.6f);
    EXPECT_NEAR(Shadow::getRotation(), 45.f, 1e-3f) << "a full turn later";
}

TEST_F(UnitSpriteRenderTest, IronBodyTintFadesFromYellowToWhiteOverItsDuration) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    sprite->setPosition(400.f, 100.f);
    stage->step(1);
    // Drawn before the tint starts, as the reference for the two ratios below.
    const auto plain = render(stage->layer.get());
    sprite->startIronBodyTint(1.f);
    EXPECT_EQ(sprite->getSkeleton()->getColor(), engine::Color3B(255, 255, 0));
    stage->seconds(0.5f);
    // Blue rises from 0 to 255 within the second. One frame is worth about 4.25, so a tolerance of
    // 6 allows for being a frame out.
    EXPECT_NEAR(sprite->getSkeleton()->getColor().b, 128, 6);
    EXPECT_EQ(sprite->getSkeleton()->getColor().r, 255);
    const auto tinted = render(stage->layer.get());
    // Together with the first half second this makes 1.05 s, a little past the end, so the colour
    // has to be exactly white again.
    stage->seconds(0.55f);
    EXPECT_EQ(sprite->getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
    // Halfway, the picture has lost about half its blue where the hero stands.
    long blueBefore = 0, blueHalf = 0, redBefore = 0, redHalf = 0;
    // The area is 100 wide around the hero's x of 400 and starts at his feet at y 100. Sums over
    // it even out small differences between the two pictures.
    for (int y = 100; y < 220; ++y)
        for (int x = 350; x < 450; ++x) {
            blueBefore += at(plain, x, y)[2], blueHalf += at(tinted, x, y)[2];
            redBefore += at(plain, x, y)[0], redHalf += at(tinted, x, y)[0];
        }
    // The sum is a divisor below, and a zero would mean that the hero was not drawn at all.
    ASSERT_GT(blueBefore, 0);
    EXPECT_NEAR(static_cast<double>(blueHalf) / static_cast<double>(blueBefore), 0.5, 0.08);
    // Red is not touched by a yellow tint. Its steady sum shows that the loss of blue comes from
    // the colour and not from less of the hero being drawn.
    EXPECT_NEAR(static_cast<double>(redHalf) / static_cast<double>(redBefore), 1.0, 0.02);
}

TEST_F(UnitSpriteRenderTest, AfterImagesComeAtTheirPaceAndFadeAway) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    sprite->setPosition(200.f, 100.f);
    sprite->enableAfterImage(true);
    // 11 frames are 0.183 s and 13 are 0.217 s, so the two checks lie on either side of the 0.2 s
    // interval.
    stage->step(11);
    EXPECT_EQ(sprite->afterImageCount(), 0u) << "not yet 0.2 s, not moved";
    stage->step(2);
    EXPECT_EQ(sprite->afterImageCount(), 1u) << "0.2 s standing still";
    // Dashing 25 a frame: one a frame.
    for (int i = 0; i < 4; ++i) {
        // A step of 25 is far enough to leave an image at once without waiting for the timer. Four
        // of them add to the one already there.
        sprite->setPositionX(sprite->getPositionX() + 25.f);
        stage->step(1);
    }
    EXPECT_EQ(sprite->afterImageCount(), 5u);
    // Small steps under the thresholds wait for the timer.
    sprite->setPositionX(sprite->getPositionX() + 10.f);
    sprite->setPositionY(sprite->getPositionY() + 4.f);
    stage->step(1);
    EXPECT_EQ(sprite->afterImageCount(), 5u);

    // The images are cyan, at 200 opacity, a z order below the unit, and fade out in a second.
    auto* first = stage->layer->getChildren().back().get();
    ASSERT_NE(first, sprite.get());
    EXPECT_EQ(first->getColor(), engine::Color3B(60, 180, 220));
    EXPECT_EQ(first->getLocalZOrder(), sprite->getLocalZOrder() - 1);
    // Stops new images, so that the count can fall to zero while the existing ones fade.
    sprite->enableAfterImage(false);
    // Takes the first child other than the unit. It has had a few frames of its one-second fade,
    // so its opacity is a little below 200 and well above 150.
    auto* oldest = [&] {
        for (const auto& child : stage->layer->getChildren())
            if (child.get() != sprite.get()) return child.get();
        return static_cast<engine::Node*>(nullptr);
    }();
    ASSERT_TRUE(oldest);
    EXPECT_LT(oldest->getOpacity(), 200);
    EXPECT_GT(oldest->getOpacity(), 150);
    // Hides the hero himself, so the pixels counted below come from the after-images.
    sprite->setVisible(false);
    const auto picture = render(stage->layer.get());
    int cyan = 0;
    // A pixel counts when it is drawn and both its blue and its green are stronger than its red,
    // as in the tint of 60, 180, 220.
    for (size_t i = 0; i + 3 < picture.size(); i += 4)
        cyan += (picture[i + 3] > 0 && picture[i + 2] > picture[i] && picture[i + 1] > picture[i]) ? 1 : 0;
    EXPECT_GT(cyan, 500) << "the after-images show the hero in cyan";
    stage->seconds(1.1f);
    EXPECT_EQ(sprite->afterImageCount(), 0u) << "all faded and removed";
    // The faded images have left the layer and do not stay behind as invisible children.
    EXPECT_EQ(stage->layer->getChildrenCount(), 1u);
}

TEST_F(UnitSpriteRenderTest, AnAfterImageIsAsSmallAsTheHeroAndShowsWhatAScreenSizedOneShowed) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    sprite->setPosition(300.f, 120.f);
    stage->step(1);
    sprite->getSkeleton()->pause();  // one pose for both pictures
    // The same picture taken over the whole screen, as a reference.
    engine::RefPtr<engine::RenderTexture> screen(engine::RenderTexture::create(800, 480));
    ASSERT_TRUE(screen);
    screen->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Draws the skeleton alone, at the sprite's place in the world, straight into the screen-sized
    // texture. The flag makes it work out its transforms for this call.
    sprite->getSkeleton()->visit(*engine::Renderer::active(), sprite->getNodeToWorldTransform(),
                                 engine::FLAGS_TRANSFORM_DIRTY);
    screen->end();
    engine::RefPtr<engine::Sprite> reference(engine::Sprite::createWithTexture(screen->getTexture()));
    reference->setColor(engine::Color3B(60, 180, 220));
    reference->setOpacity(200);
    // A render texture holds its picture upside down compared with a sprite's image, so the
    // reference is flipped upright.
    reference->setScaleY(-1.f);
    reference->setPosition(400.f, 240.f);

    sprite->enableAfterImage(true);
    // 13 frames are just over the 0.2 s interval, so a unit standing still leaves one image.
    stage->step(13);
    ASSERT_EQ(sprite->afterImageCount(), 1u);
    sprite->enableAfterImage(false);
    engine::Sprite* image = nullptr;
    for (const auto& child : stage->layer->getChildren())
        if (child.get() != sprite.get()) image = dynamic_cast<engine::Sprite*>(child.get());
    ASSERT_TRUE(image);
    // The image has begun to fade. Stopping that and restoring the opacity to 200 makes it
    // comparable with the reference.
    image->stopAllActions();
    image->setOpacity(200);
    const engine::Size size = image->getContentSize();
    // The texture must cover less than a quarter of the screen's 384000 pixels, and the check
    // after it rules out an empty one.
    EXPECT_LT(size.width * size.height, 800.f * 480.f / 4.f) << size.width << " x " << size.height;
    EXPECT_GT(size.width * size.height, 0.f);

    sprite->setVisible(false);
    const auto picture = render(stage->layer.get());
    const auto expected = render(reference.get());
    ASSERT_EQ(picture.size(), expected.size());
    // Filtering weights come from the texture coordinates, which now span a smaller texture: a
    // channel may round the other way, never more.
    int largest = 0;
    for (size_t i = 0; i < picture.size(); ++i) largest = std::max(largest, std::abs(picture[i] - expected[i]));
    EXPECT_LE(largest, 1);
    // Two blank pictures would also match, so enough of the hero has to be visible near his place.
    EXPECT_GT(drawn(picture, 200, 100, 200, 200), 500) << "the hero shows";
}

// An after-image keeps a texture only as large as the pose it shows, and draws what a snapshot of
// the whole screen drew, on a layer that stands off the screen's origin.
TEST_F(UnitSpriteRenderTest, AfterImagesKeepOnlyTheBoxOfThePoseAndLookTheSame) {
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> sprite(hero(&recorder));
    ASSERT_TRUE(sprite);
    // Moves the layer off the origin. An image placed by world coordinates without taking this
    // into account would appear 37 to the left and 12 too high.
    stage->layer->setPosition(-37.f, 12.f);
    sprite->setPosition(260.f, 90.f);
    stage->step(3);
    sprite->getSkeleton()->setTimeScale(0.f);  // one pose for both pictures
    stage->step(1);

    // The whole screen, as a snapshot without a box would take it.
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::RefPtr<engine::RenderTexture> screen(engine::RenderTexture::create(
        static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))));
    ASSERT_TRUE(screen);
    screen->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // The transform takes off the visible origin, so the corner of the visible area falls on the
    // corner of the texture.
    sprite->getSkeleton()->visit(*engine::Renderer::active(),
                                 engine::Mat4::translation(-origin.x, -origin.y, 0.f) * sprite->getNodeToWorldTransform(),
                                 engine::FLAGS_TRANSFORM_DIRTY);
    screen->end();

    // Takes an image at once, without the timer. No frame is stepped afterwards, so its opacity is
    // still what it was given.
    sprite->triggerAfterImage();
    ASSERT_EQ(sprite->afterImageCount(), 1u);
    engine::Node* newest = stage->layer->getChildren().back().get();
    ASSERT_NE(newest, sprite.get());
    auto* image = dynamic_cast<engine::Sprite*>(newest);
    ASSERT_TRUE(image);
    const engine::Texture2D* kept = image->getTexture();
    ASSERT_TRUE(kept);
    // The limit is an eighth of the visible area, which for 800 x 480 is 48000 pixels.
    EXPECT_LT(kept->getPixelsWide() * kept->getPixelsHigh(), int(size.width * size.height) / 8)
        << kept->getPixelsWide() << "x" << kept->getPixelsHigh();
    sprite->setVisible(false);
    const auto boxed = render(stage->layer.get());

    // Both images would be drawn over each other otherwise. The box-sized one is hidden before the
    // whole one is drawn in its place.
    image->setVisible(false);
    engine::RefPtr<engine::Sprite> whole(engine::Sprite::createWithTexture(screen->getTexture()));
    whole->setColor(image->getColor());
    whole->setOpacity(image->getOpacity());
    whole->setScaleY(-1.f);
    // The sprite becomes a child of the moved layer, so the layer's position is taken off to bring
    // it to the middle of the screen. For an 800 x 480 view at origin 0 that is (437, 228) within
    // the layer.
    whole->setPosition(origin.x + size.width * 0.5f - stage->layer->getPositionX(),
                       origin.y + size.height * 0.5f - stage->layer->getPositionY());
    stage->layer->addChild(whole.get(), image->getLocalZOrder());
    const auto full = render(stage->layer.get());
    ASSERT_EQ(boxed.size(), full.size());
    int worst = 0, shown = 0;
    // The bytes are widened to int before the subtraction, and the largest difference in any
    // channel is kept. A rounding difference of 1 is accepted.
    for (size_t i = 0; i < full.size(); ++i) worst = std::max(worst, std::abs(int(boxed[i]) - int(full[i])));
    // Counts the drawn pixels by their alpha, since two empty pictures would match as well.
    for (size_t i = 3; i < full.size(); i += 4) shown += full[i] > 0 ? 1 : 0;
    EXPECT_GT(shown, 500);
    EXPECT_LE(worst, 1);
    whole->removeFromParent();
}

TEST_F(UnitSpriteRenderTest, ScreenshotOfTheHeroAndTwoMobsMidAttack) {
    engine::RefPtr<engine::LayerColor> floor(engine::LayerColor::create(engine::Color4B(70, 80, 90, 255)));
    // Behind the units and opaque, so a pixel that differs from 70, 80, 90 has something drawn
    // over the floor.
    stage->scene->addChild(floor.get(), -1);
    const SkillData* skill = ResourceManager::instance().getSkillData(10001);
    ASSERT_TRUE(skill);
    EventRecorder recorder;
    engine::RefPtr<PlayerSprite> player(hero(&recorder));
    engine::RefPtr<MobSprite> bandit(mob("bandit", "leader", &recorder));
    engine::RefPtr<MobSprite> chief(mob("chief", "chief", &recorder));
    ASSERT_TRUE(player && bandit && chief);
    struct Placement {
        UnitSprite* sprite;
        UnitSprite::ShadowType shadow;
        float x, z;
        int facing;
    } placements[] = {
        {player.get(), UnitSprite::SHADOW_HERO, 220.f, 200.f, 1},
        {bandit.get(), UnitSprite::SHADOW_SIMPLE, 400.f, 240.f, -1},
        {chief.get(), UnitSprite::SHADOW_BOSS, 600.f, 180.f, -1},
    };
    for (const auto& p : placements) {
        p.sprite->initShadow(p.shadow, 1.f);
        stage->layer->addChild(p.sprite->getShadowNode());
        p.sprite->setFacing(p.facing);
        // Depth is halved on the screen, so the feet stand at 100, 120 and 90. The full z goes
        // into the drawing order, and the shadow update halves it itself.
        p.sprite->setPos(p.x, p.z * 0.5f);
        p.sprite->setDepth(p.z);
        p.sprite->updateShadow(p.x, 0.f, p.z);
    }
    player->playSkillAnimation(skill);
    bandit->playStateAnimation("attack2", 1);
    chief->playStateAnimation("slam", 1);
    // 20 frames are a third of a second, past the hero's strike at 0.14 s. The rings are turned
    // apart from the stage, so both are moved on by the same frame.
    for (int i = 0; i < 20; ++i) {
        Shadow::updateShadow2Tex(SpriteStage::FRAME);
        stage->step(1, &recorder);
    }
    auto* target = engine::RenderTexture::create(800, 480);
    ASSERT_TRUE(target);
    target->beginWithClear(0.f, 0.f, 0.f, 1.f);
    // Draws the whole scene and not just the layer, because the floor is a child of the scene.
    target->renderNode(stage->scene);
    target->end();
    const auto picture = target->readPixels();
    // The pixel lookups below do not check their range, so the size is made certain first.
    ASSERT_EQ(picture.size(), 800u * 480u * 4u);
    const std::string path = "/tmp/zol_sprites_mid_attack.png";
    EXPECT_TRUE(engine::Image::savePNG(path, 800, 480, picture.data()));
    // Each unit covers its place above the floor colour.
    for (const auto& p : placements) {
        int figure = 0;
        const int feet = static_cast<int>(p.z * 0.5f);
        // Looks at 60 x 90 pixels starting 10 above the feet, 5400 in all. More than 600 of them
        // must differ from the floor.
        for (int y = feet + 10; y < feet + 100; ++y)
            for (int x = static_cast<int>(p.x) - 30; x < static_cast<int>(p.x) + 30; ++x) {
                const uint8_t* px = at(picture, x, y);
                figure += (px[0] != 70 || px[1] != 80 || px[2] != 90) ? 1 : 0;
            }
        EXPECT_GT(figure, 600) << p.x;
    }
    // Below the feet: the hero's ring shows its gold, the boss ring is tinted all red.
    auto count = [&](int cx, int cy, auto&& is) {
        int n = 0;
        // The band is 121 wide and runs from 14 to 4 pixels below the feet, where the ring shows
        // below the figure.
        for (int y = cy - 14; y <= cy - 4; ++y)
            for (int x = cx - 60; x <= cx + 60; ++x) n += is(at(picture, x, y)) ? 1 : 0;
        return n;
    };
    auto gold = [](const uint8_t* px) { return px[0] > 180 && px[1] > 130 && px[2] < 120; };
    auto red = [](const uint8_t* px) { return px[0] > px[1] + 60 && px[0] > px[2] + 60; };
    EXPECT_GT(count(220, 100, gold), 10);
    // The red tint leaves no green, so a ring pixel cannot pass the gold test, which needs green
    // above 130. The floor's green of 80 fails it too.
    EXPECT_EQ(count(600, 90, gold), 0);
    EXPECT_GT(count(600, 90, red), 50);
}

}  // namespace
}  // namespace zol
