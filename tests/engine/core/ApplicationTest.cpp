// The seam a host drives, with a stand-in application that writes down what reaches it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"

using engine::AppLifecycle;
using engine::Director;
using engine::FrameClock;

namespace {

// Reads the size from the director and not from the host's arguments, so a journal entry shows
// what the director already knew when the callback ran.
std::string frameSize() {
    const engine::Size& size = Director::getInstance()->getFrameSize();
    return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
}

// Appends one word with a trailing space for each callback, so a whole run can be compared as a
// single string. Stopping the animation in the background is what keeps frames from being counted
// there.
class RecordingApplication : public engine::Application {
public:
    // The argument is what launch returns; false stages a launch that fails.
    explicit RecordingApplication(bool launches = true) : _launches(launches) {}
    bool launch() override {
        journal += "launch@" + frameSize() + " ";
        return _launches;
    }
    void frameResized() override { journal += "resized@" + frameSize() + " "; }
    // As a game does: nothing ticks or draws while away.
    void enterBackground() override {
        journal += "background ";
        Director::getInstance()->stopAnimation();
    }
    void enterForeground() override {
        journal += "foreground ";
        Director::getInstance()->startAnimation();
    }
    void willEnd() override { journal += "end "; }

    std::string journal;

private:
    bool _launches;
};

class AppLifecycleTest : public ::testing::Test {
protected:
    // The director is one object shared by the whole process, so it is reset before and after each
    // test to keep sizes, scenes and frame counts apart.
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
    }

    // Plays the host's calls: S surface ready (800x480), s surface ready again (1024x768),
    // Z resized (1280x720), 0 a resize to 0 x 720, P pause, R resume, F a frame ("tick" when the
    // director ran a frame).
    static std::string play(AppLifecycle& lifecycle, RecordingApplication& app, const std::string& calls) {
        auto* director = Director::getInstance();
        for (char call : calls) {
            switch (call) {
                case 'S': lifecycle.surfaceReady(800, 480); break;
                case 's': lifecycle.surfaceReady(1024, 768); break;
                case 'Z': lifecycle.surfaceResized(1280, 720); break;
                case '0': lifecycle.surfaceResized(0, 720); break;
                case 'P': lifecycle.pause(); break;
                case 'R': lifecycle.resume(); break;
                case 'F': {
                    // The director's own count tells whether a frame really ran. A stopped
                    // director leaves it unchanged, so an F while paused adds no tick.
                    const uint64_t before = director->getTotalFrames();
                    lifecycle.frame(1.f / 60.f);
                    if (director->getTotalFrames() != before) app.journal += "tick ";
                    break;
                }
                // A mistyped letter in a table row fails the test instead of being passed over.
                default: ADD_FAILURE() << "no call " << call;
            }
        }
        // Returns the journal from its start, including entries made before this call to play.
        return app.journal;
    }
};

}  // namespace

TEST_F(AppLifecycleTest, CallsReachTheApplicationOnceEachAndInOrder) {
    // Rows are read letter by letter. In SPFFRF the two frames after the pause leave no tick, and
    // the one after the resume does. In SZ0F the resize to zero width is dropped, so just the one
    // to 1280x720 is reported.
    struct Case {
        const char* calls;
        const char* journal;
    } cases[] = {
        {"FPRZ", ""},  // nothing before the surface; the size waits in the director
        {"S", "launch@800x480 "},
        {"SFF", "launch@800x480 tick tick "},
        {"SsF", "launch@800x480 resized@1024x768 tick "},  // the surface made again: no second launch
        {"SZ0F", "launch@800x480 resized@1280x720 tick "},
        {"SPFFRF", "launch@800x480 background foreground tick "},
        {"SPPRR", "launch@800x480 background foreground "},  // repeats do nothing
        {"SRP", "launch@800x480 background "},                 // a resume without a pause does nothing
        {"SPZR", "launch@800x480 background resized@1280x720 foreground "},
    };
    for (const Case& c : cases) {
        // The size from an earlier row would otherwise remain in the director, which keeps it even
        // when no launch took place.
        Director::getInstance()->reset();
        RecordingApplication app;
        AppLifecycle lifecycle(app);
        EXPECT_EQ(play(lifecycle, app, c.calls), c.journal) << c.calls;
    }
}

TEST_F(AppLifecycleTest, StatesFollowTheCalls) {
    RecordingApplication app;
    AppLifecycle lifecycle(app);
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::WAITING_FOR_SURFACE);
    // A refused surface leaves the state waiting, so the proper size that follows can still
    // launch.
    EXPECT_FALSE(lifecycle.surfaceReady(0, 480)) << "not a frame";
    EXPECT_EQ(app.journal, "");
    EXPECT_TRUE(lifecycle.surfaceReady(640, 400));
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::RUNNING);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(640.f, 400.f));
    lifecycle.pause();
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::IN_BACKGROUND);
    EXPECT_TRUE(lifecycle.frame(1.f / 60.f)) << "the director still hands over posted work";
    lifecycle.resume();
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::RUNNING);
}

TEST_F(AppLifecycleTest, AFailedLaunchStaysFailed) {
    RecordingApplication app(false);
    AppLifecycle lifecycle(app);
    // The false from launch is passed on to the host, and the failed state is final: no later
    // surface, resume or frame leaves it.
    EXPECT_FALSE(lifecycle.surfaceReady(800, 480));
    EXPECT_EQ(lifecycle.state(), AppLifecycle::State::FAILED);
    EXPECT_FALSE(lifecycle.surfaceReady(800, 480)) << "no second launch";
    EXPECT_FALSE(lifecycle.frame(1.f / 60.f));
    // The launch entry comes from the first call above; the four calls played here add nothing.
    EXPECT_EQ(play(lifecycle, app, "ZPRF"), "launch@800x480 ");
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

TEST_F(AppLifecycleTest, FramesStopWhenTheGameEnds) {
    RecordingApplication app;
    AppLifecycle lifecycle(app);
    ASSERT_TRUE(lifecycle.surfaceReady(800, 480));
    EXPECT_TRUE(lifecycle.frame(1.f / 60.f));
    EXPECT_FALSE(lifecycle.isEnded());
    // Just a request: the director ends during its next frame, which is why one more frame is run
    // before isEnded is checked.
    Director::getInstance()->end();
    lifecycle.frame(1.f / 60.f);  // the frame in which the end takes effect
    EXPECT_TRUE(lifecycle.isEnded());
    EXPECT_FALSE(lifecycle.frame(1.f / 60.f));
}

TEST_F(AppLifecycleTest, TheEndReachesALaunchedApplicationOnce) {
    RecordingApplication app;
    AppLifecycle lifecycle(app);
    // An end without a launch isn't reported, and it doesn't stop the launch that follows.
    lifecycle.end();  // before any launch: nothing to store
    EXPECT_EQ(app.journal, "");
    ASSERT_TRUE(lifecycle.surfaceReady(800, 480));
    lifecycle.pause();  // closed while in the background
    lifecycle.end();
    // The second call is ignored, so the application hears of the end once.
    lifecycle.end();
    EXPECT_EQ(app.journal, "launch@800x480 background end ");
    EXPECT_FALSE(lifecycle.frame(1.f / 60.f));
    RecordingApplication failing(false);
    AppLifecycle failed(failing);
    failed.surfaceReady(800, 480);
    // An application whose launch failed has nothing to close, so it gets no end entry.
    failed.end();
    EXPECT_EQ(failing.journal, "launch@800x480 ");
}

// The clock is handed its time points, so the test can stage stalls and jumps without waiting. A
// step is the difference from the tick before, held between 0 and MAX_STEP.
TEST(FrameClockTest, StepsAreWallClockSecondsFromZeroAndCapped) {
    using namespace std::chrono_literals;
    const FrameClock::Clock::time_point t0{};
    FrameClock clock;
    EXPECT_EQ(clock.tick(t0 + 5s), 0.f) << "the first frame";
    EXPECT_NEAR(clock.tick(t0 + 5s + 16ms), 0.016f, 1e-6f);
    EXPECT_EQ(clock.tick(t0 + 5s + 16ms), 0.f) << "no time passed";
    // Almost four seconds have passed since the last tick; without the cap, timers and actions
    // would leap ahead by that much.
    EXPECT_EQ(clock.tick(t0 + 9s), FrameClock::MAX_STEP) << "a stall is one capped step";
    EXPECT_EQ(clock.tick(t0 + 8s), 0.f) << "a clock going back";
    // Forgets the last time point. The gap of more than 50 s up to the next tick then gives 0,
    // where a stall would give the capped step.
    clock.restart();
    EXPECT_EQ(clock.tick(t0 + 60s), 0.f) << "back from the background";
    EXPECT_NEAR(clock.tick(t0 + 60s + 33ms), 0.033f, 1e-6f);
}
