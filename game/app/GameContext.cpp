/*
 * Owns the state that outlives single scenes and fills it in init, which must run before the rest
 * is used. Battle assets and menu sheets are loaded on demand, and each load is guarded by a flag
 * so that repeated calls cost nothing.
 */
#include "app/GameContext.h"

#include <string>
#include <vector>

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "battle/GameScene.h"
#include "battle/Player.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "ui/menu/WelcomeScene.h"

namespace zol::GameContext {

engine::Scheduler* rootScheduler = nullptr;
engine::RefPtr<engine::Scheduler> gameScheduler;
std::unique_ptr<HeroInfo> heroInfo;
GameScene* gameScene = nullptr;
engine::Node* popupLayer_ = nullptr;
engine::RefPtr<WelcomeScene> welcomeScene_;
bool isMenuLoaded = false;

void init(const ResourceManager& tables) {
    heroInfo = std::make_unique<HeroInfo>(tables);
    heroInfo->init();
    rootScheduler = engine::Director::getInstance()->getScheduler();
    // On a second init the old game scheduler must leave the root before its reference is
    // replaced, or two would be ticked.
    if (gameScheduler) rootScheduler->unscheduleUpdate(gameScheduler.get());
    gameScheduler = engine::Scheduler::create();
    rootScheduler->scheduleUpdate(gameScheduler.get(), engine::Scheduler::PRIORITY_SYSTEM, false);
    welcomeScene_ = nullptr;
}

WelcomeScene* getWelcomeScene() {
    // A release empties the pointer, so the next request builds a fresh scene.
    if (!welcomeScene_) welcomeScene_ = WelcomeScene::create();
    return welcomeScene_.get();
}

void releaseWelecomeScene() { welcomeScene_ = nullptr; }

void switchToWelcomeScene() { engine::Director::getInstance()->replaceScene(getWelcomeScene()); }

void dgnLoadingStart(int levelId, ResourceManager& tables) {
    if (tables.isLevelLoaded(levelId)) return;
    auto& loader = PackageLoader::instance();
    loader.loadPlayerPackage(tables);
    loader.loadReactorPackage(tables);
    loader.loadEffectPackage(tables);
    std::vector<std::string> names;
    tables.getAvatarResName(levelId, names);
    for (const std::string& name : names) loader.genSkelPackage(name, tables);
    // The list is reused; clearing it keeps the avatar names out of the skill pass.
    names.clear();
    tables.getSkillResName(levelId, names);
    for (const std::string& name : names) loader.genSkelPackage(name, tables);
    // Marked only after the packages are loaded, as the flag makes later calls return at once.
    tables.setLevelLoaded(levelId);
}

void preLoadingStart(ResourceManager& tables) {
    if (isMenuLoaded) return;
    PackageLoader::instance().loadUIPackage(tables);
    isMenuLoaded = true;
}

void updateHeroLevel() {
    if (gameScene) gameScene->updateHeroLv();
    // Outside a battle there may be no player, and then only the sound plays.
    if (Player* hero = heroInfo ? heroInfo->getPlayer() : nullptr) hero->levelUpEffect();
    Audio::playEffect("levelup");
}

void closePopup() {
    if (!popupLayer_) return;
    // Must come before the removal, which could otherwise destroy the popup while its own touch is
    // still being handled.
    ActionCaster::instance().pushDelayNode(popupLayer_);
    popupLayer_->removeFromParent();
    popupLayer_ = nullptr;
}

}  // namespace zol::GameContext
