/*
 * Changes the pace of an interval action without changing the action itself. The free functions
 * hold the curves, and the classes wrap an inner action and pass it bent progress. Timing stays
 * with the inherited ActionInterval::step, which calls update with linear progress;
 * ActionEase::update puts that through the virtual ease and hands the result to the inner action.
 * A concrete class therefore supplies little more than its curve, a factory, a clone and a
 * reverse.
 */
#pragma once

#include "engine/ActionInterval.h"
#include "engine/RefPtr.h"

namespace engine {

// Easing curves: progress t in 0..1 to eased progress (0 -> 0, 1 -> 1).
namespace easing {
// With rate 2, halfway in time gives 0.5^2 = 0.25 for In and 0.5^(1/2), about 0.71, for Out. Rate
// 1 leaves progress unchanged, and Out needs a rate other than 0.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float quadInOut(float t);
// The back and elastic curves overshoot, so an inner action must cope with progress below 0 or
// above 1.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
}  // namespace easing

// Wraps an interval action and feeds it eased progress. A null inner action gives null.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner.get(); }
    ActionEase* clone() const override = 0;
    // Returns the base type because the reverse may be a different curve class from this one.
    ActionEase* reverse() const override = 0;
    // Start and stop have to reach the inner action too, since it is driven only through this
    // wrapper.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    // Keeps the inner action alive. A clone needs a copy of it rather than a shared pointer, as an
    // action runs on one node at a time.
    RefPtr<ActionInterval> _inner;
};

// Eases with a rate (EaseIn: t^rate; EaseOut: t^(1/rate); EaseInOut: both halves).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    // The elastic classes add no field of their own, so for them this holds the period.
    float _rate = 2.f;
};

#define ENGINE_DECLARE_RATE_EASE(Name)                           \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        ActionEase* reverse() const override;                    \
                                                                 \
    protected:                                                   \
        float ease(float t) const override;                      \
    };

// No semicolon follows, because the macro body already ends with one.
ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
#undef ENGINE_DECLARE_RATE_EASE

#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        ActionEase* reverse() const override;        \
                                                     \
    protected:                                       \
        float ease(float t) const override;          \
    };

ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseQuadIn)
ENGINE_DECLARE_EASE(EaseQuadOut)
ENGINE_DECLARE_EASE(EaseQuadInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
#undef ENGINE_DECLARE_EASE

// Elastic easing with a period (0.3 by default).
class EaseElasticIn : public EaseRateAction {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

// Swings around the end value as it settles, where EaseElasticIn swings around the start value
// before it takes off.
class EaseElasticOut : public EaseRateAction {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
