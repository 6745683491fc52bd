/*
 * Times the key-value store and the package reader on files in a temporary folder. Each benchmark
 * does its preparation (the folder, the opened or seeded store, the zipped table) before its loop,
 * so that only the calls under test are timed. Results go through DoNotOptimize so the compiler
 * cannot drop the work as unused.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipWriter.h"
#include "engine/KeyValueStore.h"
#include "engine/PackageArchive.h"

namespace {

// A save section of the size the hero's record reaches late in the game.
const std::string kSection = std::string(2048, 'h');

void BM_StoreSet(benchmark::State& state) {
    TempDir dir;
    auto store = engine::KeyValueStore::open(dir.file("zol.db"));
    // Key and value stay the same, so from the second pass on this writes over an existing
    // section.
    for (auto _ : state) benchmark::DoNotOptimize(store->set("Hero", kSection));
}
BENCHMARK(BM_StoreSet)->Unit(benchmark::kMicrosecond);

// One flush of every section, landing together.
void BM_StoreSetManyFiveSections(benchmark::State& state) {
    TempDir dir;
    auto store = engine::KeyValueStore::open(dir.file("zol.db"));
    // Built outside the loop, so making the strings is not timed; the values come to 4 * 2048 + 2
    // = 8194 bytes.
    const std::vector<std::pair<std::string, std::string>> sections = {{"Hero", kSection},
                                                                       {"Achieve", kSection},
                                                                       {"Leaderboard", kSection},
                                                                       {"Guide", kSection},
                                                                       {"Suit", "{}"}};
    for (auto _ : state) benchmark::DoNotOptimize(store->setMany(sections));
}
BENCHMARK(BM_StoreSetManyFiveSections)->Unit(benchmark::kMicrosecond);

void BM_StoreGet(benchmark::State& state) {
    TempDir dir;
    auto store = engine::KeyValueStore::open(dir.file("zol.db"));
    store->set("Hero", kSection);
    for (auto _ : state) benchmark::DoNotOptimize(store->get("Hero"));
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
    TempDir dir;
    engine::KeyValueStore::open(dir.file("zol.db"))->set("Hero", kSection);
    // The returned handle is a temporary, so letting go of it is timed along with the opening.
    for (auto _ : state) benchmark::DoNotOptimize(engine::KeyValueStore::open(dir.file("zol.db")));
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

// Reading one deflated table of the data package: open the package, read the entry, close.
void BM_PackageReadAll(benchmark::State& state) {
    TempDir dir;
    std::string text;
    // Each row takes its own offset as id (0, 47, 95, ...), so no two rows are equal.
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += R"({"id":)" + std::to_string(text.size()) + R"(,"name":"stone","hp":120,"atk":[3,4,5]},)";
    const std::string path = dir.file("data.zol");
    makeZip(path, {{"table.json", textBytes(text), true}});
    for (auto _ : state) {
        auto package = engine::PackageArchive::open(path);
        benchmark::DoNotOptimize(package->readAll("table.json"));
    }
    // Counts the bytes of the unpacked text, not those of the deflated entry.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PackageReadAll)->Arg(16 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
