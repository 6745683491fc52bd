#pragma once

#include <cstdint>

namespace zol {

// The running numbers a battle hands out: the ids of mobs, projectiles, pickups and props, and the
// first strike number of every object (hit animations and spark turns follow it). Every battle
// counts them from 1 again (the game scene resets them when it is made), so the same seed and
// inputs replay the same battle in one process. One battle runs at a time.
class BattleCounters {
public:
    enum Kind { MOB, PROJECTILE, PICKUP, REACTOR, STRIKE, KIND_COUNT };

    // 1 for the first of a kind in a battle, then counting up.
    static uint32_t next(Kind kind);
    static void reset();
};

}  // namespace zol
