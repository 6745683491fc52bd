#pragma once

namespace zol {

// Gives the menu scene its upgrade tab (LevelUpMenu) and character tab (CharMenu). Called at
// launch, before the menu scene is made.
void registerHeroMenus();

}  // namespace zol
