/*
 * Registers creator lambdas for one menu tab and two panels, so that the code showing them needs
 * only Node pointers. No node is built until a lambda is called.
 */
#include "ui/menu/WorldMenus.h"

#include "app/GameContext.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/InfoPanel.h"
#include "ui/menu/JianghuMenu.h"
#include "ui/menu/MenuTabs.h"
#include "ui/menu/MenuUILayer.h"

namespace zol::WorldMenus {

void install() {
    MenuTabs::instance().set(MenuUILayer::TAB_JIANGHU,
                             []() -> engine::Node* { return JianghuMenu::create(); });
    GameContext::panelFactories.dailyGift = [](int day) -> engine::Node* {
        ShadowLayer* overlay = ShadowLayer::create(ShadowLayer::SHADOW_DAILY);
        // The day is stored on a created overlay only; a failed create passes null on to the
        // caller.
        if (overlay) overlay->giftDay = day;
        return overlay;
    };
    GameContext::panelFactories.info = [](int type) -> engine::Node* { return InfoPanel::create(type); };
}

}  // namespace zol::WorldMenus
