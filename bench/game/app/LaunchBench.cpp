// The game's launch up to its first frame on the built assets, as a host drives it: the surface
// is ready, the game launches (tables, save store, effects, the first screen's skeletons and
// sheets, the first scene) and one frame runs. The GL context and the frame renderer are made
// outside the timed part; the engine's caches and the save store are emptied between runs, so
// each run loads everything again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/AppDelegate.h"
#include "data/ResourceManager.h"
#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "progress/DataCenter.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A fresh writable folder for the save store of one run.
struct SaveFolder {
    SaveFolder() {
        path = std::filesystem::temp_directory_path() / ("zol-launch-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~SaveFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void pointAtAssets(const SaveFolder& saves) {
    const char* env = std::getenv("ZOL_ASSET_DIR");
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(env && *env ? env : ZOL_BENCH_ASSET_DIR);
    files->setWritablePath(saves.path.string());
}

// What one run leaves behind, removed before the next so nothing is found already loaded.
void forgetRun() {
    zol::DataCenter::instance().close();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::instance().clear();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    std::filesystem::remove(engine::FileUtils::getInstance()->getWritablePath() + "/zol.db");
}

void runLaunches(benchmark::State& state, bool withContext) {
    SaveFolder saves;
    pointAtAssets(saves);
    std::unique_ptr<engine::GLContext> context;
    if (withContext) {
        context = engine::GLContext::createHeadless(kWidth, kHeight);
        if (!context) return state.SkipWithError("no headless GL here");
    }
    for (auto _ : state) {
        state.PauseTiming();
        forgetRun();
        if (context)
            engine::Director::getInstance()->setFrameRenderer(std::make_unique<engine::SceneRenderer>());
        auto tables = std::make_unique<zol::ResourceManager>();
        zol::AppDelegate app(*tables);
        engine::AppLifecycle lifecycle(app);
        state.ResumeTiming();
        if (!lifecycle.surfaceReady(kWidth, kHeight))
            return state.SkipWithError("the launch failed: no built assets?");
        lifecycle.frame(float(zol::AppDelegate::FRAME_INTERVAL));
        // The frame is finished before the clock stops: a frame nothing reads back is not drawn.
        if (context) benchmark::DoNotOptimize(engine::GLContext::readPixels(0, 0, 1, 1));
        state.PauseTiming();
        forgetRun();
        tables.reset();
        state.ResumeTiming();
    }
}

void BM_LaunchToFirstFrameWithoutGL(benchmark::State& state) {
    runLaunches(state, false);
}
void BM_LaunchToFirstFrameHeadlessGL(benchmark::State& state) {
    runLaunches(state, true);
}

BENCHMARK(BM_LaunchToFirstFrameWithoutGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchToFirstFrameHeadlessGL)->Unit(benchmark::kMillisecond);

}  // namespace
