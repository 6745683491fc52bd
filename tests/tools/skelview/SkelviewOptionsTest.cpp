/*
 * Checks how the viewer's command line turns into options and how frame times are chosen, without
 * drawing anything. ViewerOptions::parse fills an options object or returns false with a reason in
 * its error string. The times from sampleTimes depend on the animation's length, the frame count
 * and the rate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameRenderer.h"
#include "ViewerOptions.h"

using skelview::ViewerOptions;

TEST(SkelviewOptions, ReadsWhatItIsGiven) {
    ViewerOptions o;
    std::string error;
    ASSERT_TRUE(ViewerOptions::parse({"hero.zol", "-a", "walk", "-n", "12", "--fps", "24", "--skin", "red", "--cell",
                                      "128x96", "--background", "ff000080", "--out", "frames", "--events"},
                                     o, error))
        << error;
    EXPECT_EQ(o.input, "hero.zol");
    EXPECT_EQ(o.animation, "walk");
    EXPECT_EQ(o.frames, 12);
    EXPECT_FLOAT_EQ(o.fps, 24.f);
    EXPECT_EQ(o.skin, "red");
    EXPECT_EQ(o.cellWidth, 128);
    EXPECT_EQ(o.cellHeight, 96);
    EXPECT_FLOAT_EQ(o.background.r, 1.f);
    // The colour is read as RRGGBBAA: the last pair, 80, is 128 of 255, about 0.502.
    EXPECT_NEAR(o.background.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(o.outDir, "frames");
    EXPECT_TRUE(o.events);

    ASSERT_TRUE(ViewerOptions::parse({"--help"}, o, error));
    EXPECT_TRUE(o.help);
    EXPECT_NE(std::string(ViewerOptions::usage()).find("Usage: skelview"), std::string::npos);
}

TEST(SkelviewOptions, RefusesNonsenseWithAReason) {
    // Covers missing, doubled, unknown and contradictory arguments as well as values out of range,
    // such as a cell of zero width.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"a.json", "b.json"},
        {"a.json", "--frames"},
        {"a.json", "--frames", "0"},
        {"a.json", "--frames", "many"},
        {"a.json", "--fps", "-3"},
        {"a.json", "--cell", "100"},
        {"a.json", "--cell", "0x10"},
        {"a.json", "--background", "red"},
        {"a.json", "--margin", "-1"},
        {"a.json", "--sheet", "s.png", "--out", "dir"},
        {"a.json", "--wobble"},
    };
    for (const auto& args : bad) {
        ViewerOptions o;
        std::string error;
        EXPECT_FALSE(ViewerOptions::parse(args, o, error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
    }
}

TEST(SkelviewOptions, SampleTimesSpreadOrStep) {
    // With rate 0 the frames share the length evenly and the end is left out: 1 s over 4 frames
    // steps by 0.25. A rate of 10 steps by 0.1 instead, and a length of 0 repeats time 0.
    EXPECT_EQ(skelview::sampleTimes(1.f, 4, 0.f), (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(skelview::sampleTimes(1.f, 3, 10.f), (std::vector<float>{0.f, 0.1f, 0.2f}));
    EXPECT_EQ(skelview::sampleTimes(0.f, 2, 0.f), (std::vector<float>{0.f, 0.f}));
}
