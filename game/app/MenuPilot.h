#pragma once

#include <functional>
#include <string>

#include "app/UpgradePolicy.h"

namespace zol {

class MenuScene;

// The campaign's thumb on the menu: each call makes at most one tap toward its goal, on the
// control a player would touch (the main tabs, the mode tabs, the upgrade menu's page tabs, icons
// and button, the level select's tiles, the rank path's tiers), so the menu's own rules decide.
class MenuPilot {
public:
    enum class Step {
        WORKING,  // a tap was made toward the goal, or the menu is still moving
        DONE,     // the goal's last tap was made
        REFUSED,  // the menu does not offer the goal (see reason())
    };

    explicit MenuPilot(MenuScene& menu) : _menu(menu) {}

    // Toward the upgrade of the choice: the upgrade tab, its page, its icon, its button.
    Step buy(const UpgradeChoice& choice);
    // Toward the battle: a story level by tapping the level select's highlighted tile (refused
    // when another is highlighted), a dungeon by its tile on its mode's page, a rank tier on the
    // martial-world tab's path. beforeStart runs just before the tap that starts the battle.
    Step enter(int levelId, const std::function<void()>& beforeStart);

    const std::string& reason() const { return _reason; }

private:
    bool showTab(int tab);
    bool showMode(int type);
    Step enterTile(int levelId, int mode, const std::function<void()>& beforeStart);
    Step enterRank(int tier, const std::function<void()>& beforeStart);
    Step refuse(const std::string& reason);

    MenuScene& _menu;
    std::string _reason;
};

}  // namespace zol
