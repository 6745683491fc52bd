#pragma once

namespace zol {

// The gesture on the chapter carousel, apart from any node: a drag follows the finger, capped at
// CAP points where no page can come in; on release it is a tap (within TAP_SLOP points), a spring
// back, or a turn to the neighbouring chapter (beyond TURN_DISTANCE, or a fling: a short drag
// released at FLING_SPEED or faster in its own direction). Times are seconds of the caller's clock.
class ChapterSwipe {
public:
    enum Outcome {
        OUTCOME_NONE = -1,
        OUTCOME_TAP = 0,
        OUTCOME_SPRING_BACK = 1,
        OUTCOME_TURN_RIGHT = 2,
        OUTCOME_TURN_LEFT = 3
    };

    static constexpr float TAP_SLOP = 10.f;
    static constexpr float TURN_DISTANCE = 50.f;
    static constexpr float CAP = 50.f;
    static constexpr float FLING_SPEED = 600.f;  // points per second
    // The release speed is measured over the last stretch of the drag, so a finger that stopped
    // before lifting does not fling.
    static constexpr float SPEED_WINDOW = 0.1f;

    // capRight: the finger may not pull more than CAP to the right (no previous page), and the same
    // for the left.
    void begin(float x, float time, bool capRight, bool capLeft);
    // The distance the pages move for this sample (the change of the capped drag).
    float move(float x, float time);
    Outcome end(float x, float time);

    bool active() const { return active_; }
    float dx() const { return dx_; }
    // Points per second at the last sample, positive to the right.
    float speed() const;
    void cancel() { active_ = false; }

private:
    static constexpr int HISTORY = 32;
    struct Sample {
        float x = 0.f;
        float time = 0.f;
    };

    float capped(float rawDx) const;
    void sample(float x, float time);

    bool active_ = false;
    bool capRight_ = false;
    bool capLeft_ = false;
    float startX_ = 0.f;
    float dx_ = 0.f;
    Sample history_[HISTORY];  // the latest samples, a ring
    int samples_ = 0;          // how many were taken since begin
};

}  // namespace zol
