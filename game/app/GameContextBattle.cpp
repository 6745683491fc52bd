/*
 * Starts a battle for a given level and passes refreshes on to that battle's controls. The switch
 * clears what the previous screen left up, turns a shut level away, runs the menu's loading step
 * and then the level's, and only then creates the scene that replaces the running one. The refresh
 * functions reach the controls through battleScene and do nothing while it is null.
 */
#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/InputLayer.h"

namespace zol::GameContext {

BattleScene* battleScene = nullptr;

void switchToBattleScene(int levelId) {
    ActionCaster& caster = ActionCaster::instance();
    caster.clearPrompt();
    caster.clearFrameAnimation();
    closePopup();
    if (refuseShutLevel(levelId)) return;
    engine::Director* director = engine::Director::getInstance();
    ResourceManager& tables = ResourceManager::instance();
    Audio::preloadCommonEffect();
    // A first run goes from the welcome screen straight into level 1; the battle's pause and
    // result views use the menu's sheets.
    preLoadingStart(tables);
    dgnLoadingStart(levelId, tables);
    // When no scene can be created, the running one stays.
    if (BattleScene* scene = BattleScene::create(levelId)) director->replaceScene(scene);
}

namespace {

InputLayer* battleControls() {
    return battleScene ? battleScene->getInputLayer() : nullptr;
}

}  // namespace

void updateWeaponIdView() {
    if (InputLayer* controls = battleControls()) controls->switchWeaponButton();
}

void updateBattleSpCost() {
    if (InputLayer* controls = battleControls()) controls->updateSpCost();
}

void showBattleGuide(int guideId) {
    if (InputLayer* controls = battleControls()) controls->enterInputGuide(guideId);
}

}  // namespace zol::GameContext
