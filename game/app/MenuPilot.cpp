/*
 * Drives the menu toward an upgrade or a battle through simulated taps. Each call looks at the
 * menu afresh, finds the first condition on the way to the goal that does not hold yet, and taps
 * the control for it, so the caller repeats the call while it gets WORKING. No progress is stored
 * between calls except the reason of the last refusal. DONE means that the final tap was made, not
 * that the menu's state was checked afterwards.
 */
#include "app/MenuPilot.h"

#include "app/CampaignPlan.h"
#include "app/ScriptedTouch.h"
#include "engine/Log.h"
#include "ui/menu/BattleMenu.h"
#include "ui/menu/DungeonPart.h"
#include "ui/menu/JianghuMenu.h"
#include "ui/menu/LevelUpMenu.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/MenuUILayer.h"
#include "ui/menu/RankBattleItem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/MuiltButton.h"
#include "ui/widgets/TribleButton.h"

namespace zol {

MenuPilot::Step MenuPilot::refuse(const std::string& reason) {
    _reason = reason;
    return Step::REFUSED;
}

// True only if the tab is already showing. After a tap it still returns false, so the result is
// judged on the next call.
bool MenuPilot::showTab(int tab) {
    MenuUILayer* layer = _menu.getTabLayer();
    if (layer->getCurrTab() == tab) return true;
    if (MuiltButton* button = layer->getMainTab(tab); button && button->getInner())
        ScriptedTouch::tap(*button->getInner());
    return false;
}

// The layer's battle type and the type of its current page must both match, because the tile is
// looked up on that page.
bool MenuPilot::showMode(int type) {
    MenuUILayer* layer = _menu.getTabLayer();
    if (layer->getBattleType() == type && layer->getCurrMenu() && layer->getCurrMenu()->getType() == type)
        return true;
    if (Button* button = layer->getModeTab(type)) ScriptedTouch::tap(*button);
    return false;
}

MenuPilot::Step MenuPilot::buy(const UpgradeChoice& choice) {
    if (!showTab(MenuUILayer::TAB_LEVELUP)) return Step::WORKING;
    auto* menu = dynamic_cast<LevelUpMenu*>(_menu.getTabLayer()->getTabMenu(MenuUILayer::TAB_LEVELUP));
    if (!menu) return refuse("no upgrade menu");
    // The kind's numeric value is used directly as the page number, so the two numberings have to
    // stay in step.
    const int page = static_cast<int>(choice.kind);
    if (menu->getType() != page) {
        if (TribleButton* tab = menu->getPageTab(page)) ScriptedTouch::tap(*tab);
        return Step::WORKING;
    }
    // The upgrade button acts on the chosen item, so the right icon must be selected before it is
    // tapped.
    if (menu->getChosen(page) != choice.index) {
        if (TribleButton* icon = menu->getItemIcon(page, choice.index)) ScriptedTouch::tap(*icon);
        return Step::WORKING;
    }
    // The last upgrade's flash takes a second tap for part of the first.
    if (menu->isUpgradeLocked()) return Step::WORKING;
    Button* button = menu->getUpgradeButton();
    if (!button || !ScriptedTouch::isShown(*button)) return refuse("the upgrade button is not shown");
    ScriptedTouch::tap(*button);
    return Step::DONE;
}

MenuPilot::Step MenuPilot::enter(int levelId, const std::function<void()>& beforeStart) {
    switch (CampaignPlan::kindOf(levelId)) {
        case CampaignPlan::KIND_STORY: return enterTile(levelId, BattleMenu::BATTLE_STORY, beforeStart);
        case CampaignPlan::KIND_HARD: return enterTile(levelId, BattleMenu::BATTLE_HARD, beforeStart);
        case CampaignPlan::KIND_NIGHTMARE: return enterTile(levelId, BattleMenu::BATTLE_NIGHTMARE, beforeStart);
        // Rank battles are numbered from FIRST_RANK, so that level is tier 0 and the next one tier
        // 1.
        case CampaignPlan::KIND_RANK: return enterRank(levelId - CampaignPlan::FIRST_RANK, beforeStart);
        case CampaignPlan::KIND_NONE: break;
    }
    return refuse("level " + std::to_string(levelId) + " is no battle of the menus");
}

MenuPilot::Step MenuPilot::enterTile(int levelId, int mode, const std::function<void()>& beforeStart) {
    if (!showTab(MenuUILayer::TAB_BATTLE) || !showMode(mode)) return Step::WORKING;
    MenuUILayer* layer = _menu.getTabLayer();
    // Waits without tapping while the layer moves, since a tile's position is only good for a tap
    // once it rests.
    if (layer->isMoving()) return Step::WORKING;
    BattleMenu* page = layer->getCurrMenu();
    DungeonPart* tile = page ? page->getTileForLevel(levelId) : nullptr;
    if (!tile) return refuse("level " + std::to_string(levelId) + " is not on the page shown");
    // A tile that is already starting gets no second tap.
    if (tile->isStarting()) return Step::WORKING;
    // Story levels are held to the one highlighted next tile, while the other modes accept any
    // tile that is not locked.
    if (mode == BattleMenu::BATTLE_STORY) {
        // The level a player is led to is the highlighted one; a tap on it starts it.
        if (tile->getState() != DungeonPart::DS_NEXT || !tile->isSelected())
            return refuse("level " + std::to_string(levelId) + " is not the highlighted next level");
    } else if (tile->getState() == DungeonPart::DS_LOCKED) {
        return refuse("dungeon " + std::to_string(levelId) + " is still shut");
    }
    // Runs after all the checks, so a call that ends in WORKING or REFUSED never triggers it.
    if (beforeStart) beforeStart();
    engine::log("campaign: tapping the %s tile of level %d", tile->isSelected() ? "highlighted" : "open", levelId);
    ScriptedTouch::tap(*tile);
    return Step::DONE;
}

MenuPilot::Step MenuPilot::enterRank(int tier, const std::function<void()>& beforeStart) {
    if (!showTab(MenuUILayer::TAB_JIANGHU)) return Step::WORKING;
    auto* menu = dynamic_cast<JianghuMenu*>(_menu.getTabLayer()->getTabMenu(MenuUILayer::TAB_JIANGHU));
    // A tier outside 0 to TIERS - 1 leaves the item null and ends in the same refusal as a hidden
    // one, without reaching getTier.
    RankBattleItem* item = menu && tier >= 0 && tier < JianghuMenu::TIERS ? menu->getTier(tier) : nullptr;
    if (!item || !ScriptedTouch::isShown(*item)) return refuse("rank tier " + std::to_string(tier) + " is not shown");
    if (beforeStart) beforeStart();
    engine::log("campaign: tapping rank tier %d", tier);
    ScriptedTouch::tap(*item);
    return Step::DONE;
}

}  // namespace zol
