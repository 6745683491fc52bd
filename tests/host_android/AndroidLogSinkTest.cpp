/*
 * Checks how engine log tags turn into Android log tags, and that installing the sink off Android
 * leaves engine::log writing to stderr.
 */
#include <gtest/gtest.h>

#include "AndroidLogSink.h"
#include "engine/Log.h"

using zolhost::AndroidLogSink;

TEST(AndroidLogSink, EngineTagsBecomeLogcatFriendlyTags) {
    struct Case {
        const char* engineTag;
        const char* androidTag;
    };
    // Each space or colon turns into one underscore, so "::" gives two, while a hyphen stays; an
    // empty tag leaves just the prefix.
    for (const Case& c :
         {Case{"data", "zol.data"}, Case{"engine", "zol.engine"}, Case{"skeleton json", "zol.skeleton_json"},
          Case{"Node::addChild", "zol.Node__addChild"}, Case{"key-value store", "zol.key-value_store"},
          Case{"", "zol."}})
        EXPECT_EQ(AndroidLogSink::tagFor(c.engineTag), c.androidTag) << c.engineTag;
}

TEST(AndroidLogSink, OffAndroidTheLinesStayOnStderr) {
    AndroidLogSink::install();
    testing::internal::CaptureStderr();
    engine::log("host: %s", "still here");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[host] still here\n");
}
