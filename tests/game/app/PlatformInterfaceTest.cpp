/*
 * Checks the traffic between the game and its host in both directions. Replies from the host are
 * posted to the HostBridge and handled in a later frame by the handlers that registerReplies
 * installs: one may end the director, one switches the sound, one is dropped. The other way,
 * quitRequest stores the progress and then calls the host. All of this lives in process-wide
 * singletons, so the fixture installs the handlers before a test and takes everything down after
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Audio.h"
#include "app/HostReplies.h"
#include "app/PlatformInterface.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"
#include "progress/DataCenter.h"

namespace {

using zol::PlatformInterface;

// Records each host call and whether the save store still had unstored changes at that moment.
struct RecordingHost : engine::HostBridge::Host {
    // Both vectors belong to the test, because the host object itself is moved into the bridge and
    // cannot be read back from the test afterwards. They must be set before the first call.
    std::vector<std::string>* calls;
    std::vector<bool>* dirtyAtCall;
    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override {
        calls->push_back(name + signature);
        dirtyAtCall->push_back(zol::DataCenter::instance().isDirty(zol::DataCenter::SECTION_HERO));
        return true;
    }
};

class PlatformInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformInterface::registerReplies(); }
    void TearDown() override {
        auto& bridge = engine::HostBridge::instance();
        for (const char* channel : {zol::hostreply::RETURN_INFO, zol::hostreply::QUIT_INFO, zol::hostreply::SOUND_INFO}) {
            bridge.setReplyHandler(channel, nullptr);
        }
        // The recording host points at vectors local to the test body, which are gone by now. It
        // is dropped before the store closes and the director resets, so no call can write through
        // those pointers.
        bridge.setHost(nullptr);
        zol::DataCenter::instance().close();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
        engine::AudioEngine::end();
    }
    // A reply as the host sends it: posted, handled in the next frame; an end takes effect in the
    // frame after.
    static void reply(const char* channel, const std::string& text) {
        engine::HostBridge::instance().postReply(channel, text);
        engine::Director::getInstance()->mainLoop(0.f);
        engine::Director::getInstance()->mainLoop(0.f);
    }
};

TEST_F(PlatformInterfaceTest, OnlyANonZeroNumberInTheQuitReplyEndsTheGame) {
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"", false}, {"yes", false}, {"1", true}, {"2", true}};
    for (const auto& [text, ends] : cases) {
        // Clears the end left by the case before; without it "2" would pass after "1" even if it
        // did nothing.
        engine::Director::getInstance()->reset();
        reply(zol::hostreply::QUIT_INFO, text);
        EXPECT_EQ(engine::Director::getInstance()->isEnded(), ends) << '"' << text << '"';
    }
    reply(zol::hostreply::RETURN_INFO, "device-42");  // taken and dropped
    // The reply has no effect to look at, so the empty queue is the sign that it was taken.
    EXPECT_EQ(engine::MainThreadQueue::instance().pending(), 0u);
}

TEST_F(PlatformInterfaceTest, TheSystemSoundSettingSwitchesBothVolumes) {
    reply(zol::hostreply::SOUND_INFO, "0");
    EXPECT_FALSE(zol::Audio::isSoundEnabled());
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getBackgroundMusicVolume(), 0.f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getEffectsVolume(), 0.f);
    reply(zol::hostreply::SOUND_INFO, "1");
    EXPECT_TRUE(zol::Audio::isSoundEnabled());
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().getEffectsVolume(), 1.f);
}

TEST_F(PlatformInterfaceTest, AQuitRequestStoresTheProgressBeforeAskingTheHost) {
    // The process id keeps test runs side by side apart, and a folder left over under the same id
    // is removed first.
    const auto dir = std::filesystem::temp_directory_path() / ("zol-platform-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& center = zol::DataCenter::instance();
    ASSERT_TRUE(center.initDB((dir / "zol.db").string()));
    // This leaves the hero section with an unstored change. Without it the false expected below
    // would prove nothing.
    center.setCache(zol::DataCenter::SECTION_HERO, "money", 77);

    std::vector<std::string> calls;
    std::vector<bool> dirty;
    auto host = std::make_unique<RecordingHost>();
    host->calls = &calls;
    host->dirtyAtCall = &dirty;
    engine::HostBridge::instance().setHost(std::move(host));
    PlatformInterface::quitRequest();
    // The recorded text is the method name followed by its JNI signature: no arguments, void
    // result.
    EXPECT_EQ(calls, std::vector<std::string>{"quitGame()V"});
    EXPECT_EQ(dirty, std::vector<bool>{false});
    // The database file lies in the folder, so the store is closed before the folder is removed.
    center.close();
    std::filesystem::remove_all(dir);
}

}  // namespace
