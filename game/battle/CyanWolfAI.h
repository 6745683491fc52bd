#pragma once

#include "battle/MobAI.h"

// A wolf whose spacing follows the chosen skill: bites at once, keeps 90 or 150 units off before
// the longer attacks (closing to 210 when further), and, as the level's boss, counters on
// standing up with its whirl.
namespace zol {

class CyanWolfAI : public MobAI {
public:
    static constexpr int GIVE_UP_FACTOR = 40;
    static constexpr int SKILL_COUNTER = 20015;
    static constexpr float SPACING_NEAR = 90.f;
    static constexpr float SPACING_FAR = 150.f;
    static constexpr float SPACING_MAX = 210.f;

    using MobAI::MobAI;
    void updateChase() override;
    void onStandup() override { counterOnStandup(SKILL_COUNTER); }
};

}  // namespace zol
