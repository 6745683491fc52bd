// A battle of the hero and 30 mobs on the built skeletons, each mob running its own behaviour: one
// whole frame (the sprites' animations, the world's step, the scene visited and drawn on a headless
// context),
// and the behaviour ticks alone, per mob. The arena is the one the mob tests play in. Skipped
// without built assets or a headless context.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BuiltSkeletons.h"
#include "MobArena.h"
#include "battle/MobAI.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "engine/Director.h"
#include "engine/SceneRenderer.h"

namespace {

using zol::test::MobArena;

// A mix of every behaviour the mob table uses.
const std::vector<int> kMobs = {10101, 10202, 10302, 10401, 10511, 10611, 10706, 10816, 10906, 11006,
                                11210, 11215, 11220, 11315, 11415};
constexpr int kMobCount = 30;

struct BattleBench {
    zol::test::BuiltSkeletons skeletons;
    std::unique_ptr<MobArena> arena;
    std::vector<zol::Mob*> mobs;
    std::string skip;
    engine::SceneRenderer* sceneRenderer = nullptr;  // owned by the director

    BattleBench() {
        skip = skeletons.open(zol::test::mobArenaSkeletons());
        if (!skip.empty()) return;
        if (zol::PackageLoader::instance().genUIPackage("uiBattle") <= 0) {
            skip = "no battle UI package";
            return;
        }
        zol::option::disableSound = 1;
        arena = std::make_unique<MobArena>();
        for (int i = 0; i < kMobCount; ++i) {
            const float x = 200.f + 75.f * static_cast<float>(i);
            const float z = 150.f + 40.f * static_cast<float>(i % 10);
            if (zol::Mob* mob = arena->spawn(kMobs[static_cast<size_t>(i) % kMobs.size()], x, z)) mobs.push_back(mob);
        }
        auto renderer = std::make_unique<engine::SceneRenderer>();
        sceneRenderer = renderer.get();
        engine::Director::getInstance()->setFrameRenderer(std::move(renderer));
        arena->step(60);  // everyone in and under way
    }
    ~BattleBench() {
        engine::Director::getInstance()->setFrameRenderer(nullptr);
        arena.reset();
        zol::option::setDefaults();
    }
};

void BM_MobBattleFrame(benchmark::State& state) {
    BattleBench bench;
    if (!bench.skip.empty()) {
        state.SkipWithError(bench.skip.c_str());
        return;
    }
    for (auto _ : state) bench.arena->step(1);
    state.counters["mobs"] = static_cast<double>(bench.mobs.size());
    state.counters["draws"] = static_cast<double>(bench.sceneRenderer->lastFrameStats().drawCalls);
}
BENCHMARK(BM_MobBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_MobBehaviourTick(benchmark::State& state) {
    BattleBench bench;
    if (!bench.skip.empty()) {
        state.SkipWithError(bench.skip.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bench.arena->step(1);  // the world moves on between ticks, as in a battle
        state.ResumeTiming();
        for (zol::Mob* mob : bench.mobs) mob->getAI()->update(MobArena::FRAME);
    }
    // Items are mob ticks: the time per item is the behaviour cost of one mob.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.mobs.size()));
}
BENCHMARK(BM_MobBehaviourTick)->Unit(benchmark::kMicrosecond);

}  // namespace
