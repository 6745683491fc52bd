/*
 * Keeps one countdown for the strongest slow motion running and writes a scale to the scheduler on
 * each accepted start and again when the countdown ends. After start(), doUpdate() has to be
 * stepped until it restores full speed.
 */
#include "battle/SlowMotion.h"

#include <algorithm>

#include "app/GameContext.h"
#include "engine/Scheduler.h"

namespace zol {

namespace {

// A weaker slow motion during a stronger one only keeps it going briefly.
constexpr float kMaxExtension = 0.2f;

}  // namespace

SlowMotion::SlowMotion() : SlowMotion(GameContext::rootScheduler) {}

SlowMotion::SlowMotion(engine::Scheduler* scheduler) : _scheduler(scheduler) {}

float SlowMotion::getSlowMotionTimeScale(int type) {
    if (type < 0) return 1.f;
    if (type == SLOWMO_LIGHT) return 0.6f;
    if (type == SLOWMO_MEDIUM) return 0.4f;
    return 0.2f;
}

void SlowMotion::start(int type, float seconds) {
    if (type < 0) return;
    // The idle value is -1, so from idle each accepted type takes this branch with its full
    // duration.
    if (type > _current) {
        _current = type;
        _remaining = seconds;
    } else {
        _remaining = std::min(_remaining + seconds, kMaxExtension);
    }
    setTimeScale(getSlowMotionTimeScale(type));
}

void SlowMotion::doUpdate(float dt) {
    if (_current == SLOWMO_NONE) return;
    _remaining -= dt;
    if (_remaining > 0.f) return;
    _current = SLOWMO_NONE;
    _remaining = 0.f;
    setTimeScale(1.f);
}

void SlowMotion::setTimeScale(float scale) {
    if (_scheduler) _scheduler->setTimeScale(scale);
}

}  // namespace zol
