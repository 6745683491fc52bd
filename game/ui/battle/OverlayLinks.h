#pragma once

#include "progress/Reward.h"

namespace zol {

struct LevelData;

// The overlays' calls into the battle and the menus, in one place: the level being fought, its
// reward draw, the way back to the menus and the cut scene's skip.
namespace OverlayLinks {

// The record of the level the current battle fights, or null outside a battle.
const LevelData* currentLevelData();

// One reward from the current level's lotto table (its special table when asked), added to the
// hero state; 100 money when the table gives nothing.
Reward drawLevelReward(bool special);

// Leaves the battle for the menus on the given tab (-1 for the menu's own choice).
void switchToMenuScene(int tab);

// Ends the running cut scene.
void skipCutScene();

}  // namespace OverlayLinks

}  // namespace zol
