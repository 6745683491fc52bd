#pragma once

#include "battle/MobAI.h"

// A wolf: it circles with feint jumps beside the hero, leaps onto it from exactly 300 away, trots
// in when close, and leaps away now and then instead of biting.
namespace zol {

class WolfAI : public MobAI {
public:
    static constexpr int GIVE_UP_FACTOR = 40;
    static constexpr float JUMP_HEIGHT = 150.f;
    static constexpr float FEINT_X = 150.f;
    static constexpr float FEINT_Z = 90.f;
    static constexpr float EVADE_JUMP_X = 280.f;
    static constexpr float CLOSE_X = 250.f;
    static constexpr float OFF_DEPTH = 110.f;
    static constexpr float TROT_X = 300.f;
    static constexpr float TROT_TOL_X = 40.f;
    static constexpr float TROT_TOL_Z = 5.f;

    using MobAI::MobAI;
    void updateChase() override;
    void updateAttack() override;
    void jumpFeint();
    void jumpAwayToEvade();
};

}  // namespace zol
