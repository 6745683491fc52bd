#pragma once

#include "battle/Reactor.h"

// A breakable prop: it takes "toughness" hits, playing its state's action on each, then moves on to
// the next state. Past its last state it either breaks (flag bit 3: drops its loot, plays the
// state's "<n>-break" animation when the skeleton has one, else its action, and goes away) or
// starts over at state 0. Once its hits are used up it cannot be hit again.
namespace zol {

class SceneObj : public Reactor {
public:
    static constexpr const char* ANIM_FORMAT_BREAK = "%d-break";

    SceneObj(uint32_t id, const ReactorData& data, ResourceManager& tables);

    bool init(float x, float y, float z) override;
    bool canBeAttacked() const override;
    void beAttacked(Object* attacker) override;
    void handleActionAnimComplete() override;

    int32_t getHitsLeft() const { return _hitsLeft; }

private:
    bool breaksAfter(int32_t next) const;

    int32_t _hitsLeft = 1;
};

}  // namespace zol
