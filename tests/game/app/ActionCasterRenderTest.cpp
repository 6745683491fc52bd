// The effect caster on a headless GL context with the built assets: the order and pace of tips,
// damage numbers by kind, frame animations that remove themselves, guide hands and the delay list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

using zol::ActionCaster;

// Keeps the order of the child list, so back() is the last match in it. The pointers are borrowed:
// don't use them after the node is removed.
template <typename T>
std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> out;
    for (const auto& child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child.get())) out.push_back(typed);
    }
    return out;
}

class ActionCasterRenderTest : public ::testing::Test {
protected:
    // The caster is a singleton and may still hold tips or animations from an earlier test, hence
    // the clearing once the scene is up. A skip leaves this method early, with gl null or without
    // a context.
    void SetUp() override {
        const std::string assets = test_support::builtAssetDir("ui/Number/damage.png");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        gl = std::make_unique<test_support::HeadlessGL>(800, 480);
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, zol::assetSearchPaths());
        director()->runWithScene(engine::Scene::create());
        director()->mainLoop(0.f);
        scene = director()->getRunningScene();
        caster().init();
        caster().clearPrompt();
        caster().clearFrameAnimation();
    }
    // Runs after a skipped SetUp too, so it first checks that a context exists. The caster lets go
    // of its nodes before the director is reset.
    void TearDown() override {
        if (!gl || !gl->context) return;
        caster().clearPrompt();
        caster().clearFrameAnimation();
        caster().performDelay();
        director()->reset();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        caster().init();  // drops the textures of this context
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static ActionCaster& caster() { return ActionCaster::instance(); }
    // Runs the scene's actions for `seconds` in small frames.
    void advance(float seconds) {
        // Time moves in whole frames of 0.05 s and can overshoot by about one, so the expectations
        // keep some distance from the exact moment.
        for (float t = 0.f; t < seconds; t += 0.05f) director()->mainLoop(0.05f);
    }

    // Members are destroyed in reverse order after TearDown, so the context outlives the asset
    // root and is still there when the caster drops its textures.
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    // Borrowed from the director; not to be used after its reset.
    engine::Node* scene = nullptr;
};

TEST_F(ActionCasterRenderTest, TipsAppearOneAtATimeInQueueOrderAndWaitWhileHeld) {
    for (const char* tip : {"first", "second", "third"}) caster().castPromptTips(tip);
    std::vector<std::pair<int, std::string>> shown;  // (call, text)
    for (int call = 1; call <= 16; ++call) {
        // No mainLoop() pass runs in this test, so the labels' own actions stand still and a
        // growing label count means a new tip.
        caster().updatePromptTips(0.25f);
        const auto labels = childrenOf<engine::Label>(scene);
        if (labels.size() > shown.size()) shown.emplace_back(call, labels.back()->getString());
    }
    // The timer must pass 0.8 s (four frames of 0.25 s) before each tip.
    const std::vector<std::pair<int, std::string>> expected = {{5, "first"}, {10, "second"}, {15, "third"}};
    // Calls 1 to 4 bring the timer to 1.0 s and call 5 shows the tip and restarts it from zero,
    // giving steps of five. Call 16 leaves 0.25 s on it.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(childrenOf<engine::Label>(scene).back()->getLocalZOrder(), ActionCaster::PROMPT_Z);

    caster().holdTips();
    caster().castPromptTips("held");
    // Twenty calls add up to 5 s, far past the 0.8 s limit, yet the tip must stay queued.
    for (int call = 0; call < 20; ++call) caster().updatePromptTips(0.25f);
    EXPECT_EQ(caster().pendingTipCount(), 1u);
    caster().releaseTips();
    // The timer stood at 0.25 s when the hold began and goes on from there.
    for (int call = 0; call < 3; ++call) caster().updatePromptTips(0.25f);
    EXPECT_EQ(caster().pendingTipCount(), 1u);
    // The three calls before brought the timer from 0.25 to 1.0 s, so this one shows the tip.
    caster().updatePromptTips(0.25f);
    EXPECT_EQ(caster().pendingTipCount(), 0u);
    EXPECT_EQ(childrenOf<engine::Label>(scene).back()->getString(), "held");

    caster().clearPrompt();
    EXPECT_TRUE(childrenOf<engine::Label>(scene).empty());
}

TEST_F(ActionCasterRenderTest, DamageNumbersTakeTheLookOfTheirKindAndGoAfterTheirFade) {
    struct Case {
        bool critical, heroIsVictim;
        engine::Color3B color;
        float scale;
    };
    // A hit on the hero has the same colour whether critical or not; on others the colour differs
    // too. All four scales are different, so mixed-up flags show.
    const Case cases[] = {{false, true, {219, 46, 31}, 0.3f},
                          {true, true, {219, 46, 31}, 0.5f},
                          {true, false, {244, 148, 42}, 0.7f},
                          {false, false, {225, 209, 121}, 0.4f}};
    for (const Case& c : cases) {
        caster().castDamage(1234, scene, c.critical, c.heroIsVictim, engine::Vec2(300, 200), 100);
        auto* label = childrenOf<engine::LabelAtlas>(scene).back();
        EXPECT_EQ(label->getString(), "1234");
        EXPECT_EQ(label->getColor(), c.color);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
    }
    EXPECT_EQ(childrenOf<engine::LabelAtlas>(scene).size(), 4u);
    // Brackets the lifetime: all four numbers are still there after about 1.0 s and gone after
    // about 1.4 s.
    advance(1.0f);
    EXPECT_EQ(childrenOf<engine::LabelAtlas>(scene).size(), 4u);
    advance(0.4f);
    EXPECT_TRUE(childrenOf<engine::LabelAtlas>(scene).empty());
}

TEST_F(ActionCasterRenderTest, FrameAnimationsPlayOnceAndRemoveTheirSprite) {
    // Six frames of 0.1 s last 0.6 s: the sprite is there at about 0.5 s and gone at about 0.7 s.
    caster().castFrameAnimation("slash", scene, 6, 0.1f, engine::Vec2(100, 100), 5, false);
    ASSERT_EQ(childrenOf<engine::Sprite>(scene).size(), 1u);
    advance(0.5f);
    EXPECT_EQ(childrenOf<engine::Sprite>(scene).size(), 1u);
    advance(0.2f);
    EXPECT_TRUE(childrenOf<engine::Sprite>(scene).empty());

    // The last argument is true here, which makes the animation one that clearFrameAnimation()
    // removes without any time passing.
    caster().castFrameAnimation("slash", scene, 6, 0.1f, engine::Vec2(100, 100), 5, true);
    caster().clearFrameAnimation();  // tracked ones go at once
    EXPECT_TRUE(childrenOf<engine::Sprite>(scene).empty());
    // Seven frames need numbers 0 to 6. With one missing, no sprite is added at all, not a shorter
    // animation.
    caster().castFrameAnimation("slash", scene, 7, 0.1f, engine::Vec2(100, 100), 5, false);  // no slash6.png
    EXPECT_TRUE(childrenOf<engine::Sprite>(scene).empty());
}

TEST_F(ActionCasterRenderTest, AFreedGuideHandLeavesTheSceneAtOnceAndTheMapAtTheFramesEnd) {
    ASSERT_GT(zol::PackageLoader::instance().genUIPackage("uiMenu"), 0);
    caster().freeGuideHand(42);  // no hand: nothing
    caster().castGuideHand(7, 1, engine::Vec2(400, 240));
    ASSERT_TRUE(caster().hasGuideHand(7));
    ASSERT_EQ(childrenOf<engine::Sprite>(scene).size(), 1u);
    // The hand is placed 10 right of and 30 above the point asked for.
    EXPECT_EQ(childrenOf<engine::Sprite>(scene)[0]->getPosition(), engine::Vec2(410, 270));

    // Freeing takes the sprite out at once but leaves the key, so hasGuideHand() stays true until
    // clearGuideHands() drops the entry.
    caster().freeGuideHand(7);
    EXPECT_TRUE(childrenOf<engine::Sprite>(scene).empty());
    EXPECT_TRUE(caster().hasGuideHand(7));
    caster().clearGuideHands();
    EXPECT_FALSE(caster().hasGuideHand(7));
}

TEST_F(ActionCasterRenderTest, ADelayedNodeLivesUntilTheNextPerformDelay) {
    bool destroyed = false;
    // Reports its destruction through a flag outside the node, since the node itself can't be read
    // once it is gone.
    struct Watched : engine::Node {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* node = new Watched();
    node->flag = &destroyed;
    node->autorelease();
    scene->addChild(node);
    // From here the caster holds the node as well. After it leaves its parent and the pool is
    // drained, that hold is what keeps it alive.
    caster().pushDelayNode(node);
    node->removeFromParent();
    director()->mainLoop(0.f);  // drains the autorelease pool
    EXPECT_FALSE(destroyed);
    caster().performDelay();
    EXPECT_TRUE(destroyed);
}

}  // namespace
