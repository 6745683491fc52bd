#pragma once

#include <chrono>

namespace zolhost {

// Keeps a window's frames at a fixed rate. With vsync, presenting waits for the display and nothing
// else is needed; but some drivers accept a swap interval and never wait (virtual and off-screen
// displays), so the pacer watches how long a frame takes from its start to the end of presenting.
// While that is under three quarters of an interval the display is not pacing (or refreshes faster
// than the rate asked for) and the pacer sleeps to the next deadline instead. A late frame starts
// the next one at once, without bursts to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(Clock::duration interval, bool vsync) : _interval(interval), _vsync(vsync) {}

    // The frame begins (after any wait the pacer asked for).
    void frameStarted(Clock::time_point now) { _frameStart = now; }
    // The frame was presented; returns when the next frame should start (`now`: at once).
    Clock::time_point framePresented(Clock::time_point now);

    // Whether presenting currently waits for the display (so the pacer does not sleep).
    bool displayPaces() const { return _displayPaces; }

private:
    Clock::duration _interval;
    bool _vsync;
    bool _displayPaces = false;
    bool _measured = false;
    Clock::duration _busy{};  // running mean of frame start to presented
    Clock::time_point _frameStart{};
    Clock::time_point _deadline{};
};

}  // namespace zolhost
