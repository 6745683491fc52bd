#include "app/AppDelegate.h"

#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/Audio.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "app/UIObserver.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/Log.h"
#include "progress/AchievementManager.h"
#include "progress/DataCenter.h"
#include "progress/GuideManager.h"
#include "progress/LeaderboardManager.h"
#include "ui/menu/HeroMenus.h"
#include "ui/menu/SoundSwitch.h"
#include "ui/menu/WelcomeScene.h"
#include "ui/menu/WorldMenus.h"

namespace zol {

AppDelegate::AppDelegate() : _tables(ResourceManager::instance()) {}

bool AppDelegate::launch() {
    auto* director = engine::Director::getInstance();
    DesignResolution::apply();
    director->setContentScaleFactor(1.f);
    director->setAnimationInterval(FRAME_INTERVAL);
    director->setDisplayStats(false);
    engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
    if (!loadTables()) return false;
    // Shaders are GL objects: the launch has the surface, the table loaders may run without one.
    _tables.loadShaders();
    // Without a store the game still runs on its in-memory sections and retries at each flush.
    DataCenter::instance().initDB();
    SoundSwitch::restore();
    UIObserver::instance().init();
    ActionCaster::instance().init();
    PlatformInterface::registerReplies();
    WorldMenus::install();
    GameContext::init(_tables);
    AchievementManager::instance().init(_tables);
    LeaderboardManager::instance().init(_tables);
    GuideManager::instance().init(*GameContext::heroInfo, _tables);
    registerHeroMenus();
    // A scripted or recorded run watches its battle; it starts in it unless the welcome screen's
    // start leads there.
    if (_options.campaign) {
        // The sweep starts where a player does: at the welcome screen.
        _campaign = CampaignSession::create(_options);
        _campaign->start(GameContext::rootScheduler ? *GameContext::rootScheduler
                                                    : *engine::Director::getInstance()->getScheduler());
    } else if (_options.isScripted() || !_options.recordPath.empty()) {
        if (!startSession()) return false;
        if (_options.startsInBattle()) return true;
    }
    PackageLoader::instance().genSkelPackage(WELCOME_SKELETONS, _tables);
    PackageLoader::instance().genUIPackage(WELCOME_SHEETS);
    director->runWithScene(GameContext::getWelcomeScene());
    return true;
}

bool AppDelegate::startSession() {
    _session = AutoPlaySession::create(_options);
    if (!_session) return false;
    engine::Scheduler* root = GameContext::rootScheduler ? GameContext::rootScheduler
                                                         : engine::Director::getInstance()->getScheduler();
    _session->start(*root);
    // A level without a record or a map gives no battle scene.
    if (_options.startsInBattle() && engine::Director::getInstance()->getSceneCount() == 0) {
        engine::log("launch: level %d cannot be played", _options.level);
        return false;
    }
    return true;
}

int AppDelegate::exitStatus() const {
    if (_campaign) return _campaign->exitStatus();
    return _session && _options.isScripted() ? _session->exitStatus() : 0;
}

bool AppDelegate::loadTables() {
    // The loaders name the file that is missing or broken; this line says what it means.
    if (PackageLoader::instance().loadTables(_tables)) return true;
    engine::log("launch: the game cannot start without its data (assets in %s)",
                engine::FileUtils::getInstance()->getAssetRoot().c_str());
    return false;
}

void AppDelegate::frameResized() { DesignResolution::apply(); }

void AppDelegate::willEnd() {
    DataCenter::instance().flush(false);
}

void AppDelegate::enterBackground() {
    engine::Director::getInstance()->stopAnimation();
    Audio::pauseBackgroundMusic();
    // An app in the background may be killed without another word.
    DataCenter::instance().flush(false);
}

void AppDelegate::enterForeground() {
    engine::Director::getInstance()->startAnimation();
    Audio::resumeBackgroundMusic();
}

}  // namespace zol
