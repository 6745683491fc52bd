/*
 * Launches the game once for the whole test program and gives each battle test a defined start and
 * end on it. A global environment sets up the GL context, asset root, director and application in
 * that order, and the fixture skips its test unless that launch succeeded. A test then enters a
 * battle, steps frames through the director and may read the pixels back, after which an empty
 * scene takes the battle's place. Hero, guide, controller and director are shared by the whole
 * process, so a change a test makes there reaches the next one unless it is undone.
 */
#include "BattleStage.h"

#include <memory>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "app/ActionCaster.h"
#include "app/AppDelegate.h"
#include "app/Audio.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlasCache.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "progress/DataCenter.h"
#include "progress/GuideManager.h"
#include "progress/HeroInfo.h"
#include "ui/battle/BattleScene.h"
#include "ui/menu/MenuScene.h"

namespace zol::test {

namespace {

constexpr int MAX_W = 1280;
constexpr int MAX_H = 720;

// One launch of the game for the whole program: its tables, skeletons and shader belong to one GL
// context, which goes last.
class LaunchedGame : public ::testing::Environment {
public:
    void SetUp() override {
        // Either early return leaves `ready` false, so tests skip instead of failing, and TearDown
        // finds no context and returns.
        const std::string assets = test_support::builtAssetDir("data/data.zol");
        if (assets.empty()) return;
        gl = std::make_unique<test_support::HeadlessGL>(MAX_W, MAX_H);
        if (!gl->context) return;
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, std::vector<std::string>{});
        engine::FileUtils::getInstance()->setWritablePath(saves.path().string());
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(800, 480);
        director->setFrameRenderer(std::make_unique<engine::SceneRenderer>());
        app = std::make_unique<AppDelegate>();
        ready = app->launch();
    }
    void TearDown() override {
        if (!gl || !gl->context) return;
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameRenderer(nullptr);
        GameContext::releaseWelecomeScene();
        GameContext::menuScene_ = nullptr;
        engine::AutoreleasePool::instance().clear();
        Audio::stopBackgroundMusic(true);
        ActionCaster::instance().clearFrameAnimation();
        ActionCaster::instance().performDelay();
        engine::FontAtlasCache::instance().releaseTextures();
        engine::FontAtlasCache::instance().clear();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        ActionCaster::instance().init();
        DataCenter::instance().close();
        app.reset();
        root.reset();
        gl.reset();
    }

    bool ready = false;
    TempDir saves;
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    std::unique_ptr<AppDelegate> app;
};

// googletest owns the environment and deletes it, so this pointer only gives the fixture access to
// it.
LaunchedGame* const game = static_cast<LaunchedGame*>(::testing::AddGlobalTestEnvironment(new LaunchedGame));

}  // namespace

void resetJoystick() {
    Joystick& joystick = Joystick::instance();
    joystick.left = joystick.right = joystick.up = joystick.down = false;
    joystick.events.clear();
}

void BattleStageTest::SetUp() {
    if (!game->ready) GTEST_SKIP() << "no built assets or no headless GL";
    resetJoystick();
    useFrame(800, 480);
}

void BattleStageTest::TearDown() {
    // googletest runs TearDown even after a skipped SetUp, so the check is needed here too.
    if (!game->ready) return;
    director()->replaceScene(engine::Scene::create());
    // The scene swap takes effect in the main loop; by then the battle must have cleared its
    // global pointer.
    frames(2);
    EXPECT_EQ(GameContext::battleScene, nullptr);
    if (savedHero) {
        GameContext::heroInfo = std::move(savedHero);
        // The assignment above destroyed the fresh hero, and a test may have handed that one to
        // the guide, so the guide gets the restored hero.
        GuideManager::instance().init(*GameContext::heroInfo, ResourceManager::instance());
    }
    engine::AutoreleasePool::instance().clear();
    resetJoystick();
}

void BattleStageTest::useFrame(int width, int height) {
    frameW = width;
    frameH = height;
    director()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    DesignResolution::apply();
}

BattleScene* BattleStageTest::enterBattle(int levelId, int levelProgress) {
    if (levelProgress <= 0) {
        // A player who has not won a level yet: a hero state fresh from the tables.
        savedHero = std::move(GameContext::heroInfo);
        GameContext::heroInfo = std::make_unique<HeroInfo>(ResourceManager::instance());
    } else {
        // This changes the launched hero itself and is not undone in TearDown, so each test names
        // the progress it needs.
        GameContext::heroInfo->setLevelProgress(levelProgress);
    }
    GameContext::switchToBattleScene(levelId);
    frames(1);
    BattleScene* scene = GameContext::battleScene;
    EXPECT_NE(scene, nullptr);
    if (scene) {
        EXPECT_EQ(static_cast<engine::Scene*>(scene), director()->getRunningScene());
    }
    return scene;
}

void BattleStageTest::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) director()->mainLoop(dt);
}

std::vector<uint8_t> BattleStageTest::readFrame() const {
    return engine::GLContext::readPixels(0, 0, frameW, frameH);
}

const uint8_t* BattleStageTest::pixelAt(const std::vector<uint8_t>& frame, int x, int y) const {
    // Rows are stored top first while y counts upwards, so y is flipped: at 800 x 480, pixel (10,
    // 0) lies in row 479, at byte (479 * 800 + 10) * 4 = 1532840. The picture must be non-empty
    // and taken at the current frame size, with x and y inside it, as nothing is checked here.
    return &frame[(static_cast<size_t>(frameH - 1 - y) * static_cast<size_t>(frameW) +
                   static_cast<size_t>(x)) *
                  4];
}

bool BattleStageTest::saveFrame(const std::string& path) const {
    const std::vector<uint8_t> frame = readFrame();
    return !frame.empty() && engine::Image::savePNG(path, frameW, frameH, frame.data());
}

}  // namespace zol::test
