/*
 * Checks how a log call splits a tag from its format, keeps long messages whole and hands each
 * line to the current sink, which is stderr by default. The tests read the lines through a
 * capture, through captured stderr or through a sink of their own. The sink is shared by the whole
 * process, so the tests that replace it themselves put the earlier one back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "engine/Log.h"

namespace {

using test_support::LogCapture;

TEST(LogTest, TagComesFromTheFormatsLeadingSubsystem) {
    struct Case {
        const char* format;
        const char* argument;
        const char* tag;
        const char* message;
    };
    // The tag ends at the first colon followed by a space, which is why "Node::addChild" stays
    // whole. Where the prefix is empty, too long or holds a conversion, the tag is "engine" and
    // the message keeps its full text.
    for (const Case& c : {
             Case{"audio: cannot load '%s'", "hit.ogg", "audio", "cannot load 'hit.ogg'"},
             Case{"skeleton json: %s", "no bones", "skeleton json", "no bones"},
             Case{"Node::addChild: %s", "refused", "Node::addChild", "refused"},
             Case{"key-value store: %s failed", "write", "key-value store", "write failed"},
             // A conversion before the first ": " is no tag: the value could be anything.
             Case{"%s: cannot read the map file", "maps/a.tmx", "engine",
                  "maps/a.tmx: cannot read the map file"},
             Case{"cannot open package '%s': bad", "d.zol", "engine", "cannot open package 'd.zol': bad"},
             Case{"no prefix at all %s", "here", "engine", "no prefix at all here"},
             Case{": %s", "empty tag", "engine", ": empty tag"},
             Case{"an overly long subsystem name over here: %s", "x", "engine",
                  "an overly long subsystem name over here: x"},
             Case{"data:%s", "no space", "engine", "data:no space"},
         }) {
        // A new capture for each case, so the count of one line covers this call alone.
        LogCapture capture;
        // The formats come from the table, so the compiler cannot check them against the argument.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        engine::log(c.format, c.argument);
#pragma GCC diagnostic pop
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << c.format;
        EXPECT_EQ(lines[0].tag, c.tag) << c.format;
        EXPECT_EQ(lines[0].message, c.message) << c.format;
    }
}

TEST(LogTest, LongMessagesArriveWhole) {
    LogCapture capture;
    // The "|7" after 5000 characters shows that the tail was not cut off.
    const std::string big(5000, 'x');
    engine::log("data: %s|%d", big.c_str(), 7);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.lines()[0].message, big + "|7");
}

TEST(LogTest, DefaultSinkWritesTaggedLinesToStderr) {
    testing::internal::CaptureStderr();
    engine::log("audio: cannot open the device: %s", "busy");
    engine::log("plain %d", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[audio] cannot open the device: busy\n[engine] plain 3\n");
}

TEST(LogTest, ReplacedSinkGetsEveryLineUntilTheDefaultIsBack) {
    std::vector<std::string> seen;
    // Setting a sink returns the one it replaces, and an empty one stands for the default. The
    // views are copied into strings because they are read after the call has ended.
    engine::LogSink previous = engine::setLogSink([&seen](std::string_view tag, std::string_view message) {
        seen.push_back(std::string(tag) + "|" + std::string(message));
    });
    EXPECT_FALSE(previous);  // the default was in place
    testing::internal::CaptureStderr();
    engine::log("host: %s", "first");
    engine::log("second");
    engine::LogSink mine = engine::setLogSink(nullptr);
    engine::log("data: %s", "back on stderr");
    // Only the last line may be here: the first two went to the replaced sink and not to stderr as
    // well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[data] back on stderr\n");
    EXPECT_TRUE(mine);
    EXPECT_EQ(seen, (std::vector<std::string>{"host|first", "engine|second"}));
}

TEST(LogTest, SinkMayLogAndLinesFromManyThreadsAllArrive) {
    LogCapture capture;
    // A sink that logs from inside the sink must not deadlock: the outer one forwards to the capture.
    engine::LogSink inner = engine::setLogSink(nullptr);
    // Wraps the capture's sink. "relay: 2.7" arrives with the tag "relay" and is logged again as
    // "relayed: 2.7"; that second call has another tag, so it goes on to the capture and the
    // nesting ends.
    engine::setLogSink([&inner](std::string_view tag, std::string_view message) {
        if (tag == "relay") {
            // A string view need not end in a zero, so its length goes along as the precision,
            // which must be an int.
            engine::log("relayed: %.*s", static_cast<int>(message.size()), message.data());
            return;
        }
        inner(tag, message);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) engine::log("relay: %d.%d", t, i);
        });
    for (auto& thread : threads) thread.join();
    // Only after the joins: the wrapping sink holds inner by reference, and moving it away while a
    // thread still logs would break that sink.
    engine::setLogSink(std::move(inner));
    const auto lines = capture.lines();
    // 4 threads times 50 lines, each arriving once.
    EXPECT_EQ(lines.size(), 200u);
    for (const auto& line : lines) EXPECT_EQ(line.tag, "relayed");
}

}  // namespace
