#pragma once

namespace zol {

// Hands the menu scene and the game context what this folder adds to them: the martial-world
// tab, the daily-gift overlay and the help and info cards. Called once at launch, before the menu
// scene is made (again in tests, after they cleared the factories).
namespace WorldMenus {

void install();

}  // namespace WorldMenus

}  // namespace zol
