// The welcome screen on the built assets: its timings, the device keys, the start button's way on,
// and what it gives back when it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "app/AssetSearchPaths.h"
#include "app/Audio.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/battle/BattleScene.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/WelcomeLayer.h"
#include "ui/menu/WelcomeScene.h"
#include "ui/widgets/Button.h"

namespace {

namespace fs = std::filesystem;
using zol::WelcomeLayer;
using zol::WelcomeScene;

// advance() counts in frames of this length, so every wait in these tests lands on a multiple of
// 0.05 s, and checks made near a change leave a frame or two of slack.
constexpr float STEP = 0.05f;
// When the title starts with the logo shown first.
constexpr float TITLE_AT = WelcomeLayer::LOGO_SECONDS + WelcomeLayer::LOGO_FADE_SECONDS;
// Counted from the first frame of a scene that shows the logo. Without the logo file only
// START_DELAY_SECONDS applies.
constexpr float START_AT = TITLE_AT + WelcomeLayer::START_DELAY_SECONDS;

// Counts the host's quit dialogs.
class RecordingHost : public engine::HostBridge::Host {
public:
    // The bridge takes the host over as a unique_ptr, so the test reads the calls through its own
    // vector and needs no pointer to the host.
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
    // Only the method name is kept, as that is what the key test compares with QUIT_METHOD. The
    // argument is dropped.
    bool callStaticVoidMethod(const std::string& name, const std::string&) override {
        calls_.push_back(name);
        return true;
    }

private:
    std::vector<std::string>& calls_;
};

// Runs the real scene in a headless 800 x 480 frame. The director, the game context, the caches
// and the audio are process-wide, so whatever a test leaves in them has to be undone in TearDown()
// or it reaches the next test.
class WelcomeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = test_support::builtAssetDir("welcome/welcome.zol");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        // The size must match setFrameSize() in useAssets() and the picture in renderScene(),
        // because litPixels() indexes with 800 and 479 directly.
        gl = std::make_unique<test_support::HeadlessGL>(800, 480);
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        useAssets(assets);
        zol::GameContext::init(tables);
    }
    void TearDown() override {
        // GoogleTest runs TearDown() even after SetUp() skipped. Then gl is null (no assets) or
        // has no context, and nothing below was set up.
        if (!gl || !gl->context) return;
        // A RecordingHost refers to a vector local to the test body, which is already gone here,
        // so the host is dropped before anything else can call it.
        engine::HostBridge::instance().setHost(nullptr);
        director()->reset();
        zol::GameContext::releaseWelecomeScene();
        zol::GameContext::menuScene_ = nullptr;  // a start that led to the menu made one
        // Objects waiting in the pool lose their last reference now, while the GL context still
        // exists. gl itself goes only with the fixture, after TearDown().
        engine::AutoreleasePool::instance().clear();
        zol::Audio::stopBackgroundMusic(true);
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        // The skeleton sits in the process-wide manager. Left there, it would make
        // skeletonCached() true in a later test that never loaded it.
        zol::ResourceManager::instance().releaseSkelData(WelcomeLayer::TITLE_SKELETON);
    }
    void useAssets(const std::string& dir) {
        // Assigning the new root directly would construct it while the old one is still alive and
        // destroy the old one afterwards. The reset puts the old destructor first, which matters
        // when a test calls this again after SetUp().
        root.reset();
        root = std::make_unique<test_support::ScopedAssetRoot>(dir, zol::assetSearchPaths());
        director()->setFrameSize(800, 480);
        zol::DesignResolution::apply();
        ASSERT_GT(zol::PackageLoader::instance().genUIPackage("start"), 0);
    }
    // The welcome scene of the game context, on stage after one frame.
    WelcomeScene* runWelcome() {
        WelcomeScene* scene = zol::GameContext::getWelcomeScene();
        director()->runWithScene(scene);
        // A frame of zero length brings the scene on stage without using up any of its time, so
        // the next advance() counts from the start of the logo.
        director()->mainLoop(0.f);
        return scene;
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void advance(float seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame, so a quotient that comes out
        // slightly below a whole number loses none: 0.5 s gives 10.5 and so 10 frames.
        const int frames = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < frames; ++i) director()->mainLoop(STEP);
    }
    static bool skeletonCached() {
        // Asks the process-wide manager, not the fixture's own tables, which hold no skeletons.
        return zol::ResourceManager::instance().isSkelDataLoaded(WelcomeLayer::TITLE_SKELETON);
    }
    // The running scene drawn into an 800 x 480 picture on black, RGBA rows top first.
    static std::vector<uint8_t> renderScene() {
        auto* target = engine::RenderTexture::create(800, 480);
        // An empty picture means that no target could be made. litPixels() would read past its
        // end, so callers check for it first.
        if (!target) return {};
        target->beginWithClear(0.f, 0.f, 0.f, 1.f);
        target->renderNode(director()->getRunningScene());
        target->end();
        return target->readPixels();
    }
    // Pixels of the design rectangle (y up) that are not the black background.
    static int litPixels(const std::vector<uint8_t>& picture, const engine::Rect& area) {
        // The rectangle must lie inside 800 x 480, since nothing is clipped here. Its right and
        // upper edges are left out, so 120 x 120 points are exactly 14400 pixels.
        int lit = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y)
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
                // Design y runs up while the rows run down, so y = 0 is row 479. The point (250,
                // 140) is in row 339 and starts at byte (339 * 800 + 250) * 4 = 1085800.
                const uint8_t* p =
                    &picture[(static_cast<size_t>(479 - y) * 800 + static_cast<size_t>(x)) * 4];
                // One channel above 8 is enough, so almost black pixels count as background. Alpha
                // is not looked at.
                if (p[0] > 8 || p[1] > 8 || p[2] > 8) ++lit;
            }
        return lit;
    }

    std::string assets;
    // Declared before root and tables, so it is destroyed after both of them.
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    zol::ResourceManager tables;  // the hero's tables; the skeletons live in the process-wide one
};

TEST_F(WelcomeSceneTest, TheLogoShowsTwoSecondsThenFadesAndTheTitleFollows) {
    WelcomeScene* scene = runWelcome();
    ASSERT_NE(scene, nullptr);
    WelcomeLayer* layer = scene->getLayer();
    ASSERT_EQ(scene->getChildByTag(WelcomeScene::LAYER_TAG), layer);
    engine::Node* logo = layer->getChildByName(WelcomeLayer::NAME_LOGO);
    ASSERT_NE(logo, nullptr) << "the built assets have the logo";
    EXPECT_FALSE(layer->isTitleShown());

    // Stops two frames before the logo's time is up, when the fade must not have begun.
    advance(WelcomeLayer::LOGO_SECONDS - 0.1f);
    EXPECT_EQ(logo->getOpacity(), 255);
    EXPECT_FALSE(layer->isTitleShown());
    // The first 0.1 s makes up what the last wait left out, and the rest leads to the middle of
    // the fade. The tolerance of 20 in 255 is about 8 % of the fade, room for a frame of delay.
    advance(0.1f + WelcomeLayer::LOGO_FADE_SECONDS / 2);
    EXPECT_NEAR(logo->getOpacity(), 128, 20) << "half way through the fade";
    EXPECT_EQ(layer->getChildByName(WelcomeLayer::NAME_TITLE), nullptr);

    // The two extra frames let the end of the fade and the steps that follow it run, whichever
    // frame they fall in.
    advance(WelcomeLayer::LOGO_FADE_SECONDS / 2 + 2 * STEP);
    EXPECT_TRUE(layer->isTitleShown());
    EXPECT_NE(layer->getChildByName(WelcomeLayer::NAME_TITLE), nullptr);
    EXPECT_EQ(layer->getChildByName(WelcomeLayer::NAME_LOGO), nullptr) << "the logo is gone";
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(WelcomeLayer::LOGO_FILE), nullptr)
        << "and its texture with it";
    EXPECT_TRUE(zol::Audio::isBackgroundMusicPlaying());
}

TEST_F(WelcomeSceneTest, TheStartGroupAppearsAfterTheTitleAndFadesInOverTwoSeconds) {
    WelcomeLayer* layer = runWelcome()->getLayer();
    advance(START_AT - 0.1f);
    ASSERT_TRUE(layer->isTitleShown());
    EXPECT_EQ(layer->getChildByName(WelcomeLayer::NAME_START), nullptr) << "not yet added";

    // Four frames from 0.1 s before the start time, so the group is about 0.1 s old. With a fade
    // of two seconds that is an opacity of about 255 * 0.05 = 13, well under 40.
    advance(0.1f + 2 * STEP);
    engine::Node* start = layer->getChildByName(WelcomeLayer::NAME_START);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getLocalZOrder(), 1);
    EXPECT_LT(start->getOpacity(), 40) << "just begun to fade in";
    EXPECT_EQ(start->getPosition(), engine::Vec2(700.f, 100.f));

    advance(WelcomeLayer::START_FADE_SECONDS / 2);
    // The group was already about 0.1 s into its fade before this half was added, so the value may
    // be near 141. The tolerance of 25 covers that.
    EXPECT_NEAR(start->getOpacity(), 128, 25);
    advance(WelcomeLayer::START_FADE_SECONDS / 2 + 0.2f);
    EXPECT_EQ(start->getOpacity(), 255);
    EXPECT_EQ(layer->getStartButton()->getDisplayedOpacity(), 255)
        << "the group's opacity reaches the button";

    // The back turns a full circle every two seconds, for ever.
    ASSERT_EQ(start->getChildrenCount(), 2u);
    // The children are in drawing order, so the turning back is the first of the two, under the
    // button.
    engine::Node* back = start->getChildren().front().get();
    const float before = back->getRotation();
    advance(WelcomeLayer::START_TURN_SECONDS / 4);
    // Adding 360 before fmod keeps the difference positive if the angle wraps: from 350 to 80
    // gives -270 + 360 = 90. An angle that runs on to 440 gives 450, also 90 after fmod. A turn
    // the other way would give 270 and fail.
    EXPECT_NEAR(std::fmod(back->getRotation() - before + 360.f, 360.f), 90.f, 5.f);
}

TEST_F(WelcomeSceneTest, TheStartButtonWorksWhileItIsStillFadingIn) {
    WelcomeLayer* layer = runWelcome()->getLayer();
    advance(START_AT + 0.2f);
    engine::Node* start = layer->getChildByName(WelcomeLayer::NAME_START);
    ASSERT_NE(start, nullptr);
    ASSERT_LT(start->getOpacity(), 255);
    // The group is a direct child of the layer, so the two positions add up to its place on stage
    // as long as the layer is only shifted, not scaled or turned.
    const engine::Vec2 at = layer->getPosition() + start->getPosition();
    auto* touches = director()->getEventDispatcher();
    touches->handleTouchBegan(1, at);
    // The press shows at touch began, but the start is counted only at touch ended, so both halves
    // are needed for a tap.
    EXPECT_TRUE(layer->getStartButton()->isPressed());
    touches->handleTouchEnded(1, at);
    EXPECT_EQ(layer->getStartCount(), 1);

    // A tap beside it is not the button's.
    touches->handleTouchBegan(2, at + engine::Vec2(-200.f, 0.f));
    touches->handleTouchEnded(2, at + engine::Vec2(-200.f, 0.f));
    EXPECT_EQ(layer->getStartCount(), 1);
}

TEST_F(WelcomeSceneTest, TheTitleAndTheStartButtonAreDrawn) {
    runWelcome();
    // Four frames before the start group is due, so this picture holds the title alone and serves
    // as the baseline for the button's area.
    advance(START_AT - 0.2f);
    const std::vector<uint8_t> titleOnly = renderScene();
    ASSERT_FALSE(titleOnly.empty());
    const engine::Rect middle(250.f, 140.f, 300.f, 200.f);
    // Centred on (700, 100), the position of the start group.
    const engine::Rect button(640.f, 40.f, 120.f, 120.f);
    EXPECT_GT(litPixels(titleOnly, middle), 3000) << "the title is on the screen";
    // The title picture may already light part of this area, so the later check is on the
    // increase: 4000 more pixels is over a quarter of the 14400.
    const int buttonBefore = litPixels(titleOnly, button);

    advance(0.2f + WelcomeLayer::START_FADE_SECONDS + 0.2f);
    const std::vector<uint8_t> withStart = renderScene();
    EXPECT_GT(litPixels(withStart, button), buttonBefore + 4000) << "the start button has faded in";
}

TEST_F(WelcomeSceneTest, WithoutTheLogoTheTitleAndTheMusicStartInTheFirstFrame) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const fs::path welcome = dir.path() / "welcome";
    fs::create_directories(welcome);
    // Just these two packages are linked into the new welcome folder. The logo is left out, which
    // is the case under test.
    for (const char* file : {"welcome.zol", "start.zol"})
        fs::create_symlink(fs::path(assets) / "welcome" / file, welcome / file);
    fs::create_directory_symlink(fs::path(assets) / "sound", dir.path() / "sound");
    // Replaces the root that SetUp() installed, and must come before runWelcome() so that the
    // scene is built from the reduced folder.
    useAssets(dir.path().string());

    WelcomeLayer* layer = runWelcome()->getLayer();
    // runWelcome() has run only a frame of zero length, so the title cannot have waited for any
    // timer.
    EXPECT_TRUE(layer->isTitleShown());
    EXPECT_EQ(layer->getChildByName(WelcomeLayer::NAME_LOGO), nullptr);
    EXPECT_NE(layer->getChildByName(WelcomeLayer::NAME_TITLE), nullptr);
    EXPECT_TRUE(zol::Audio::isBackgroundMusicPlaying());
    // With no logo the delay counts from the first frame, so LOGO_SECONDS and LOGO_FADE_SECONDS
    // play no part in this wait.
    advance(WelcomeLayer::START_DELAY_SECONDS + 2 * STEP);
    EXPECT_NE(layer->getChildByName(WelcomeLayer::NAME_START), nullptr);
}

TEST_F(WelcomeSceneTest, TheThreeDeviceKeysAskTheHostToQuitAtAnyMomentAndOtherKeysDoNot) {
    std::vector<std::string> calls;
    engine::HostBridge::instance().setHost(std::make_unique<RecordingHost>(calls));
    runWelcome();
    advance(0.5f);  // the logo is still up
    auto* keys = director()->getEventDispatcher();
    struct Case {
        engine::KeyCode key;
        bool asks;
    } cases[] = {
        {engine::KeyCode::KEY_BACK, true},        {engine::KeyCode::KEY_BACKSPACE, true},
        {engine::KeyCode::KEY_MENU, true},        {engine::KeyCode::KEY_SPACE, false},
        {engine::KeyCode::KEY_ENTER, false},      {engine::KeyCode::KEY_RETURN, false},
        {engine::KeyCode::KEY_LEFT_ARROW, false}, {engine::KeyCode::KEY_DELETE, false},
    };
    for (const Case& c : cases) {
        // Cleared for each key, so that a call caused by one key cannot satisfy or spoil the check
        // of the next.
        calls.clear();
        keys->handleKey(c.key, true);
        EXPECT_TRUE(calls.empty()) << "pressing is not enough: " << static_cast<int>(c.key);
        keys->handleKey(c.key, false);
        const std::vector<std::string> expected =
            c.asks ? std::vector<std::string>{zol::PlatformInterface::QUIT_METHOD}
                   : std::vector<std::string>{};
        // Comparing the whole list also catches a second dialog for one key and a call to another
        // host method.
        EXPECT_EQ(calls, expected) << static_cast<int>(c.key);
    }

    advance(START_AT + 1.f);  // and on the title too
    calls.clear();
    // Only the release is sent: the quit request hangs on it alone and needs no press before it.
    keys->handleKey(engine::KeyCode::KEY_BACK, false);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WelcomeSceneTest, TheTitleSkeletonIsGivenBackWhenTheSceneGoesAndLoadedAgainForANewOne) {
    runWelcome();
    advance(TITLE_AT + 0.2f);
    ASSERT_TRUE(skeletonCached());

    director()->replaceScene(engine::Scene::create());
    // The director and the game context each hold the scene. Both must let go, and the frame and
    // the emptied pool below must follow, before the skeleton can be expected to be gone.
    zol::GameContext::releaseWelecomeScene();
    director()->mainLoop(STEP);
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(zol::GameContext::welcomeScene_, nullptr);
    EXPECT_FALSE(skeletonCached());

    zol::GameContext::switchToWelcomeScene();
    director()->mainLoop(STEP);
    WelcomeScene* again = zol::GameContext::welcomeScene_.get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(director()->getRunningScene(), again);
    // The new scene begins with its logo again, so the whole wait to the title is repeated.
    advance(TITLE_AT + 0.2f);
    EXPECT_TRUE(again->getLayer()->isTitleShown());
    EXPECT_TRUE(skeletonCached());
}

TEST_F(WelcomeSceneTest, ASceneThatIsReplacedIsLetGoEvenIfNobodyReleasedIt) {
    // This reference keeps the scene alive through the replacement. An empty welcomeScene_ below
    // therefore means that the context let go of it, not that the object died.
    engine::RefPtr<WelcomeScene> watched(runWelcome());
    director()->replaceScene(engine::Scene::create());
    director()->mainLoop(STEP);
    EXPECT_EQ(zol::GameContext::welcomeScene_, nullptr) << "a cleaned-up welcome scene cannot show again";
    watched = nullptr;
    engine::AutoreleasePool::instance().clear();
    EXPECT_FALSE(skeletonCached());
}

// startTargetFor() is static and needs no scene, so this is a plain TEST that also runs without
// assets or GL. The border lies between 0 and 1, and a negative progress counts as a first run.
TEST(WelcomeStartTarget, AFirstRunGoesIntoLevelOneAndEveryoneElseToTheMenu) {
    struct Case {
        int levelProgress;
        WelcomeLayer::StartTarget target;
    } cases[] = {
        {-1, WelcomeLayer::START_FIRST_LEVEL}, {0, WelcomeLayer::START_FIRST_LEVEL},
        {1, WelcomeLayer::START_MENU},         {2, WelcomeLayer::START_MENU},
        {25, WelcomeLayer::START_MENU},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WelcomeLayer::startTargetFor(c.levelProgress), c.target) << c.levelProgress;
}

TEST_F(WelcomeSceneTest, TheStartButtonFollowsTheHerosProgress) {
    WelcomeLayer* layer = runWelcome()->getLayer();
    ASSERT_EQ(zol::GameContext::heroInfo->getLevelProgress(), 0);
    // Called directly, without a touch. The second call on the same layer gives another answer, so
    // the progress is read at each start and not kept from when the scene was built.
    EXPECT_EQ(layer->startLoadingGame(), WelcomeLayer::START_FIRST_LEVEL);
    zol::GameContext::heroInfo->setLevelProgress(1);
    EXPECT_EQ(layer->startLoadingGame(), WelcomeLayer::START_MENU);
    EXPECT_EQ(layer->getLastStart(), WelcomeLayer::START_MENU);
}

TEST_F(WelcomeSceneTest, EachTapOnStartLogsWhereItLeadsAndAFirstRunEntersLevelOne) {
    // Level 1 is fought on the game's own tables: its record and its map.
    ASSERT_TRUE(zol::PackageLoader::instance().loadTables(zol::ResourceManager::instance()));
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is kept and put back before the
    // test ends. Other tags are dropped, which keeps the battle's own messages out of the
    // comparison.
    const engine::LogSink previous = engine::setLogSink([&lines](std::string_view tag, std::string_view message) {
        if (tag == "welcome") lines.push_back(std::string(message));
    });
    auto* touches = director()->getEventDispatcher();
    auto tap = [&](int id, engine::Vec2 where) {
        touches->handleTouchBegan(id, where);
        touches->handleTouchEnded(id, where);
    };
    // Where the start button of a welcome scene on stage is, once it shows.
    auto startButton = [&] {
        WelcomeLayer* layer = runWelcome()->getLayer();
        advance(START_AT + 0.2f);
        engine::Node* start = layer->getChildByName(WelcomeLayer::NAME_START);
        // EXPECT, because the fatal ASSERT macros return without a value and cannot be used in a
        // lambda that returns a point. If the group is absent, the fallback is the origin.
        EXPECT_NE(start, nullptr);
        return start ? layer->getPosition() + start->getPosition() : engine::Vec2();
    };
    const engine::Vec2 at = startButton();
    tap(1, at + engine::Vec2(-200.f, 0.f));  // beside the button: no decision
    EXPECT_TRUE(lines.empty());
    tap(2, at);
    // The scene change asked for by the tap is carried out by the director's next frame.
    director()->mainLoop(STEP);
    EXPECT_NE(zol::GameContext::battleScene, nullptr);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(zol::GameContext::battleScene));
    tap(3, at);  // the battle is on: no start button there any more

    zol::GameContext::heroInfo->setLevelProgress(1);
    // startButton() puts a welcome scene on stage again in place of the battle, now with a
    // progress of 1.
    tap(4, startButton());
    engine::setLogSink(previous);
    const std::vector<std::string> expected = {"start: level 1", "start: menu"};
    // Four taps, two lines: the tap beside the button and the one during the battle decide
    // nothing.
    EXPECT_EQ(lines, expected);
}

TEST_F(WelcomeSceneTest, AfterTheFirstLevelTheStartButtonOpensTheMenuAndTheWelcomeSceneGoes) {
    WelcomeLayer* layer = runWelcome()->getLayer();
    advance(START_AT + 0.2f);
    engine::Node* start = layer->getChildByName(WelcomeLayer::NAME_START);
    ASSERT_NE(start, nullptr);
    // Any progress from 1 up leads to the menu; 3 stands for a game already under way.
    zol::GameContext::heroInfo->setLevelProgress(3);
    const engine::Vec2 at = layer->getPosition() + start->getPosition();
    director()->getEventDispatcher()->handleTouchBegan(1, at);
    director()->getEventDispatcher()->handleTouchEnded(1, at);
    director()->mainLoop(STEP);
    ASSERT_NE(zol::GameContext::menuScene_, nullptr);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(zol::GameContext::menuScene_.get()));
    EXPECT_EQ(zol::GameContext::welcomeScene_, nullptr) << "the menu let go of it on entering";
}

}  // namespace
