#pragma once

#include <chrono>

namespace engine {

// The game as a host sees it. The game implements it; a host never calls it directly but through
// AppLifecycle, which keeps the calls in their order.
class Application {
public:
    virtual ~Application() = default;
    // The GL surface exists and the director has its frame size. Sets the game up and runs its first
    // scene. False when the game cannot run (it has logged why); the host then stops with an error.
    virtual bool launch() = 0;
    // The director has a new frame size (a resized window, a turned phone).
    virtual void frameResized() = 0;
    // The app left the screen; nothing is drawn until enterForeground.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // What the process ends with once the game ended on its own (0 = success); a game run by a
    // script (a bot, a replay) reports its outcome this way.
    virtual int exitStatus() const { return 0; }
    // The process is about to end (the window closed, the game ended): the last chance to store.
    virtual void willEnd() {}
};

// What both hosts drive: the platform's events in, the application's calls out, in this order:
// - launch once, on the first surfaceReady; a later surfaceReady (the platform made the surface
//   again) only passes its size on;
// - background and foreground alternate, and only reach a launched application (a second pause in
//   a row, or a resume without a pause, does nothing);
// - frames tick the director only after a launch that worked; a failed launch stays failed.
// Sizes of zero or below are not frames and are ignored.
class AppLifecycle {
public:
    enum class State { WAITING_FOR_SURFACE, RUNNING, IN_BACKGROUND, FAILED, ENDED };

    // The application must outlive this object.
    explicit AppLifecycle(Application& app) : _app(app) {}

    // The host's GL surface is current, with this size in pixels. False when the application could
    // not launch, now or before.
    bool surfaceReady(int width, int height);
    void surfaceResized(int width, int height);
    void pause();
    void resume();
    // One frame of dt seconds. False when no frame ran: not launched, failed, or the game ended.
    bool frame(float dt);

    State state() const { return _state; }
    // The game asked to end (the host then closes).
    bool isEnded() const;
    int exitStatus() const { return _app.exitStatus(); }
    // The host is closing: a launched application hears it once.
    void end();

private:
    bool setFrameSize(int width, int height);

    Application& _app;
    State _state = State::WAITING_FOR_SURFACE;
};

// Seconds between frames measured on the wall clock, as hosts that pace by the display need them: 0
// for the first frame, at most MAX_STEP so a stall (a breakpoint, a slow load) is not one huge step.
class FrameClock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr float MAX_STEP = 0.25f;

    float tick(Clock::time_point now);
    // The next tick counts as a first frame again (after the app comes back from the background).
    void restart() { _started = false; }

private:
    Clock::time_point _last{};
    bool _started = false;
};

}  // namespace engine
