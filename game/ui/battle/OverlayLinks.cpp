#include "ui/battle/OverlayLinks.h"

#include <vector>

#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "progress/LottoManager.h"

namespace zol::OverlayLinks {

namespace {
constexpr Reward FALLBACK_REWARD{LottoManager::MONEY_ITEM, 100};
}

const LevelData* currentLevelData() {
    if (!GameContext::gameScene) return nullptr;
    return ResourceManager::instance().getLevelData(GameContext::gameScene->getLevelId());
}

Reward drawLevelReward(bool special) {
    const LevelData* level = currentLevelData();
    std::vector<Reward> drawn;
    if (level) LottoManager::lotto(special ? level->lottoS : level->lotto, drawn);
    const Reward reward = drawn.empty() ? FALLBACK_REWARD : drawn.front();
    if (GameContext::heroInfo) GameContext::heroInfo->addItemById(reward.itemId, reward.count);
    return reward;
}

// The menu scene is not part of this screen yet: the request is logged for the host to follow.
void switchToMenuScene(int tab) {
    engine::log("result: back to the menu, tab %d", tab);
}

void skipCutScene() {
    engine::log("dialogue: skip the cut scene");
}

}  // namespace zol::OverlayLinks
