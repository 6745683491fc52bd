/*
 * Records known frame durations and checks the count, percentiles and maximum read back. Samples
 * fall into buckets, and a percentile reads as the upper edge of the bucket holding its rank,
 * capped by the longest frame. Durations past the last bucket still count, and a reset must clear
 * all of this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/FrameTimeStats.h"

namespace {

using engine::FrameTimeStats;

TEST(FrameTimeStatsTest, NothingRecordedReadsAsZero) {
    FrameTimeStats stats;
    EXPECT_EQ(stats.count(), 0u);
    EXPECT_EQ(stats.p50(), 0.0);
    EXPECT_EQ(stats.p99(), 0.0);
    EXPECT_EQ(stats.max(), 0.0);
}

TEST(FrameTimeStatsTest, PercentilesOfOneToAHundredMillisecondsAreTheirNearestRanks) {
    // 37 and 100 share no factor, so the loop below records each of 1 to 100 once: 1, 38, 75, 12
    // and so on.
    FrameTimeStats stats;
    // Shuffled order: the histogram does not care when a frame came.
    for (int i = 0; i < 100; ++i) stats.record(double((i * 37) % 100 + 1));
    EXPECT_EQ(stats.count(), 100u);
    struct Case {
        double fraction;
        double ms;
    };
    // The rank is the fraction times the count, rounded up and at least 1: 50.5 gives the 51st
    // sample, 1.1 the 2nd, and 0 the first.
    for (const Case& c : {Case{0.5, 50.0}, Case{0.99, 99.0}, Case{1.0, 100.0}, Case{0.01, 1.0}, Case{0.0, 1.0},
                          Case{0.505, 51.0}, Case{0.011, 2.0}})
        EXPECT_DOUBLE_EQ(stats.percentile(c.fraction), c.ms) << c.fraction;
    EXPECT_DOUBLE_EQ(stats.max(), 100.0);
}

TEST(FrameTimeStatsTest, ASampleBetweenEdgesReadsAsItsBucketsUpperEdgeButNeverAboveTheLongestFrame) {
    FrameTimeStats stats;
    for (int i = 0; i < 99; ++i) stats.record(4.01);  // in (4.00, 4.05]
    stats.record(7.0);
    // Ranks 50 and 99 both fall on the 4.01 samples; only rank 100 reaches 7.0.
    EXPECT_DOUBLE_EQ(stats.p50(), 4.05);
    EXPECT_DOUBLE_EQ(stats.p99(), 4.05);
    EXPECT_DOUBLE_EQ(stats.percentile(1.0), 7.0);

    // One frame alone: its bucket's edge is above it, the longest frame is it.
    FrameTimeStats one;
    one.record(16.712);
    EXPECT_DOUBLE_EQ(one.p50(), 16.712);
    EXPECT_DOUBLE_EQ(one.max(), 16.712);
}

TEST(FrameTimeStatsTest, FramesLongerThanTheHistogramCountAndReadAsTheLongest) {
    FrameTimeStats stats;
    for (int i = 0; i < 98; ++i) stats.record(10.0);
    stats.record(250.0);
    stats.record(1500.5);
    EXPECT_EQ(stats.count(), 100u);
    EXPECT_DOUBLE_EQ(stats.p50(), 10.0);
    // In sorted order the 99th sample is the 250 ms frame, yet it reads as 1500.5.
    EXPECT_DOUBLE_EQ(stats.p99(), 1500.5);  // the 99th sample is in the overflow: the longest is told
    EXPECT_DOUBLE_EQ(stats.max(), 1500.5);
    // The last bucket edge is still inside.
    FrameTimeStats edge;
    edge.record(100.0);
    EXPECT_DOUBLE_EQ(edge.p50(), 100.0);
}

TEST(FrameTimeStatsTest, NegativeAndNonNumberDurationsCountAsZeroAndInfinityAsOverflow) {
    FrameTimeStats stats;
    stats.record(-3.0);
    stats.record(std::numeric_limits<double>::quiet_NaN());
    stats.record(0.0);
    EXPECT_EQ(stats.count(), 3u);
    EXPECT_EQ(stats.p99(), 0.0);
    EXPECT_EQ(stats.max(), 0.0);
    stats.record(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isfinite(stats.max()));
    EXPECT_GT(stats.max(), 1e6);
    // Four samples now, so the median is the 2nd, one of the three zeros.
    EXPECT_EQ(stats.p50(), 0.0);
}

TEST(FrameTimeStatsTest, ResetForgetsEverything) {
    FrameTimeStats stats;
    stats.record(30.0);
    stats.record(500.0);
    stats.reset();
    EXPECT_EQ(stats.count(), 0u);
    EXPECT_EQ(stats.max(), 0.0);
    EXPECT_EQ(stats.p99(), 0.0);
    // A small sample after the reset would still read as 500 if the old maximum had survived.
    stats.record(2.0);
    EXPECT_DOUBLE_EQ(stats.p99(), 2.0);
    EXPECT_DOUBLE_EQ(stats.max(), 2.0);
}

}  // namespace
