/*
 * Checks when the pacer lets each frame start, with and without vsync, on simulated time so that
 * nothing sleeps. The helper run() reports a frame's start and its presented time, then uses the
 * time the pacer returns as the next start. The tests compare these starts with a fixed interval
 * and ask whether the pacer leaves the timing to the display.
 */
#include "FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

using zolhost::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

constexpr Clock::duration INTERVAL = microseconds(16667);

// Runs frames whose start-to-presented times are given; each frame starts when the pacer said.
// Returns the start times, relative to the first.
std::vector<Clock::duration> run(FramePacer& pacer, const std::vector<Clock::duration>& busy) {
    // An arbitrary clock reading; the starts returned are relative to it, so its value does not
    // affect the expectations.
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    Clock::time_point start = t0;
    std::vector<Clock::duration> starts;
    for (Clock::duration b : busy) {
        starts.push_back(start - t0);
        pacer.frameStarted(start);
        const Clock::time_point presented = start + b;
        const Clock::time_point next = pacer.framePresented(presented);
        EXPECT_GE(next, presented) << "never asks to start before the frame ended";
        start = next;
    }
    return starts;
}

}  // namespace

TEST(FramePacerTest, WithoutVsyncQuickFramesStartOnAFixedGrid) {
    FramePacer pacer(INTERVAL, false);
    // Each frame is busy for 4 ms, yet the starts fall at 0, 16667, 33334 µs and so on: the pacer
    // fills the rest of the interval.
    const auto starts = run(pacer, std::vector<Clock::duration>(10, milliseconds(4)));
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], INTERVAL * int(i)) << "frame " << i;
    EXPECT_FALSE(pacer.displayPaces());
}

TEST(FramePacerTest, ALateFrameIsFollowedAtOnceWithoutABurst) {
    FramePacer pacer(INTERVAL, false);
    // The starts are 0, 16667, 56667 and 73334 µs: the 40 ms frame overruns the slot at 33334, and
    // the grid is laid anew from its end.
    const auto starts = run(pacer, {milliseconds(4), milliseconds(40), milliseconds(4), milliseconds(4)});
    EXPECT_EQ(starts[1], INTERVAL);
    EXPECT_EQ(starts[2], INTERVAL + milliseconds(40)) << "the late frame's follower starts when it ends";
    EXPECT_EQ(starts[3], starts[2] + INTERVAL) << "and the grid goes on from there, not back to catch up";
}

TEST(FramePacerTest, TrustsVsyncOnlyWhilePresentingReallyWaits) {
    struct Case {
        const char* what;
        Clock::duration busy;  // frame start to presented, as the display makes it
        bool displayPaces;
        Clock::duration period;  // between frame starts once settled
    } cases[] = {
        {"a display that waits: no sleeping on top", microseconds(16683), true, microseconds(16683)},
        {"a swap interval accepted but never waited on", milliseconds(2), false, INTERVAL},
        {"a display refreshing 120 times a second is held to 60", microseconds(8333), false, INTERVAL},
    };
    for (const Case& c : cases) {
        FramePacer pacer(INTERVAL, true);
        const auto starts = run(pacer, std::vector<Clock::duration>(12, c.busy));
        EXPECT_EQ(pacer.displayPaces(), c.displayPaces) << c.what;
        // Only the last of the eleven gaps is compared, which gives the pacer time to judge the
        // display first.
        EXPECT_EQ(starts[11] - starts[10], c.period) << c.what;
    }
}

TEST(FramePacerTest, OneQuickFrameDoesNotStopTrustingTheDisplay) {
    FramePacer pacer(INTERVAL, true);
    std::vector<Clock::duration> busy(10, microseconds(16683));
    // Frame 6 takes 1 ms instead of 16.683; three more waiting frames follow before the pacer is
    // asked.
    busy[6] = milliseconds(1);  // e.g. a swap that returned early once
    run(pacer, busy);
    EXPECT_TRUE(pacer.displayPaces());
}
