// The game context's side of the upgrade menu: the refresh after HeroInfo stored an upgrade.
#include "app/Audio.h"
#include "app/GameContext.h"
#include "ui/menu/LevelUpMenu.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/MenuUILayer.h"

namespace zol::GameContext {

namespace {
// Null before the menu exists, and also when the tab's page is not a LevelUpMenu; callers then
// skip the refresh.
LevelUpMenu* levelUpMenu() {
    if (!menuScene_) return nullptr;
    return dynamic_cast<LevelUpMenu*>(menuScene_->getTabLayer()->getTabMenu(MenuUILayer::TAB_LEVELUP));
}

// Takes the page's update method as a member pointer, so the three upgrade kinds share one path.
// Without a page neither the view nor the sound follows.
void refresh(void (LevelUpMenu::*view)(int, bool), int chainId) {
    LevelUpMenu* menu = levelUpMenu();
    if (!menu) return;
    (menu->*view)(chainId, true);
    Audio::playEffect("role_levelup");
}
}  // namespace

void updateSkillLevelView(int chainId) {
    refresh(&LevelUpMenu::updateSkillView, chainId);
}
void updateWeaponLevelView(int chainId) {
    refresh(&LevelUpMenu::updateWeaponView, chainId);
}
void updateFashionLevelView(int chainId) {
    refresh(&LevelUpMenu::updateFashionView, chainId);
}

// Refreshes the page without the upgrade sound.
void updateCurrLevelView() {
    if (LevelUpMenu* menu = levelUpMenu()) menu->updateCurrView();
}

}  // namespace zol::GameContext
