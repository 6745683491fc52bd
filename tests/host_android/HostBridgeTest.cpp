#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"

using engine::HostBridge;
using engine::MainThreadQueue;
using Reply = HostBridge::Reply;

namespace {

class HostBridgeTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        MainThreadQueue::instance().drain();
        for (Reply kind : {Reply::RETURN_INFO, Reply::QUIT_INFO, Reply::SOUND_INFO})
            HostBridge::instance().setReplyHandler(kind, nullptr);
        HostBridge::instance().setHost(nullptr);
    }
};

class RecordingHost : public HostBridge::Host {
public:
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override {
        _calls.push_back(name + signature);
        return name == "quitGame";
    }

private:
    std::vector<std::string>& _calls;
};

}  // namespace

TEST_F(HostBridgeTest, RepliesFromOtherThreadsReachTheirHandlersOnTheMainThreadInOrder) {
    auto& bridge = HostBridge::instance();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::pair<Reply, std::string>> seen;
    bool onMain = true;
    for (Reply kind : {Reply::RETURN_INFO, Reply::QUIT_INFO, Reply::SOUND_INFO})
        bridge.setReplyHandler(kind, [&, kind](const std::string& text) {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            seen.emplace_back(kind, text);
        });
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) HostBridge::instance().postReply(Reply(t), std::to_string(i));
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the main thread drains";
    MainThreadQueue::instance().drain();
    ASSERT_EQ(seen.size(), 150u);
    EXPECT_TRUE(onMain);
    int next[3] = {0, 0, 0};
    for (const auto& [kind, text] : seen) {
        const int k = int(kind);
        EXPECT_EQ(text, std::to_string(next[k])) << "kind " << k;
        ++next[k];
    }
}

TEST_F(HostBridgeTest, HandlersAreLookedUpAtDeliveryAndMayBeReplaced) {
    auto& bridge = HostBridge::instance();
    std::vector<std::string> seen;
    bridge.postReply(Reply::QUIT_INFO, "before any handler");
    bridge.setReplyHandler(Reply::QUIT_INFO, [&](const std::string& text) {
        seen.push_back("first " + text);
        HostBridge::instance().setReplyHandler(Reply::QUIT_INFO,
                                               [&](const std::string& t) { seen.push_back("second " + t); });
    });
    bridge.postReply(Reply::QUIT_INFO, "a");
    bridge.postReply(Reply::QUIT_INFO, "b");
    bridge.postReply(Reply::SOUND_INFO, "no handler for this kind");
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first before any handler", "second a", "second b"}));

    bridge.setReplyHandler(Reply::QUIT_INFO, nullptr);
    bridge.postReply(Reply::QUIT_INFO, "dropped");
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(HostBridgeTest, HostMethodCallsGoToTheInstalledHost) {
    auto& bridge = HostBridge::instance();
    EXPECT_FALSE(bridge.callHostMethod("quitGame", "()V")) << "no host installed";
    std::vector<std::string> calls;
    bridge.setHost(std::make_unique<RecordingHost>(calls));
    EXPECT_TRUE(bridge.callHostMethod("quitGame", "()V"));
    EXPECT_FALSE(bridge.callHostMethod("rateGame", "()V"));
    EXPECT_EQ(calls, (std::vector<std::string>{"quitGame()V", "rateGame()V"}));
}
