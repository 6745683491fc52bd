// One frame of unit physics for a crowd: 100 units walking in all directions against the edges
// of the walkable area, sliding, jumping and being launched, with the shipped tuning.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/PhysicsTestUnit.h"
#include "data/Physics.h"

namespace {

using zol::test::PhysicsTestUnit;
using zol::test::TestWorld;

// A unit that starts moving again whenever it settles, so every frame keeps the same mix.
class RestlessUnit : public PhysicsTestUnit {
public:
    explicit RestlessUnit(uint32_t id) : PhysicsTestUnit(id) {}

    void restart() {
        switch (getId() % 4) {
            case 0:
                physics.keys = {getId() % 8 < 4, getId() % 8 >= 4, getId() % 3 == 0, getId() % 3 == 1};
                break;
            case 1:
                physics.shift(getId() % 2 ? 300.f : -300.f);
                break;
            case 2:
                physics.jump(120.f, 420.f, 40.f, false);
                break;
            default:
                physics.fall(-260.f, 520.f);
                break;
        }
    }
    void settleIfDone() {
        const zol::Stance s = physics.stance();
        if (s == zol::STANCE_LAND || s == zol::STANCE_LIE) physics.stopForcedStance();
        if (physics.stance() == zol::STANCE_STAND) restart();
    }
};

void BM_UnitPhysicsFrame(benchmark::State& state) {
    zol::physics::env::walkSpeed = 170.f;
    zol::physics::env::frictionGround = 900.f;
    zol::physics::env::frictionAir = 200.f;
    zol::physics::env::gravity = 1200.f;
    zol::physics::env::maxYVelocity = 600.f;
    TestWorld world;
    std::vector<std::unique_ptr<RestlessUnit>> units;
    for (uint32_t i = 0; i < 100; ++i) {
        units.push_back(std::make_unique<RestlessUnit>(i));
        RestlessUnit& u = *units.back();
        u.walkSpeed = 170;
        u.setScene(&world);
        u.physics.reset(80.f + 7.f * i, 0.f, 100.f + 3.f * i);
        u.restart();
    }
    for (auto _ : state) {
        for (auto& u : units) {
            u->physics.refresh(1.f / 60.f);
            u->settleIfDone();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(units.size()));
    zol::physics::env::setDefaults();
}
BENCHMARK(BM_UnitPhysicsFrame);

}  // namespace
