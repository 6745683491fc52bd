#pragma once

#include "battle/BattleStatistics.h"

namespace zol {

class GameScene;

// The result block of a finished battle as the result view shows it, copied so the view keeps
// its numbers whatever happens to the world afterwards.
struct BattleResult {
    BattleStatistics statistics;
    int killCount = 0;
    int bonusMoney = 0;
    int bonusSoul1 = 0;
    int bonusSoul2 = 0;
    int bonusIron1 = 0;
    int bonusIron2 = 0;
    int grade = 3;       // 0 best to 3
    int resultKind = 1;  // draws granted: 2 for the best grade of a story level

    // The block of the world given; the defaults above without one.
    static BattleResult of(const GameScene* scene);
};

}  // namespace zol
