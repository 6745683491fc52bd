/*
 * Forwards each overlay request to the battle scene, the game context or the level manager. The
 * level query and the reward draw test the global scene pointer first, so both also work from the
 * menus.
 */
#include "ui/battle/OverlayLinks.h"

#include <vector>

#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "battle/Level.h"
#include "battle/LevelManager.h"
#include "engine/Log.h"
#include "progress/LottoManager.h"

namespace zol::OverlayLinks {

const LevelData* currentLevelData() {
    const Level* level = GameContext::gameScene ? GameContext::gameScene->currentLevel() : nullptr;
    return level ? level->getData() : nullptr;
}

Reward drawLevelReward(bool special) {
    // Preset before the draw: with no battle scene, lotto is skipped and this money comes back
    // unchanged.
    Reward reward{LottoManager::MONEY_ITEM, GameScene::LOTTO_FALLBACK_MONEY};
    if (GameContext::gameScene) GameContext::gameScene->lotto(reward, special);
    return reward;
}

void switchToMenuScene(int tab) {
    engine::log("result: back to the menu, tab %d", tab);
    GameContext::switchToMenuScene(tab);
}

void skipCutScene() {
    LevelManager::instance().skipCutScene();
}

}  // namespace zol::OverlayLinks
