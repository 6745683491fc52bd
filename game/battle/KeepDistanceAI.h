#pragma once

#include "battle/MobAI.h"

// Casters that keep their distance: inside the chosen skill's range but closer than half of it
// they back away along x, unless a boundary is near, where they attack at once. The witch does
// only that; the little devil also counters on standing up when it is the level's boss.
namespace zol {

class KeepDistanceAI : public MobAI {
public:
    static constexpr int GIVE_UP_FACTOR = 40;

    using MobAI::MobAI;
    void updateChase() override;
};

class WitchAI : public KeepDistanceAI {
public:
    using KeepDistanceAI::KeepDistanceAI;
};

class LittleDevilAI : public KeepDistanceAI {
public:
    static constexpr int SKILL_COUNTER = 20257;

    using KeepDistanceAI::KeepDistanceAI;
    void onStandup() override { counterOnStandup(SKILL_COUNTER); }
};

}  // namespace zol
