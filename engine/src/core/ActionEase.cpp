/*
 * Bends the progress of an interval action by a curve. Each wrapper runs on its own clock of the
 * same duration as the inner action, passes its progress through ease and hands the result to the
 * inner update, so the inner action isn't stepped here. The curves are plain functions of 0..1
 * that start at 0 and end at 1, and some leave that range in between. Two macros stamp out most
 * wrapper classes; the elastic pair, which takes a period, is written out.
 */
#include "engine/ActionEase.h"

#include <cmath>

#include "engine/Factory.h"

namespace engine {

namespace easing {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
}  // namespace

float powerIn(float t, float rate) { return std::pow(t, rate); }
// The inverse of powerIn: with rate 2, powerIn takes 0.5 to 0.25 and this takes 0.25 back to 0.5.
float powerOut(float t, float rate) { return std::pow(t, 1.f / rate); }
float powerInOut(float t, float rate) {
    // Doubling t splits the curve into two halves that meet at 0.5. With rate 2, 0.75 becomes 1.5
    // and gives 1 - 0.5 * 0.25 = 0.875.
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

// The bare formula gives about 0.001 at t = 0, so the start is pinned to 0 exactly; exponentialOut
// does the same at its end.
float exponentialIn(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
float exponentialOut(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
float exponentialInOut(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    if (t < 0.5f) return 0.5f * std::pow(2.f, 20.f * t - 10.f);
    return 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
}

float sineIn(float t) { return 1.f - std::cos(t * kPi * 0.5f); }
float sineOut(float t) { return std::sin(t * kPi * 0.5f); }
float sineInOut(float t) { return 0.5f * (1.f - std::cos(kPi * t)); }

float quadIn(float t) { return t * t; }
float quadOut(float t) { return t * (2.f - t); }
float quadInOut(float t) { return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t; }

// Dips below 0 before it rises: t = 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((kBack + 1.f) * t - kBack); }
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kBack + 1.f) * t + kBack) + 1.f;
}
float backInOut(float t) {
    const float s = kBack * 1.525f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

float bounceOut(float t) {
    // Four parabolas of equal steepness. As n equals d * d, neighbouring arcs meet at 1, and the
    // added constant is the height of an arc's lowest point, such as 0.75 for the second.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float bounceIn(float t) { return 1.f - bounceOut(1.f - t); }
float bounceInOut(float t) {
    return t < 0.5f ? 0.5f * bounceIn(t * 2.f) : 0.5f * bounceOut(t * 2.f - 1.f) + 0.5f;
}

float elasticIn(float t, float period) {
    // The decaying sine doesn't hit 0 and 1 exactly at both ends, so those are returned as they
    // are.
    if (t <= 0.f || t >= 1.f) return t;
    // A quarter period of shift makes the sine -1 at the end, so the result arrives at 1.
    float s = period / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}
float elasticOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t;
    float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

}  // namespace easing

// --- ActionEase ------------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // Without an inner action the init fails; the other methods use _inner unchecked.
    if (!action) return false;
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // At the end the curve is bypassed, so the inner action gets exactly 1 and finishes. Before
    // that the value may lie outside 0..1 for the back and elastic curves, which inner actions
    // must bear.
    if (_target) _inner->update(t >= 1.f ? 1.f : ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::initWithAction(action);
}

namespace {

// The reversed inner action wrapped in the mirrored easing, or null without a reverse.
template <typename Ease, typename... Args>
ActionEase* reversedEase(ActionInterval* inner, Args... args) {
    ActionInterval* r = inner->reverse();
    return r ? Ease::create(r, args...) : nullptr;
}

}  // namespace

// Formula is pasted into ease, so its t and _rate mean that method's parameter and member. clone
// copies the inner action too, because an inner action holds running state that two wrappers can't
// share.
#define ENGINE_DEFINE_RATE_EASE(Name, Mirror, Formula)                                          \
    Name* Name::create(ActionInterval* action, float rate) {                                    \
        auto* ease = new Name();                                                                \
        return finishCreate(ease, ease->initWithAction(action, rate));                          \
    }                                                                                           \
    Name* Name::clone() const { return create(_inner->clone(), _rate); }                        \
    ActionEase* Name::reverse() const { return reversedEase<Mirror>(_inner.get(), _rate); }     \
    float Name::ease(float t) const { return Formula; }

// In and Out name each other as mirror and InOut names itself, so reversing twice comes back to
// the first class.
ENGINE_DEFINE_RATE_EASE(EaseIn, EaseOut, easing::powerIn(t, _rate))
ENGINE_DEFINE_RATE_EASE(EaseOut, EaseIn, easing::powerOut(t, _rate))
ENGINE_DEFINE_RATE_EASE(EaseInOut, EaseInOut, easing::powerInOut(t, _rate))
#undef ENGINE_DEFINE_RATE_EASE

#define ENGINE_DEFINE_EASE(Name, Mirror, Function)                                              \
    Name* Name::create(ActionInterval* action) {                                                \
        auto* ease = new Name();                                                                \
        return finishCreate(ease, ease->initWithAction(action));                                \
    }                                                                                           \
    Name* Name::clone() const { return create(_inner->clone()); }                               \
    ActionEase* Name::reverse() const { return reversedEase<Mirror>(_inner.get()); }            \
    float Name::ease(float t) const { return easing::Function(t); }

ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, exponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, exponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, exponentialInOut)
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, sineInOut)
ENGINE_DEFINE_EASE(EaseQuadIn, EaseQuadOut, quadIn)
ENGINE_DEFINE_EASE(EaseQuadOut, EaseQuadIn, quadOut)
ENGINE_DEFINE_EASE(EaseQuadInOut, EaseQuadInOut, quadInOut)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, backIn)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, backOut)
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, backInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceOut)
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, bounceInOut)
#undef ENGINE_DEFINE_EASE

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticIn();
    // The period is stored in _rate, from which clone, reverse and ease read it.
    return finishCreate(ease, ease->initWithAction(action, period));
}
EaseElasticIn* EaseElasticIn::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseElasticIn::reverse() const { return reversedEase<EaseElasticOut>(_inner.get(), _rate); }
float EaseElasticIn::ease(float t) const { return easing::elasticIn(t, _rate); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new EaseElasticOut();
    return finishCreate(ease, ease->initWithAction(action, period));
}
EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _rate); }
ActionEase* EaseElasticOut::reverse() const { return reversedEase<EaseElasticIn>(_inner.get(), _rate); }
float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, _rate); }

}  // namespace engine
