#pragma once

#include <map>

namespace zol {

// One skill's cooldown timer. State 0 cooling, 1 finished during the last update, 2 ready.
struct Cooldown {
    int id = 0;
    int state = 2;
    float progress = 1.f;
    int remaining = 0;
    int total = 0;

    void start(int skillId, int durationMs);
    void reset();
    void update(int elapsedMs);
};

// The cooldowns of one unit, by skill id.
class CooldownManager {
public:
    void start(int id, int durationMs);
    void reset(int id);
    void resetAll();
    Cooldown* getCooldown(int id);
    const Cooldown* getCooldown(int id) const;
    void update(int elapsedMs);

private:
    std::map<int, Cooldown> _cooldowns;
};

}  // namespace zol
