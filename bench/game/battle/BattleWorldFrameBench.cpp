// One frame of the battle world on the built content: the real hero, 30 mobs, 10 projectiles and 5
// props, stepped and drawn (the scheduler's update, the visit, the batch and its GL calls; nothing
// waits for the rasteriser). First with the mobs' behaviour held (the world disabled, as the game
// holds it while a dialogue is up) and the hero standing; then with every mob running its
// behaviour and the hero pressing attack each frame; and the behaviour ticks alone, per mob.
// Skipped without built assets or a headless context.
#include <benchmark/benchmark.h>

#include "BattleWorld.h"
#include "battle/MobAI.h"

namespace {

using zol::bench::BattleWorld;

void report(benchmark::State& state, const BattleWorld& world, double draws) {
    state.counters["draws"] = benchmark::Counter(draws / static_cast<double>(state.iterations()));
    state.counters["lastDraws"] = static_cast<double>(world.drawCalls());
    state.counters["mobs"] = static_cast<double>(world.mobs.size());
    state.counters["projectiles"] = static_cast<double>(world.projectileCount());
    state.counters["props"] = static_cast<double>(world.scene->getReactors().size());
}

void BM_BattleWorldFrame(benchmark::State& state) {
    BattleWorld world;
    if (const std::string skip = world.open(); !skip.empty()) {
        state.SkipWithError(skip.c_str());
        return;
    }
    world.scene->setEnabled(false);
    double draws = 0.;
    for (auto _ : state) {
        world.frame();
        state.PauseTiming();
        draws += world.drawCalls();
        world.refill();
        state.ResumeTiming();
    }
    report(state, world, draws);
}
BENCHMARK(BM_BattleWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleWorldFrameFighting(benchmark::State& state) {
    BattleWorld world;
    if (const std::string skip = world.open(); !skip.empty()) {
        state.SkipWithError(skip.c_str());
        return;
    }
    double draws = 0.;
    for (auto _ : state) {
        world.pad.pressButton(zol::Joystick::KEY_BUTTON1);
        world.frame();
        state.PauseTiming();
        draws += world.drawCalls();
        world.refill();
        state.ResumeTiming();
    }
    report(state, world, draws);
    state.counters["combo"] = static_cast<double>(world.hero->getComboIndex());
}
BENCHMARK(BM_BattleWorldFrameFighting)->Unit(benchmark::kMicrosecond);

void BM_BattleWorldMobBehaviour(benchmark::State& state) {
    BattleWorld world;
    if (const std::string skip = world.open(); !skip.empty()) {
        state.SkipWithError(skip.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The world moves on between ticks, as in a battle.
        world.pad.pressButton(zol::Joystick::KEY_BUTTON1);
        world.frame();
        world.refill();
        state.ResumeTiming();
        for (zol::Mob* mob : world.mobs) mob->getAI()->update(BattleWorld::FRAME);
    }
    // Items are mob ticks: the time per item is the behaviour cost of one mob.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.mobs.size()));
}
// A fixed count: every iteration also steps a whole untimed frame.
BENCHMARK(BM_BattleWorldMobBehaviour)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
