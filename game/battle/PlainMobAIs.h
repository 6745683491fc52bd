#pragma once

#include "battle/MobAI.h"

// The behaviours that are the base one under another name, and the one that does nothing.
namespace zol {

class DummyMobAI : public MobAI {
public:
    using MobAI::MobAI;
};

class ZombieAI : public MobAI {
public:
    using MobAI::MobAI;
};

class Boss1AI : public MobAI {
public:
    using MobAI::MobAI;
};

class Boss2AI : public MobAI {
public:
    using MobAI::MobAI;
};

class VoidMobAI : public MobAI {
public:
    using MobAI::MobAI;
    void update(float) override {}
};

}  // namespace zol
