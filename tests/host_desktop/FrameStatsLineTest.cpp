/*
 * Compares the JSON line of frame figures with exact strings, and checks which command lines ask
 * for such a report. The first test records known times, so key order, three decimals and the
 * missing memory key all count; the second parses argument lists and reads the resulting flag.
 */
#include <gtest/gtest.h>

#include "FrameStatsLine.h"
#include "HostOptions.h"

namespace zolhost {
namespace {

TEST(FrameStatsLineTest, TellsTheFramesTheirPercentilesAndThePeakMemory) {
    engine::FrameTimeStats frames;
    // The median of the 101 samples is the 51st: 51 * 0.25 = 12.75 ms.
    for (int i = 1; i <= 100; ++i) frames.record(i * 0.25);
    frames.record(40.1234);  // rank 100 of 101 for p99: 25 ms
    EXPECT_EQ(frameStatsLine(frames, engine::ResidentMemory{50000, 81234}),
              R"({"frames":101,"p50Ms":12.750,"p99Ms":25.000,"maxMs":40.123,"peakRssKb":81234})");
    // Without frames the times are zero, but without a memory reading the peakRssKb key is left
    // out.
    EXPECT_EQ(frameStatsLine(engine::FrameTimeStats(), std::nullopt),
              R"({"frames":0,"p50Ms":0.000,"p99Ms":0.000,"maxMs":0.000})");
}

TEST(FrameStatsLineTest, HeadlessSelfPlayingRunsAndThoseThatAskReportTheirFrames) {
    struct Case {
        std::vector<std::string> args;
        bool reports;
    };
    for (const Case& c : {
             Case{{"--headless", "--level", "3", "--autoplay"}, true},
             Case{{"--headless", "--replay", "t.tape"}, true},
             Case{{"--frame-stats"}, true},
             Case{{"--frame-stats", "--level", "2"}, true},
             Case{{"--headless", "--frames", "10"}, false},
             Case{{"--level", "3", "--autoplay"}, false},  // a window: the player watches, no figures
         }) {
        const auto options = parseHostOptions(c.args, nullptr);
        ASSERT_TRUE(options) << c.args.front();
        EXPECT_EQ(options->reportsFrameStats(), c.reports) << c.args.size() << " " << c.args.front();
    }
}

}  // namespace
}  // namespace zolhost
