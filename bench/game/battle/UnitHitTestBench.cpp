// The per-frame hit test of one attacker against a crowd: a new strike every frame (so every
// target in reach is struck), half of the crowd in reach and depth, the rest out of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/CombatWorld.h"
#include "battle/Skill.h"
#include "data/Option.h"

namespace {

using zol::test::CombatTestUnit;
using zol::test::CombatWorld;

void BM_HitTestAgainstCrowd(benchmark::State& state) {
    zol::option::disableSound = 1;
    const int crowd = static_cast<int>(state.range(0));
    CombatWorld world;
    CombatTestUnit hero(zol::OBJECT_PLAYER, 1, zol::CAMP_HERO);
    world.add(hero);
    hero.place(500.f, 0.f, 300.f);
    hero.crtRate = -100;
    std::vector<std::unique_ptr<CombatTestUnit>> mobs;
    for (int i = 0; i < crowd; ++i) {
        mobs.push_back(std::make_unique<CombatTestUnit>(zol::OBJECT_MOB, 10 + i, zol::CAMP_MOB));
        mobs.back()->unitFlags = zol::Unit::UNIT_FLAG_NO_REACTION;  // they stay where they are
        mobs.back()->hp = mobs.back()->maxHp = 1 << 30;
        world.add(*mobs.back());
        mobs.back()->place(i % 2 ? 530.f : 900.f, 0.f, 300.f + static_cast<float>(i % 5));
    }
    zol::SkillData data;
    data.id = 10001;
    data.attack = 10;
    data.actCount = 1;
    data.acts[0].act = "punch";
    data.acts[0].loop = 1;
    zol::Skill* skill = zol::Skill::makeSkill(&data);
    hero.addSkill(skill);
    skill->setOwner(&hero);
    hero.startAttack(skill);
    for (auto _ : state) {
        hero.send(zol::SpriteEvent::TYPE_ATTACK_BEGIN, {0.f, 10.f, 60.f, 90.f});
        hero.updateAttack();
        if (hero.getCurrentSkill() != skill) hero.startAttack(skill);
        benchmark::DoNotOptimize(skill->getHitsLanded());
    }
    state.SetItemsProcessed(state.iterations() * crowd);
    zol::option::setDefaults();
}
BENCHMARK(BM_HitTestAgainstCrowd)->Arg(8)->Arg(64)->Arg(256);

}  // namespace
