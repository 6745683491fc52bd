/*
 * Checks that the resident and peak figures are read from a Linux process status text, and that
 * incomplete or malformed text gives no result. On Linux it also checks the live figures of the
 * test process itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/ResidentMemory.h"

namespace {

TEST(ResidentMemoryTest, ReadsTheResidentAndPeakLinesOfAStatusText) {
    // VmHWM is the peak of resident memory; VmPeak is the peak of address space and must not be
    // taken for it.
    const auto memory = engine::parseResidentMemory(
        "Name:\tzol\nVmPeak:\t  900000 kB\nVmHWM:\t   81234 kB\nVmRSS:\t   70001 kB\nThreads:\t4\n");
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->currentKb, 70001);
    EXPECT_EQ(memory->peakKb, 81234);
}

TEST(ResidentMemoryTest, AStatusTextWithoutBothLinesOrWithBadValuesGivesNothing) {
    // The result is both figures or nothing, so one bad line spoils a good one, and a negative
    // number is refused as well.
    for (const char* text : {
             "",
             "VmRSS:\t 100 kB\n",                        // no peak
             "VmHWM:\t 100 kB\n",                        // no current
             "VmHWM:\t 100 kB\nVmRSS:\t lots kB\n",      // not a number
             "VmHWM:\t 100 kB\nVmRSS:\t 100 MB\n",       // another unit
             "VmHWM:\t 100 kB\nVmRSSx:\t 100 kB\n",      // only a longer name
             "VmHWM:\t 100 kB\nVmRSS:\t -5 kB\n",
         })
        EXPECT_FALSE(engine::parseResidentMemory(text)) << text;
}

#ifdef __linux__
TEST(ResidentMemoryTest, ThisProcessHoldsMoreOnceItTouchesMoreAndItsPeakFollows) {
    const auto before = engine::residentMemory();
    ASSERT_TRUE(before);
    EXPECT_GT(before->currentKb, 0);
    EXPECT_GE(before->peakKb, before->currentKb);

    // 64 MiB written to, so every page is resident.
    constexpr size_t BYTES = size_t(64) << 20;
    auto block = std::make_unique<char[]>(BYTES);
    std::memset(block.get(), 1, BYTES);
    const auto after = engine::residentMemory();
    ASSERT_TRUE(after);
    // 64 MiB is 65536 kB; asking for 61440 leaves 4096 kB for pages given back elsewhere in
    // between.
    EXPECT_GE(after->currentKb, before->currentKb + 60 * 1024) << block[BYTES / 2];
    EXPECT_GE(after->peakKb, after->currentKb);
}
#endif

}  // namespace
