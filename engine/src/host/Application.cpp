/*
 * Takes the app object through its life from the platform's surface, pause, resume, frame and end
 * events, and measures the time between frames. The first usable surface launches the app and
 * settles RUNNING or FAILED; from then on pause and resume swap RUNNING with IN_BACKGROUND. Each
 * event checks the state first, so pause, resume, frame and end do nothing when they come at the
 * wrong time.
 */
#include "engine/Application.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ResidentMemory.h"

namespace engine {

bool AppLifecycle::setFrameSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("AppLifecycle: a surface of %d x %d is not a frame; ignored", width, height);
        return false;
    }
    Director::getInstance()->setFrameSize(float(width), float(height));
    return true;
}

bool AppLifecycle::surfaceReady(int width, int height) {
    if (_state == State::FAILED) return false;
    if (_state != State::WAITING_FOR_SURFACE) {
        // The platform made the surface again (a phone does after losing its GL context).
        surfaceResized(width, height);
        return true;
    }
    // A refused size leaves the state at WAITING_FOR_SURFACE, so a later call with a real size can
    // still launch. A failed launch is final: FAILED is turned away at the top.
    if (!setFrameSize(width, height)) return false;
    keepHeapCompact();
    _state = _app.launch() ? State::RUNNING : State::FAILED;
    return _state == State::RUNNING;
}

void AppLifecycle::surfaceResized(int width, int height) {
    if (!setFrameSize(width, height)) return;
    // Before the launch the size only waits in the director: launch applies it.
    if (_state == State::RUNNING || _state == State::IN_BACKGROUND) _app.frameResized();
}

void AppLifecycle::pause() {
    if (_state != State::RUNNING) return;
    _state = State::IN_BACKGROUND;
    _app.enterBackground();
}

void AppLifecycle::resume() {
    if (_state != State::IN_BACKGROUND) return;
    _state = State::RUNNING;
    _app.enterForeground();
}

bool AppLifecycle::frame(float dt) {
    if (_state != State::RUNNING && _state != State::IN_BACKGROUND) return false;
    auto* director = Director::getInstance();
    if (director->isEnded()) return false;
    // In the background the director only hands over what other threads posted.
    director->mainLoop(dt);
    return true;
}

void AppLifecycle::end() {
    if (_state != State::RUNNING && _state != State::IN_BACKGROUND) return;
    // Set before the app is told, so willEnd runs at most once, even if it calls back into end.
    _state = State::ENDED;
    _app.willEnd();
}

bool AppLifecycle::isEnded() const { return Director::getInstance()->isEnded(); }

float FrameClock::tick(Clock::time_point now) {
    const bool first = !_started;
    const float step = std::chrono::duration<float>(now - _last).count();
    _last = now;
    _started = true;
    // The first tick has no earlier time to measure from, and a clock that did not move forward
    // also gives 0.
    if (first || !(step > 0.f)) return 0.f;
    return std::min(step, MAX_STEP);
}

}  // namespace engine
