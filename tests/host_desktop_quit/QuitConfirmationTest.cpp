/*
 * Drives the desktop quit question through the host bridge and checks what comes back to the game.
 * A request goes in through callHostMethod, the installed QuitConfirmation asks its answer source,
 * and the answer returns as a "0" or "1" reply that the fixture's handler records when the
 * director runs a frame. Sources that answer at once, one held open and answered from a second
 * thread, and the hosts built by forHost all go through this path. The bridge, director and queue
 * are shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "QuitConfirmation.h"
#include "app/HostReplies.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"

using engine::HostBridge;
using zolhost::QuitAnswerSource;
using zolhost::QuitConfirmation;

namespace {

// Holds each question until the test answers it, from whatever thread it likes.
class HeldAnswers : public QuitAnswerSource {
public:
    explicit HeldAnswers(int& asked) : _asked(asked) {}
    void ask(Answer answer) override {
        ++_asked;
        // Only one answer is kept: a second question would overwrite the first, which is why the
        // tests also watch the count.
        _pending = std::move(answer);
    }
    // Answers the question still open from a thread of its own, as the phone's dialog does.
    void answerFromAnotherThread(bool quit) {
        // Emptied before the call, since a moved-from function has no guaranteed state. The join
        // means the answer has been fully delivered when this returns, so the caller can check the
        // result without a race.
        Answer answer = std::move(_pending);
        _pending = nullptr;
        std::thread([answer, quit] { answer(quit); }).join();
    }

private:
    int& _asked;
    Answer _pending;
};

struct Handled {
    std::string text;
    bool onMainThread;
};

// The game's side: a quit-reply handler, frames of the director, and the desktop host installed.
class QuitConfirmationTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::MainThreadQueue::instance().drain();
        const std::thread::id main = std::this_thread::get_id();
        HostBridge::instance().setReplyHandler(
            zol::hostreply::QUIT_INFO, [this, main](const std::string& text) {
                // The thread is compared inside the handler, because only there is it known which
                // thread delivered the reply.
                handled.push_back({text, std::this_thread::get_id() == main});
            });
    }
    void TearDown() override {
        HostBridge::instance().setHost(nullptr);
        // The handler captures this fixture, so it must not stay in the shared bridge after the
        // test.
        HostBridge::instance().setReplyHandler(zol::hostreply::QUIT_INFO, nullptr);
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
        // The environment belongs to the process; a value left set would carry over into later
        // tests.
        unsetenv("ZOL_QUIT_ANSWER");
    }

    void frame() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }
    bool requestQuit() { return HostBridge::instance().callHostMethod("quitGame", "()V"); }

    std::vector<Handled> handled;
};

TEST_F(QuitConfirmationTest, TheAnswerReachesTheGameAsTheQuitReplyAtTheNextFrame) {
    const struct {
        const char* what;
        bool quit;
        bool later;  // answered from another thread after the request returned
        const char* reply;
    } cases[] = {
        {"stay at once", false, false, "0"},
        {"leave at once", true, false, "1"},
        {"stay later", false, true, "0"},
        {"leave later", true, true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        handled.clear();
        int asked = 0;
        auto held = std::make_unique<HeldAnswers>(asked);
        HeldAnswers* source = held.get();
        // Only the later cases give up held. In the others it stays here unasked, and source goes
        // unused.
        auto host =
            std::make_unique<QuitConfirmation>(c.later ? std::move(held) : zolhost::fixedAnswers(c.quit));
        QuitConfirmation* confirmation = host.get();
        HostBridge::instance().setHost(std::move(host));

        EXPECT_TRUE(requestQuit());
        if (c.later) {
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(confirmation->isOpen());
            frame();
            EXPECT_TRUE(handled.empty()) << "no answer yet";
            source->answerFromAnotherThread(c.quit);
        }
        EXPECT_FALSE(confirmation->isOpen());
        EXPECT_TRUE(handled.empty()) << "replies wait for the frame, like the phone's";
        frame();
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].text, c.reply);
        EXPECT_TRUE(handled[0].onMainThread);
        // A further frame must not deliver the same reply again.
        frame();
        EXPECT_EQ(handled.size(), 1u);
    }
}

TEST_F(QuitConfirmationTest, OnlyTheQuitRequestIsTakenAndOnlyOneQuestionIsOpenAtATime) {
    int asked = 0;
    auto held = std::make_unique<HeldAnswers>(asked);
    HeldAnswers* source = held.get();
    HostBridge::instance().setHost(std::make_unique<QuitConfirmation>(std::move(held)));

    auto& bridge = HostBridge::instance();
    // Name and signature must both match exactly, down to the capital letter, and a refused call
    // asks nothing.
    EXPECT_FALSE(bridge.callHostMethod("quitGame", "(I)V"));
    EXPECT_FALSE(bridge.callHostMethod("quitGame", "()Z"));
    EXPECT_FALSE(bridge.callHostMethod("QuitGame", "()V"));
    EXPECT_FALSE(bridge.callHostMethod("rateGame", "()V"));
    EXPECT_EQ(asked, 0);

    // The back key pressed again while the question is open opens no second one.
    EXPECT_TRUE(requestQuit());
    // The repeat still counts as taken, though asked stays at 1 and a single reply follows.
    EXPECT_TRUE(requestQuit());
    EXPECT_EQ(asked, 1);
    source->answerFromAnotherThread(false);
    frame();
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].text, "0");

    // Once answered, the next request asks again.
    EXPECT_TRUE(requestQuit());
    EXPECT_EQ(asked, 2);
    source->answerFromAnotherThread(true);
    frame();
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[1].text, "1");
}

TEST_F(QuitConfirmationTest, HeadlessRunsAnswerWhatTheyAreToldAndStayOtherwise) {
    const struct {
        const char* env;  // null: unset
        const char* reply;
    } cases[] = {{nullptr, "0"}, {"0", "0"}, {"1", "1"}, {"", "0"}, {"yes", "0"}};
    // Only the exact text "1" leaves; unset, empty and "yes" all give "0".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        handled.clear();
        if (c.env)
            setenv("ZOL_QUIT_ANSWER", c.env, 1);
        else
            unsetenv("ZOL_QUIT_ANSWER");
        HostBridge::instance().setHost(QuitConfirmation::forHost(true));
        EXPECT_TRUE(requestQuit());
        frame();
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].text, c.reply);
    }
}

TEST_F(QuitConfirmationTest, AWindowedHostWithoutVideoCannotShowTheBoxAndStays) {
    // SDL's video is not running in this process, so no box can be shown: nothing blocks.
    setenv("ZOL_QUIT_ANSWER", "1", 1);  // only headless runs read it
    HostBridge::instance().setHost(QuitConfirmation::forHost(false));
    EXPECT_TRUE(requestQuit());
    frame();
    // With the variable at "1", a "0" here shows it was ignored, and the game still gets its one
    // reply.
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].text, "0");
}

}  // namespace
