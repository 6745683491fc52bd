/*
 * Turns the x positions and times of one drag into page steps and, at release, into an outcome.
 * begin resets the state and takes the first sample; move adds one and returns the change in the
 * capped drag; end takes a last sample before it judges. Samples go into a ring, which speed reads
 * backwards from the newest.
 */
#include "ui/menu/ChapterSwipe.h"

#include <algorithm>
#include <cmath>

namespace zol {

void ChapterSwipe::begin(float x, float time, bool capRight, bool capLeft) {
    active_ = true;
    capRight_ = capRight;
    capLeft_ = capLeft;
    startX_ = x;
    dx_ = 0.f;
    samples_ = 0;
    sample(x, time);
}

float ChapterSwipe::capped(float rawDx) const {
    if (capRight_) rawDx = std::min(rawDx, CAP);
    if (capLeft_) rawDx = std::max(rawDx, -CAP);
    return rawDx;
}

void ChapterSwipe::sample(float x, float time) {
    history_[samples_ % HISTORY] = Sample{x, time};
    ++samples_;
}

float ChapterSwipe::speed() const {
    if (samples_ < 2) return 0.f;
    const Sample& last = history_[(samples_ - 1) % HISTORY];
    // The oldest kept sample still inside the window; a finger that rested for the whole window
    // before lifting finds only itself and has no speed.
    const Sample* from = &last;
    for (int i = samples_ - 2; i >= 0 && i >= samples_ - HISTORY; --i) {
        const Sample& s = history_[i % HISTORY];
        if (last.time - s.time > SPEED_WINDOW) break;
        from = &s;
    }
    const float elapsed = last.time - from->time;
    return elapsed > 0.f ? (last.x - from->x) / elapsed : 0.f;
}

float ChapterSwipe::move(float x, float time) {
    if (!active_) return 0.f;
    sample(x, time);
    // The cap applies to the whole drag, not to the step: with capRight_ set, raw drags of 40, 70
    // and then 45 return 40, 10 and -5.
    const float dx = capped(x - startX_);
    const float step = dx - dx_;
    dx_ = dx;
    return step;
}

ChapterSwipe::Outcome ChapterSwipe::end(float x, float time) {
    if (!active_) return OUTCOME_NONE;
    move(x, time);
    active_ = false;
    const float distance = std::fabs(dx_);
    if (distance <= TAP_SLOP) return OUTCOME_TAP;
    const bool toRight = dx_ >= 0.f;
    const bool blocked = toRight ? capRight_ : capLeft_;
    const float v = speed();
    // Speed must agree with the drag: 30 points right, released at 700 to the left, springs back.
    const bool fling = std::fabs(v) >= FLING_SPEED && (v > 0.f) == toRight;
    if (blocked || (distance <= TURN_DISTANCE && !fling)) return OUTCOME_SPRING_BACK;
    return toRight ? OUTCOME_TURN_RIGHT : OUTCOME_TURN_LEFT;
}

}  // namespace zol
