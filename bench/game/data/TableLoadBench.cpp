// Start-up cost of the game data: the data package read and every table loaded, against the raw
// DOM parse of the same table texts, which no loader can beat.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/AssetSearchPaths.h"
#include "data/Option.h"
#include "data/PackageLoader.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "data/TableParser.h"
#include "engine/FileUtils.h"

namespace {

using zol::ResourceManager;

// Points the file lookup at the built assets ($ZOL_ASSET_DIR, else the build's asset folder) and
// reads the table texts once; false when no data is built.
bool prepare(std::string& preload, std::vector<std::pair<std::string, std::string>>& texts) {
    const char* env = std::getenv("ZOL_ASSET_DIR");
    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(env && *env ? env : ZOL_BENCH_ASSET_DIR);
    files->setSearchPaths(zol::assetSearchPaths());
    preload = files->getStringFromFile("preLoad.json");
    if (preload.empty()) return false;
    ResourceManager rm;
    rm.loadPreLoadConfig(preload);
    zol::PackageLoader::instance().loadDataPackage(rm);
    texts.clear();
    for (const std::string& name : ResourceManager::tableFileNames()) {
        std::string text = rm.getConfigData(name);
        if (!text.empty()) texts.emplace_back(name, std::move(text));
    }
    return !texts.empty();
}

size_t totalBytes(const std::vector<std::pair<std::string, std::string>>& texts) {
    size_t n = 0;
    for (const auto& t : texts) n += t.second.size();
    return n;
}

// What the launch does: preload list, data package, every table.
void BM_StartupLoadFromPackage(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        ResourceManager rm;
        rm.loadPreLoadConfig(preload);
        zol::PackageLoader::instance().loadDataPackage(rm);
        rm.loadAllTables();
        benchmark::DoNotOptimize(rm.getSkillData(10100));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
}

// The data package read alone (open, inflate, store every listed table).
void BM_DataPackageRead(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        ResourceManager rm;
        rm.loadPreLoadConfig(preload);
        benchmark::DoNotOptimize(zol::PackageLoader::instance().loadDataPackage(rm));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
}

// Every table loaded from texts already in the configuration store.
void BM_LoadAllTablesFromStore(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        state.PauseTiming();
        auto rm = std::make_unique<ResourceManager>();
        for (const auto& [name, text] : texts) rm->loadConfigData(name, text);
        state.ResumeTiming();
        rm->loadAllTables();
        benchmark::DoNotOptimize(rm->getSkillData(10100));
        state.PauseTiming();
        rm.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
}

// The limit: one DOM parse of every table text, nothing built from it.
void BM_RawRapidJsonParse(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        for (const auto& entry : texts) {
            rapidjson::Document doc;
            doc.Parse(entry.second.data(), entry.second.size());
            benchmark::DoNotOptimize(doc.IsArray());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
    state.counters["tables"] = double(texts.size());
    state.counters["bytes"] = double(totalBytes(texts));
}

// The same parse in the iterative mode the loaders use (deep nesting cannot exhaust the stack):
// the limit for loaders that keep that safety.
void BM_RawRapidJsonParseIterative(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        for (const auto& entry : texts) {
            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseIterativeFlag>(entry.second.data(), entry.second.size());
            benchmark::DoNotOptimize(doc.IsArray());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
}

// The loaders' own parse of the same texts (in place, iterative, one pool for all of them): what
// loading every table costs before any record is built.
void BM_LoaderParse(benchmark::State& state) {
    std::string preload;
    std::vector<std::pair<std::string, std::string>> texts;
    if (!prepare(preload, texts)) return state.SkipWithError("no built data: set ZOL_ASSET_DIR");
    for (auto _ : state) {
        zol::json::TableParser parser;
        for (const auto& entry : texts) benchmark::DoNotOptimize(parser.parse(entry.second));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes(texts)));
}

BENCHMARK(BM_StartupLoadFromPackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataPackageRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllTablesFromStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRapidJsonParseIterative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderParse)->Unit(benchmark::kMillisecond);

}  // namespace
