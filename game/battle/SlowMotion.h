#pragma once

namespace engine {
class Scheduler;
}

namespace zol {

// Slows the whole game for a moment through the main scheduler's time scale. Its durations run in
// game time: the game scene steps it with the scaled frame time.
class SlowMotion {
public:
    enum Type : int { SLOWMO_NONE = -1, SLOWMO_LIGHT = 0, SLOWMO_MEDIUM = 1, SLOWMO_HEAVY = 2 };

    // On the engine's main scheduler (GameContext::rootScheduler), which every battle node runs under.
    SlowMotion();
    // Not owned; null slows nothing but still keeps the time.
    explicit SlowMotion(engine::Scheduler* scheduler);

    // A stronger type takes over for `seconds`; one not stronger adds its seconds, to at most 0.2 s.
    // Either way the time scale becomes the given type's. Negative types are ignored.
    void start(int type, float seconds);
    void doUpdate(float dt);

    int getCurrent() const { return _current; }
    float getRemaining() const { return _remaining; }
    bool isRunning() const { return _current != SLOWMO_NONE; }

    static float getSlowMotionTimeScale(int type);

private:
    void setTimeScale(float scale);

    engine::Scheduler* _scheduler;
    int _current = SLOWMO_NONE;
    float _remaining = 0.f;
};

}  // namespace zol
