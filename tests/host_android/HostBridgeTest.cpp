/*
 * Checks both directions of the host bridge. Replies posted from other threads or this one wait in
 * MainThreadQueue until drain() runs here, which hands each to the handler its channel has at that
 * moment. Calls the other way go to the installed host, whose answer comes back as the result.
 * Bridge and queue are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"

using engine::HostBridge;
using engine::MainThreadQueue;

namespace {

// Channels as a game would name them; the bridge has none of its own.
const std::string CHANNELS[] = {"DeviceId", "QuitAnswer", "SoundSetting"};

class HostBridgeTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        MainThreadQueue::instance().drain();
        // Handlers and the recording host hold references to locals of a test body, so they must
        // not stay registered into the next test.
        for (const std::string& channel : CHANNELS) HostBridge::instance().setReplyHandler(channel, nullptr);
        HostBridge::instance().setHost(nullptr);
    }
};

class RecordingHost : public HostBridge::Host {
public:
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override {
        _calls.push_back(name + signature);
        // Accepting a single name lets a test tell the host's own answer from a fixed result.
        return name == "quitGame";
    }

private:
    std::vector<std::string>& _calls;
};

}  // namespace

TEST_F(HostBridgeTest, RepliesFromOtherThreadsReachTheirHandlersOnTheMainThreadInOrder) {
    auto& bridge = HostBridge::instance();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, std::string>> seen;
    bool onMain = true;
    for (int k = 0; k < 3; ++k)
        bridge.setReplyHandler(CHANNELS[k], [&, k](const std::string& text) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            // The vector needs no lock: handlers run inside drain() on this thread, after the
            // senders have been joined.
            seen.emplace_back(k, text);
        });
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) HostBridge::instance().postReply(CHANNELS[t], std::to_string(i));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the main thread drains";
    MainThreadQueue::instance().drain();
    ASSERT_EQ(seen.size(), 150u);
    EXPECT_TRUE(onMain);
    // Thread t posts only to channel t, so order is checked per channel; how the three streams
    // interleave is left open.
    int next[3] = {0, 0, 0};
    for (const auto& [k, text] : seen) {
        EXPECT_EQ(text, std::to_string(next[k])) << "kind " << k;
        ++next[k];
    }
}

TEST_F(HostBridgeTest, HandlersAreLookedUpAtDeliveryAndMayBeReplaced) {
    auto& bridge = HostBridge::instance();
    std::vector<std::string> seen;
    const std::string& quit = CHANNELS[1];
    bridge.postReply(quit, "before any handler");
    bridge.setReplyHandler(quit, [&](const std::string& text) {
        seen.push_back("first " + text);
        // The handler replaces itself in the middle of a drain: it takes the first reply, while
        // "a" and "b", queued before the swap, already go to the second handler.
        HostBridge::instance().setReplyHandler(quit, [&](const std::string& t) { seen.push_back("second " + t); });
    });
    bridge.postReply(quit, "a");
    bridge.postReply(quit, "b");
    bridge.postReply(CHANNELS[2], "no handler on this channel");
    bridge.postReply("", "nor on the empty name");
    bridge.postReply(quit + " ", "nor on a near miss");
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first before any handler", "second a", "second b"}));

    bridge.setReplyHandler(quit, nullptr);
    bridge.postReply(quit, "dropped");
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HostBridgeTest, HostMethodCallsGoToTheInstalledHost) {
    auto& bridge = HostBridge::instance();
    EXPECT_FALSE(bridge.callHostMethod("quitGame", "()V")) << "no host installed";
    std::vector<std::string> calls;
    bridge.setHost(std::make_unique<RecordingHost>(calls));
    EXPECT_TRUE(bridge.callHostMethod("quitGame", "()V"));
    // The host refuses this name but still records the call, so both calls appear in the list
    // below.
    EXPECT_FALSE(bridge.callHostMethod("rateGame", "()V"));
    EXPECT_EQ(calls, (std::vector<std::string>{"quitGame()V", "rateGame()V"}));
}
