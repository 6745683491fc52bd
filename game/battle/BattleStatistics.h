#pragma once

namespace zol {

// What one battle produced, for grading the level and scoring a rank battle. The game scene fills
// it as the battle runs; hpPct only at the end.
struct BattleStatistics {
    int dieNum = 0;        // hero deaths
    float passTime = 0.f;  // seconds of battle so far
    int maxCombo = 0;      // longest combo
    int hpPct = 0;         // the hero's hit points in percent of full
};

}  // namespace zol
