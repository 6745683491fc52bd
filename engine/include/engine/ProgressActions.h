#pragma once

#include "engine/ActionInterval.h"

namespace engine {

// Moves a ProgressTimer's percentage to a value, starting from wherever the timer stands when the
// action starts (so a second one run over a first picks up where the first had got to). On any
// other node it does nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, float percentage);

private:
    float _to = 0.f;
    float _from = 0.f;
};

// Moves a ProgressTimer's percentage between two given values.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

private:
    float _from = 0.f;
    float _to = 0.f;
};

}  // namespace engine
