// One frame of the battle world on the built content: the real hero, 30 mobs, 10 projectiles and 5
// props, stepped and drawn (the scheduler's update, the visit, the batch and its GL calls; nothing
// waits for the rasteriser). First with the mobs' behaviour held (the world disabled, as the game
// holds it while a dialogue is up) and the hero standing; then with every mob running its
// behaviour and the hero pressing attack each frame; and the behaviour ticks alone, per mob.
// Skipped without built assets or a headless context.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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
    // Why each draw call of the last frame began.
    using B = engine::Renderer::BatchBreak;
    const engine::Renderer::Stats& last = world.sceneRenderer->lastFrameStats();
    const std::pair<const char*, B> reasons[] = {{"brk_texture", B::TEXTURE}, {"brk_program", B::PROGRAM},
                                                 {"brk_blend", B::BLEND},     {"brk_layout", B::LAYOUT},
                                                 {"brk_command", B::COMMAND}, {"brk_full", B::FULL}};
    for (const auto& [name, reason] : reasons) state.counters[name] = static_cast<double>(last.breaksFor(reason));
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

namespace {

// Where the fighting frame's time and draw calls go: the scheduler's update (the animations), the
// draw (visit, batch, GL calls) and the world's step timed apart, and the draw calls counted again
// with the mobs' sprites or the shadows hidden for one frame.
void BM_BattleWorldFramePhases(benchmark::State& state) {
    BattleWorld world;
    if (const std::string skip = world.open(); !skip.empty()) {
        state.SkipWithError(skip.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::getInstance();
    double updateUs = 0., drawUs = 0., worldUs = 0.;
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    for (auto _ : state) {
        world.pad.pressButton(zol::Joystick::KEY_BUTTON1);
        const auto t0 = Clock::now();
        director->getScheduler()->update(BattleWorld::FRAME);
        const auto t1 = Clock::now();
        director->getFrameRenderer()->drawScene(*director->getRunningScene(), director->getProjection());
        engine::AutoreleasePool::instance().clear();
        const auto t2 = Clock::now();
        world.scene->update(BattleWorld::FRAME);
        const auto t3 = Clock::now();
        updateUs += us(t1 - t0);
        drawUs += us(t2 - t1);
        worldUs += us(t3 - t2);
        state.PauseTiming();
        world.refill();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["update_us"] = updateUs / n;
    state.counters["draw_us"] = drawUs / n;
    state.counters["world_us"] = worldUs / n;
    // The draw calls of one frame as it is, then without the mobs, then without any shadow.
    const auto drawOnce = [&] {
        director->getFrameRenderer()->drawScene(*director->getRunningScene(), director->getProjection());
        return static_cast<double>(world.drawCalls());
    };
    state.counters["draws_all"] = drawOnce();
    const auto showMobs = [&](bool on) {
        for (zol::Mob* mob : world.mobs)
            if (zol::UnitSprite* sprite = mob->getSprite()) {
                sprite->setVisible(on);
                if (engine::Node* shadow = sprite->getShadowNode()) shadow->setVisible(on);
            }
    };
    showMobs(false);
    state.counters["draws_noMobs"] = drawOnce();
    showMobs(true);
    std::vector<engine::Node*> shadows;
    for (zol::Unit* unit : world.scene->getUnits())
        if (zol::UnitSprite* sprite = unit->getSprite())
            if (engine::Node* shadow = sprite->getShadowNode()) shadows.push_back(shadow);
    for (engine::Node* shadow : shadows) shadow->setVisible(false);
    state.counters["draws_noShadows"] = drawOnce();
    for (engine::Node* shadow : shadows) shadow->setVisible(true);
    state.counters["layerChildren"] = static_cast<double>(world.screen->layer()->getChildren().size());
}
BENCHMARK(BM_BattleWorldFramePhases)->Unit(benchmark::kMicrosecond);

}  // namespace
