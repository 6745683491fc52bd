// The allocator settings are the process's, so these run in a process of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/ResidentMemory.h"
#include "engine/Scene.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

int64_t residentKb() {
    const auto figures = engine::residentMemory();
    return figures ? figures->currentKb : -1;
}

// Small blocks live inside the heap; a block allocated after them pins the heap's top, so freeing
// them leaves free pages in the middle that only a release hands back.
struct PinnedHeapGarbage {
    std::vector<std::unique_ptr<char[]>> blocks;
    std::unique_ptr<char[]> pin;
    void make(size_t megabytes) {
        constexpr size_t BLOCK = 32 * 1024;
        for (size_t i = 0; i < (megabytes << 20) / BLOCK; ++i) {
            blocks.emplace_back(new char[BLOCK]);
            std::memset(blocks.back().get(), 1, BLOCK);
        }
        pin.reset(new char[64]);
        pin[0] = 1;
    }
    void freeAllButThePin() { blocks.clear(); }
};

class HeapCompactTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SANITIZED) GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
        if (residentKb() < 0) GTEST_SKIP() << "no resident memory figures here";
    }
};

TEST_F(HeapCompactTest, LargeBlocksFreedLeaveNothingResidentOnceTheHeapIsKeptCompact) {
    engine::keepHeapCompact();
    const int64_t before = residentKb();
    // Twice: by default the first free raises the thresholds and the second block stays.
    for (int round = 0; round < 2; ++round) {
        constexpr size_t BYTES = size_t(12) << 20;
        auto block = std::make_unique<char[]>(BYTES);
        std::memset(block.get(), 1, BYTES);
        EXPECT_GE(residentKb(), before + 11 * 1024) << round;
    }
    EXPECT_LT(residentKb(), before + 3 * 1024);
}

TEST_F(HeapCompactTest, ReleasingHandsBackTheFreePagesInsideTheHeap) {
    PinnedHeapGarbage garbage;
    garbage.make(40);
    garbage.freeAllButThePin();
    const int64_t freed = residentKb();
    engine::releaseFreeHeap();
    EXPECT_LT(residentKb(), freed - 30 * 1024) << "from " << freed << " kB";
}

TEST_F(HeapCompactTest, TheDirectorReleasesTheFreeHeapAfterAFrameThatChangedScenes) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(engine::Scene::create());
    director->mainLoop(1.f / 60.f);

    PinnedHeapGarbage garbage;
    garbage.make(40);
    garbage.freeAllButThePin();
    const int64_t freed = residentKb();
    director->mainLoop(1.f / 60.f);
    EXPECT_GT(residentKb(), freed - 10 * 1024) << "no scene change, nothing released";

    director->replaceScene(engine::Scene::create());
    director->mainLoop(1.f / 60.f);
    EXPECT_LT(residentKb(), freed - 30 * 1024) << "from " << freed << " kB";
    director->reset();
    engine::AutoreleasePool::instance().clear();
}

}  // namespace
