#pragma once

#include "battle/MobAI.h"

// A turret that never walks: once every four seconds of its own clock, in the second it was given
// when it spawned, it fires one of its ready skills, and only while standing.
namespace zol {

class ScareCrowAI : public MobAI {
public:
    static constexpr int CYCLE_SECONDS = 4;

    using MobAI::MobAI;
    void update(float dt) override;
    void updateAttack() override;
    virtual void enterIdleState();
    virtual void updateIdle();

    float getElapsed() const { return elapsed; }

private:
    float elapsed = 0.f;
};

}  // namespace zol
