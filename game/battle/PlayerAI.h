#pragma once

#include "battle/MobAI.h"

// A mob that fights like the hero, on the hero's skeleton: it picks from the hero's skill chains,
// runs its normal-attack combo one strike per tick, never outflanks, and wanders off when it gives
// up on an attack. Its first chase comes on its 20th tick.
namespace zol {

class PlayerAI : public MobAI {
public:
    static constexpr int GIVE_UP_FACTOR = 20;
    static constexpr int32_t FIRST_IDLE_TICKS = 20;

    explicit PlayerAI(Mob* mob);
    Skill* getRandomSkill() override;
    void updateChase() override;
    void updateAttack() override;
    bool moveToTarget(bool zFirst, float tolX, float tolZ) override;

    int32_t getLastSkillId() const { return lastSkillId; }
    int32_t getComboFirst() const { return comboFirst; }
    int32_t getComboLast() const { return comboLast; }

private:
    static bool inHeroChains(int32_t id);

    int32_t lastSkillId = 0;
    int32_t comboFirst = 0;
    int32_t comboLast = 0;
};

}  // namespace zol
