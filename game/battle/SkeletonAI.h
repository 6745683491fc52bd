#pragma once

#include "battle/MobAI.h"

// A swordsman with a short cut and a long lunge: the cut is traded for the lunge when the hero is
// 400 or more away in x, it walks straight in for the cut and z first otherwise.
namespace zol {

class SkeletonAI : public MobAI {
public:
    static constexpr int SKILL_CUT = 20020;
    static constexpr int SKILL_LUNGE = 20021;
    static constexpr float LUNGE_FROM = 400.f;

    using MobAI::MobAI;
    Skill* getRandomSkill() override;
    bool moveToTarget(bool zFirst, float tolX, float tolZ) override;
};

}  // namespace zol
