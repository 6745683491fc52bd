#include "app/AppDelegate.h"

#include "app/ActionCaster.h"
#include "app/AssetSearchPaths.h"
#include "app/Audio.h"
#include "app/DesignResolution.h"
#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "progress/DataCenter.h"

namespace zol {

namespace {

// The file as the player would look for it: the asset root it is missing from.
bool found(const char* name) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->fullPathForFilename(name).empty()) return true;
    engine::log("launch: %s is missing from the assets in %s; the game cannot start", name,
                files->getAssetRoot().c_str());
    return false;
}

}  // namespace

AppDelegate::AppDelegate() : _tables(ResourceManager::instance()) {}

bool AppDelegate::launch() {
    auto* director = engine::Director::getInstance();
    DesignResolution::apply();
    director->setContentScaleFactor(1.f);
    director->setAnimationInterval(FRAME_INTERVAL);
    director->setDisplayStats(false);
    engine::FileUtils::getInstance()->setSearchPaths(assetSearchPaths());
    if (!loadTables()) return false;
    // Without a store the game still runs on its in-memory sections and retries at each flush.
    DataCenter::instance().initDB();
    ActionCaster::instance().init();
    PlatformInterface::registerReplies();
    GameContext::init();
    PackageLoader::instance().genSkelPackage(WELCOME_SKELETONS, _tables);
    PackageLoader::instance().genUIPackage(WELCOME_SHEETS);
    // The welcome screen takes this place when it arrives.
    director->runWithScene(engine::Scene::create());
    return true;
}

bool AppDelegate::loadTables() {
    if (!found("preLoad.json")) return false;
    _tables.loadPreLoadConfig();
    if (_tables.getPreLoadConfig(0).empty()) {
        engine::log("launch: preLoad.json lists no tables (no entry 0); the game cannot start");
        return false;
    }
    if (!found("data.zol")) return false;
    if (PackageLoader::instance().loadDataPackage(_tables) == 0) {
        engine::log("launch: data.zol holds none of the tables preLoad.json lists; the game cannot start");
        return false;
    }
    _tables.loadAllTables();
    return true;
}

void AppDelegate::frameResized() { DesignResolution::apply(); }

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
