/*
 * Gives the tab registry one factory for each of two tabs, so a menu is built when its function is
 * called, not here.
 */
#include "ui/menu/HeroMenus.h"

#include "ui/menu/CharMenu.h"
#include "ui/menu/LevelUpMenu.h"
#include "ui/menu/MenuTabs.h"
#include "ui/menu/MenuUILayer.h"

namespace zol {

void registerHeroMenus() {
    MenuTabs& tabs = MenuTabs::instance();
    tabs.set(MenuUILayer::TAB_LEVELUP, [] { return LevelUpMenu::create(LevelUpMenu::LU_WEAPON); });
    tabs.set(MenuUILayer::TAB_CHAR, [] { return CharMenu::create(); });
}

}  // namespace zol
