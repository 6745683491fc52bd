// One frame of the battle world with the hero and 29 mobs in it: the clock, removals, every unit's
// step, the camera, combos and pending spawns, with every unit also asking for its enemies once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/Camp.h"
#include "battle/CombatWorld.h"
#include "battle/GameScene.h"
#include "battle/Map.h"
#include "tmx/TMXMapParser.h"

namespace {

std::unique_ptr<zol::Map> benchMap() {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="32"
     tileheight="32" infinite="0"><objectgroup id="1" name="actArea"><object id="1" name="actArea" x="0" y="0"
     width="2688" height="300"/></objectgroup></map>)";
    auto info = tmx::TMXMapParser::parseString(xml, "map/bench.tmx", [](const std::string&) { return std::nullopt; });
    return info ? std::make_unique<zol::Map>(*info) : nullptr;
}

void BM_GameSceneFrame(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    zol::GameScene scene(1, benchMap(), nullptr, 0.f, nullptr);
    auto* hero = new zol::test::CombatTestUnit(zol::OBJECT_PLAYER, 0, zol::CAMP_HERO);
    hero->place(400.f, 0.f, 200.f);
    scene.enterHero(hero);
    for (int i = 1; i < units; ++i) {
        auto* mob = new zol::test::CombatTestUnit(zol::OBJECT_MOB, static_cast<uint32_t>(i), zol::CAMP_MOB);
        mob->place(100.f + 20.f * static_cast<float>(i), 0.f, 200.f);
        scene.enter(mob);
    }
    scene.battleStart();
    scene.update(1.f / 60.f);  // everyone into the live list
    for (auto _ : state) {
        scene.update(1.f / 60.f);
        for (zol::Unit* u : scene.getUnits()) benchmark::DoNotOptimize(scene.getOppositeUnits(*u));
    }
}
BENCHMARK(BM_GameSceneFrame)->Arg(30);

}  // namespace
