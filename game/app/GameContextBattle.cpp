#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/GameContext.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/InputLayer.h"

namespace zol::GameContext {

namespace {

constexpr int TEXT_LEVEL_SHUT = 49;
constexpr int LAST_STORY_ID = 100;

}  // namespace

BattleScene* battleScene = nullptr;

void switchToBattleScene(int levelId) {
    ActionCaster& caster = ActionCaster::instance();
    caster.clearPrompt();
    caster.clearFrameAnimation();
    closePopup();
    engine::Director* director = engine::Director::getInstance();
    ResourceManager& tables = ResourceManager::instance();
    const int progress = heroInfo ? heroInfo->getLevelProgress() : 0;
    if (!option::dgnFree && levelId > progress + 1 && levelId <= LAST_STORY_ID) {
        if (engine::Scene* running = director->getRunningScene())
            caster.castPrompt(tables.getLangData(TEXT_LEVEL_SHUT), running, false);
        return;
    }
    Audio::preloadCommonEffect();
    // A first run goes from the welcome screen straight into level 1; the battle's pause and
    // result views use the menu's sheets.
    preLoadingStart(tables);
    dgnLoadingStart(levelId, tables);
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
