/*
 * Interval actions that animate the percentage of a ProgressTimer, by linear interpolation from
 * _from to _to. One takes its start from the target when it begins, the other has both ends fixed
 * at creation.
 */
#include "engine/ProgressActions.h"

#include "engine/Factory.h"
#include "engine/ProgressTimer.h"

namespace engine {

namespace {
void setPercentageOf(Node* target, float percentage) {
    // A target that is not a ProgressTimer is left alone.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(percentage);
}
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    return finishCreate(action, action->initWithDuration(duration, percentage));
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    _to = percentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

// The start is read here and not in create, so a clone or a second run sets out from the
// percentage shown at that moment.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    _from = timer ? timer->getPercentage() : 0.f;
}

// From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35.
void ProgressTo::update(float t) { setPercentageOf(_target, _from + (_to - _from) * t); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    return finishCreate(action, action->initWithDuration(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    _from = fromPercentage;
    _to = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::update(float t) { setPercentageOf(_target, _from + (_to - _from) * t); }

}  // namespace engine
