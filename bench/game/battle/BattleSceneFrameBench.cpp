// A whole battle frame of the launched game at 800 x 480: level 1 played by the autoplayer through
// the battle scene (world, HUD, controls, overlays), frames through the director's main loop. The
// busiest moment of the level (most units in the world) is found once by playing it through; each
// benchmark then plays the same seeded level until the world holds that many units and times the
// frames from there. The first variant leaves the rasteriser to itself; the second waits for it every frame.
// Skipped without built assets or a headless context.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "app/AppDelegate.h"
#include "app/AutoPlaySession.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "engine/Scheduler.h"
#include "progress/GuideManager.h"
#include "progress/HeroInfo.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/Joystick.h"

namespace {

constexpr float FRAME = 1.f / 60.f;
constexpr uint32_t SEED = 1;
constexpr int LEVEL = 1;
constexpr int TIMED_FRAMES = 300;  // five seconds of battle from the busiest moment
constexpr int MAX_FRAMES = 60 * 600;

engine::Director* director() { return engine::Director::getInstance(); }

// The game launched once for the program on its own context and save folder.
struct LaunchedGame {
    TempDir saves;
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    std::unique_ptr<zol::AppDelegate> app;
    engine::SceneRenderer* sceneRenderer = nullptr;  // owned by the director
    std::unique_ptr<zol::HeroInfo> savedHero;
    std::string skip;
    int busiestFrame = -1;
    size_t busiestUnits = 0;

    LaunchedGame() {
        const std::string assets = test_support::builtAssetDir("data/data.zol");
        if (assets.empty()) {
            skip = "no built assets";
            return;
        }
        gl = std::make_unique<test_support::HeadlessGL>(800, 480);
        if (!gl->context) {
            skip = "no headless GL";
            return;
        }
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, std::vector<std::string>{});
        engine::FileUtils::getInstance()->setWritablePath(saves.path().string());
        director()->setFrameSize(800, 480);
        auto renderer = std::make_unique<engine::SceneRenderer>();
        sceneRenderer = renderer.get();
        director()->setFrameRenderer(std::move(renderer));
        app = std::make_unique<zol::AppDelegate>();
        if (!app->launch()) {
            skip = "the game did not launch";
            return;
        }
        zol::DesignResolution::apply();
        findBusiestFrame();
    }

    // A fresh player's level 1 on the seed, driven by an autoplay session of its own.
    engine::RefPtr<zol::AutoPlaySession> enterLevel() {
        // The launched hero is kept aside; the guides follow the hero in play.
        if (!savedHero) savedHero = std::move(zol::GameContext::heroInfo);
        zol::GameContext::heroInfo = std::make_unique<zol::HeroInfo>(zol::ResourceManager::instance());
        zol::GuideManager::instance().init(*zol::GameContext::heroInfo, zol::ResourceManager::instance());
        zol::LaunchOptions options;
        options.level = LEVEL;
        options.autoplay = true;
        options.seed = SEED;
        engine::RefPtr<zol::AutoPlaySession> session = zol::AutoPlaySession::create(options);
        if (session) session->start(*director()->getScheduler());
        zol::option::disableSound = 1;
        return session;
    }
    // Back to a blank scene, the session unhooked and the controller at rest.
    void leaveLevel(engine::RefPtr<zol::AutoPlaySession>& session) {
        if (session) director()->getScheduler()->unscheduleUpdate(session.get());
        session = nullptr;
        director()->replaceScene(engine::Scene::create());
        director()->mainLoop(FRAME);
        director()->mainLoop(FRAME);
        zol::Joystick& joystick = zol::Joystick::instance();
        joystick.left = joystick.right = joystick.up = joystick.down = false;
        joystick.events.clear();
        engine::AutoreleasePool::instance().clear();
    }
    static size_t units() {
        return zol::GameContext::gameScene ? zol::GameContext::gameScene->getUnits().size() : 0;
    }
    static bool battleOver() { return zol::GameContext::gameScene && zol::GameContext::gameScene->isBattleOver(); }
    void findBusiestFrame() {
        engine::RefPtr<zol::AutoPlaySession> session = enterLevel();
        if (!session) {
            skip = "level 1 did not start";
            return;
        }
        // Up to the level's end, before the session's report (a scripted session ends the game).
        for (int frame = 0; frame < MAX_FRAMES && !battleOver(); ++frame) {
            director()->mainLoop(FRAME);
            if (units() > busiestUnits) {
                busiestUnits = units();
                busiestFrame = frame;
            }
        }
        leaveLevel(session);
        if (busiestFrame < 0) skip = "no battle frame with units";
    }
};

// Left to the process's end: tearing the game down after main races the rasteriser's threads.
LaunchedGame& game() {
    static auto* launched = new LaunchedGame;
    return *launched;
}

void battleFrames(benchmark::State& state, bool raster, bool pausedWithBlur = false) {
    LaunchedGame& g = game();
    if (!g.skip.empty()) {
        state.SkipWithError(g.skip.c_str());
        return;
    }
    engine::RefPtr<zol::AutoPlaySession> session = g.enterLevel();
    // A second play of the level does not repeat the first frame for frame (the first leaves game
    // state behind), so the timing starts when the world first holds as many units as the
    // busiest moment of the scan did.
    int lead = 0;
    for (; lead < MAX_FRAMES && LaunchedGame::units() < g.busiestUnits && !LaunchedGame::battleOver(); ++lead)
        director()->mainLoop(FRAME);
    const size_t unitsAtStart = LaunchedGame::units();
    if (pausedWithBlur && zol::GameContext::battleScene) zol::GameContext::battleScene->battlePause(true);
    double draws = 0.;
    size_t unitsMax = 0;
    for (auto _ : state) {
        director()->mainLoop(FRAME);
        if (raster) glFinish();
        draws += g.sceneRenderer->lastFrameStats().drawCalls;
        unitsMax = std::max(unitsMax, LaunchedGame::units());
    }
    state.counters["draws"] = draws / static_cast<double>(state.iterations());
    state.counters["unitsAtStart"] = static_cast<double>(unitsAtStart);
    state.counters["unitsMax"] = static_cast<double>(unitsMax);
    state.counters["busiestUnits"] = static_cast<double>(g.busiestUnits);
    state.counters["busiestFrame"] = static_cast<double>(g.busiestFrame);
    state.counters["startFrame"] = static_cast<double>(lead);
    g.leaveLevel(session);
}

void BM_BattleSceneFrame(benchmark::State& state) { battleFrames(state, false); }
BENCHMARK(BM_BattleSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(TIMED_FRAMES);

void BM_BattleSceneFrameRaster(benchmark::State& state) { battleFrames(state, true); }
BENCHMARK(BM_BattleSceneFrameRaster)->Unit(benchmark::kMicrosecond)->Iterations(TIMED_FRAMES)->UseRealTime();

// The battle halted behind its blurred still, as under the pause, failure and time-out views.
void BM_BattleScenePausedFrameRaster(benchmark::State& state) { battleFrames(state, true, true); }
BENCHMARK(BM_BattleScenePausedFrameRaster)->Unit(benchmark::kMicrosecond)->Iterations(TIMED_FRAMES)->UseRealTime();

}  // namespace
