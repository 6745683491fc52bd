// What progress costs while playing: a flush of every section of a well-played save (the menu
// switch and the app going to the background do one), and one hero change written through to
// the store's document without a flush (a pickup in battle does one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ActionCaster.h"
#include "data/ResourceManager.h"
#include "progress/DataCenter.h"
#include "progress/HeroInfo.h"

namespace {

using zol::DataCenter;

// A save store in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    explicit BenchStore(const char* name)
        : _dir(std::filesystem::temp_directory_path() /
               ("zol-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        ok = DataCenter::instance().initDB((_dir / DataCenter::DB_NAME).string());
    }
    ~BenchStore() {
        DataCenter::instance().close();
        std::filesystem::remove_all(_dir);
    }
    bool ok = false;

private:
    std::filesystem::path _dir;
};

// The hero with its starting chains, every story level won, every achievement counted, the
// guides finished and a rank score.
void playALot(zol::HeroInfo& hero) {
    hero.init();
    DataCenter& center = DataCenter::instance();
    for (int level = 1; level <= 25; ++level)
        hero.updateLevelRecord(level, level % 4, 20 + level, 60.f + level);
    hero.addMoney(123456);
    for (int id = 1; id <= 24; ++id) center.setAchieve(id, id * 37, 0);
    for (int id : {1, 2, 3, 4, 6, 7, 9, 10, 101, 102, 104}) center.setGuide(id, 1, 0);
    center.setLeaderBoard(0, 48213, 0);
    center.flush(false);
}

void BM_FlushAllSections(benchmark::State& state) {
    BenchStore store("flush");
    if (!store.ok) {
        state.SkipWithError("no save store");
        return;
    }
    zol::ResourceManager tables;
    zol::HeroInfo hero(tables);
    playALot(hero);
    for (auto _ : state) {
        if (!DataCenter::instance().flush(true)) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}
BENCHMARK(BM_FlushAllSections)->Unit(benchmark::kMicrosecond);

void BM_AddMoneyWrittenThrough(benchmark::State& state) {
    BenchStore store("money");
    if (!store.ok) {
        state.SkipWithError("no save store");
        return;
    }
    zol::ResourceManager tables;
    zol::HeroInfo hero(tables);
    playALot(hero);
    auto& caster = zol::ActionCaster::instance();
    int n = 0;
    for (auto _ : state) {
        hero.addMoney(1);  // a gain, so the tip text is built and queued too
        if (++n % 1024 == 0) {
            // Without a running scene each tip is dropped as it comes up.
            state.PauseTiming();
            while (caster.pendingTipCount() > 0) caster.updatePromptTips(1.f);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(hero.getMoney());
}
BENCHMARK(BM_AddMoneyWrittenThrough)->Unit(benchmark::kNanosecond);

}  // namespace
