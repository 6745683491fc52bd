// The game context's menu side: switching to the menu, the pause view over a battle, and the
// panels the context opens itself (daily gift, menu guides, help and info, quit confirmation).
#include <string>

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "battle/GameScene.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "progress/DataCenter.h"
#include "progress/GuideManager.h"
#include "progress/LeaderboardManager.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/battle/BattleScene.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/MenuUILayer.h"
#include "ui/widgets/ConfirmPanel.h"
#include "ui/widgets/ShieldLayer.h"

namespace zol::GameContext {

PanelFactories panelFactories;
// The reference keeps the menu alive while a battle's scene runs, so later switches and pauses get
// the same object back.
engine::RefPtr<MenuScene> menuScene_;
engine::RefPtr<ShieldLayer> shieldLayer_;
engine::RefPtr<engine::Node> quitPanel_;
engine::RefPtr<engine::Node> infoPanel_;

namespace {
constexpr int TEXT_LEVEL_SHUT = 49;
constexpr int TEXT_QUIT_QUESTION = 123;
constexpr int TEXT_QUIT_STAY = 118;
constexpr int TEXT_QUIT_LEAVE = 117;
constexpr int POPUP_Z = 1000;
constexpr int SHIELD_Z = 1500;
constexpr int QUIT_PANEL_Z = 2000;
constexpr int INFO_PANEL_Z = 2002;
constexpr int INFO_HELP = 0;
constexpr int INFO_INFO = 1;
constexpr int SECONDS_PER_DAY = 86400;
constexpr int FIRST_COSTUME = 92001;

// True from the push in pauseBattleScene until the pop in resumeBattleScene or a switch to the
// menu; it keeps pushes and pops paired.
bool paused = false;

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// Empties the caller's own reference as well as detaching the node, so a second call does nothing.
void removeNode(engine::RefPtr<engine::Node>& node) {
    if (!node) return;
    node->removeFromParent();
    node = nullptr;
}

// TAB_NONE is the answer until a menu has been made; asking does not create one.
int menuTab() {
    return menuScene_ ? menuScene_->getTabLayer()->getCurrTab() : static_cast<int>(MenuUILayer::TAB_NONE);
}

void startIfNotGuided(int id) {
    GuideManager& guides = GuideManager::instance();
    if (!guides.isGuided(id)) guides.guideStart(id);
}

// Help and info share infoPanel_ and the single shield, so opening either one first takes down
// whichever was up. With closeOnly the work ends after that.
void showInfo(int type, bool closeOnly) {
    removeNode(infoPanel_);
    enterShield(0, true, 0);
    if (closeOnly) return;
    if (!panelFactories.info) {
        engine::log("menu: no %s panel yet", type == INFO_HELP ? "help" : "info");
        return;
    }
    MenuScene* menu = menuScene_.get();
    if (!menu) return;
    enterShield(SHIELD_Z, false, 0);
    infoPanel_ = panelFactories.info(type);
    if (!infoPanel_) return;
    infoPanel_->setPosition(VisibleRect::center() + engine::Vec2(0.f, 30.f) + VisibleRect::getLayerOrigin());
    menu->addChild(infoPanel_.get(), INFO_PANEL_Z);
}
}  // namespace

MenuScene* getMenuScene() {
    if (!menuScene_) menuScene_ = MenuScene::create();
    return menuScene_.get();
}

// Ends any battle and brings up the menu on the given tab, or on the tab it last had when tab is
// -1, as the quit panel asks.
void switchToMenuScene(int tab) {
    ActionCaster::instance().clearPrompt();
    ActionCaster::instance().clearFrameAnimation();
    Audio::stopBackgroundMusic(false);
    Audio::stopAllEffects();
    closePopup();
    preLoadingStart(ResourceManager::instance());
    // This path does not call resumeBattleScene, so the flag is reset here; left true, it would
    // make the next pauseBattleScene return at once.
    paused = false;
    if (battleScene) {
        battleScene->clearPause();
        // Both battle pointers are emptied before the scenes change, so code that tests them
        // treats the battle as over from here on.
        battleScene = nullptr;
    }
    gameScene = nullptr;
    if (heroInfo) heroInfo->setPlayer(nullptr);
    LeaderboardManager::instance().endBattle();
    MenuScene* menu = getMenuScene();
    if (!menu) return;
    if (tab != -1) menu->switchMenu(tab);
    DataCenter::instance().flush(false);
    menu->adjustTabPosition(true);
    menu->setPauseLayerVisible(false);
    auto* director = engine::Director::getInstance();
    // Must be read before replaceScene, after which the menu could look as if it had been running
    // all along. A menu that was already on screen is told to reenter explicitly.
    const bool running = director->getRunningScene() == menu;
    director->replaceScene(menu);
    if (running) menu->reenter();
}

// Shows the same menu object that switchToMenuScene uses, with its pause layer visible. It is
// pushed, not swapped in, so the battle's scene stays beneath it on the stack for the pop in
// resumeBattleScene.
void pauseBattleScene() {
    if (paused) return;
    MenuScene* menu = getMenuScene();
    if (!menu) return;
    menu->switchMenu(MenuUILayer::TAB_LEVELUP);
    menu->adjustTabPosition(false);
    menu->setPauseLayerVisible(true);
    engine::Director::getInstance()->pushScene(menu);
    paused = true;
    Audio::pauseBackgroundMusic();
}

void resumeBattleScene() {
    if (!paused) return;
    paused = false;
    engine::Director::getInstance()->popScene();
    Audio::resumeBackgroundMusic();
}

bool isBattlePaused() {
    return paused;
}

// The battle's own screen is asked first. Only if it had no pause view to close, or there is no
// battle, does the call fall through to resumeBattleScene, which does nothing unless the menu was
// pushed.
void closePauseView() {
    if (gameScene && gameScene->getScreen().closePauseView()) return;
    resumeBattleScene();
}

// Levels above 100 count as open here whatever the progress. Up to 100, a level is open when it is
// at most one past the progress: with progress 4, level 5 is open and level 6 is not. Without
// heroInfo the progress counts as 0, which leaves level 1 open.
bool isLevelOpen(int levelId) {
    if (option::dgnFree) return true;
    const int progress = heroInfo ? heroInfo->getLevelProgress() : 0;
    return levelId > 100 || levelId <= progress + 1;
}

// Note the sense of the result: true means refused, and the caller must stop. The prompt needs a
// running scene, but the refusal holds without one.
bool refuseShutLevel(int levelId) {
    if (isLevelOpen(levelId)) return false;
    if (engine::Scene* scene = runningScene())
        ActionCaster::instance().castPrompt(ResourceManager::instance().getLangData(TEXT_LEVEL_SHUT), scene, false);
    return true;
}

// The result tells whether the level was open.
bool startLevel(int levelId) {
    if (refuseShutLevel(levelId)) return false;
    engine::log("menu: start level %d", levelId);
    switchToBattleScene(levelId);
    return true;
}

// Returns true only when the gift panel was put up. Days are whole multiples of 86400 seconds of
// local time, so 172799 falls on day 1 and 172800 on day 2. A stored day of 0 means no gift has
// been shown yet; a stored day equal to or later than today refuses, which also covers a clock set
// back.
bool checkDailyGift() {
    if (!heroInfo) return false;
    const int today = getLocalTime() / SECONDS_PER_DAY;
    const int start = heroInfo->getdailyGiftStart();
    if (start != 0 && start >= today) return false;
    engine::Scene* scene = runningScene();
    // Without the panel the day is not used up: the gift waits for a build that can show it.
    if (!panelFactories.dailyGift || !scene) return false;
    // The panel is asked for the gift after those already collected: with 2 collected it gets 3.
    engine::Node* panel = panelFactories.dailyGift(heroInfo->getDailyGiftGetted() + 1);
    if (!panel) return false;
    // popupLayer_ holds one popup, so the old one is closed before the new panel takes its place.
    closePopup();
    panel->setPosition(VisibleRect::getLayerOrigin());
    scene->addChild(panel, POPUP_Z);
    popupLayer_ = panel;
    // The day is marked as used when the panel appears, not when the gift is collected;
    // getDailyGift does the collecting.
    heroInfo->setdailyGiftStart(today);
    return true;
}

void getDailyGift() {
    if (heroInfo) heroInfo->addDailyGift();
    // Closed before checkGuide, because closing afterwards would take down a popup that a newly
    // started guide had put up.
    closePopup();
    checkGuide();
}

// Picks guides by the menu's current tab and the level progress. Guides 6 and 7 are started
// whenever their condition holds, without asking isGuided first.
void checkGuide() {
    if (!heroInfo) return;
    const int lp = heroInfo->getLevelProgress();
    GuideManager& guides = GuideManager::instance();
    const int tab = menuTab();
    if (tab == MenuUILayer::TAB_BATTLE) {
        if (lp < 1) {
            guides.guideStart(6);
        } else if (heroInfo->getCurFashionIdInChain(FIRST_COSTUME) <= FIRST_COSTUME) {
            guides.guideStart(7);
        } else {
            // The thresholds overlap: progress 3 considers guide 10 alone, progress 4 considers 9
            // and then 10, and from 5 on one of 101 and 102 joins them. Guide 102 gets its turn
            // only once 101 counts as guided.
            if (lp > 3) startIfNotGuided(9);
            if (lp > 2) startIfNotGuided(10);
            if (lp > 4) {
                if (!guides.isGuided(101))
                    guides.guideStart(101);
                else
                    startIfNotGuided(102);
            }
        }
    }
    if (tab == MenuUILayer::TAB_JIANGHU && guides.isGuided(8)) startIfNotGuided(104);
}

// The old popup is closed even when the guide turns out to have no data. Without a menuGuide
// factory, a ShadowLayer carrying the guide's data serves as the panel.
void showMenuGuide(int guideId) {
    closePopup();
    const GuideData* guide = ResourceManager::instance().getGuideData(guideId);
    if (!guide) return;
    engine::Scene* scene = runningScene();
    if (!scene) return;
    engine::Node* layer = nullptr;
    if (panelFactories.menuGuide) {
        layer = panelFactories.menuGuide(*guide);
    } else if (ShadowLayer* shadow = ShadowLayer::create(ShadowLayer::SHADOW_GUIDE)) {
        shadow->guideData = guide;
        layer = shadow;
    }
    if (!layer) return;
    layer->setPosition(VisibleRect::getLayerOrigin());
    scene->addChild(layer, POPUP_Z);
    popupLayer_ = layer;
}

// There is one shield, detached first on each call and then added to whichever scene is running,
// so repeated calls move it instead of stacking several. The opacity is read only when the shield
// is first created, and just its low 8 bits count.
void enterShield(int z, bool removeOnly, int opacity) {
    if (shieldLayer_ && shieldLayer_->getParent()) shieldLayer_->removeFromParent();
    if (removeOnly) return;
    engine::Scene* scene = runningScene();
    if (!scene) return;
    if (!shieldLayer_) {
        shieldLayer_ = ShieldLayer::create(engine::Color4B(0, 0, 0, static_cast<uint8_t>(opacity & 0xFF)));
        if (!shieldLayer_) return;
    }
    shieldLayer_->setPosition(VisibleRect::getLayerOrigin());
    scene->addChild(shieldLayer_.get(), z);
}

void showHelpPanel(bool closeOnly) {
    showInfo(INFO_HELP, closeOnly);
}

void showInfoPanel(bool closeOnly) {
    showInfo(INFO_INFO, closeOnly);
}

// Any earlier quit panel is removed first, so asking twice leaves one question up. The left button
// stays and the right one leaves.
void quitCheckConfirm() {
    removeNode(quitPanel_);
    const ResourceManager& tables = ResourceManager::instance();
    ConfirmPanel* panel =
        ConfirmPanel::create(tables.getLangData(TEXT_QUIT_QUESTION), tables.getLangData(TEXT_QUIT_STAY),
                             tables.getLangData(TEXT_QUIT_LEAVE));
    if (!panel) return;
    panel->setLeftEndListener([](engine::Touch*, engine::Event*, Joystick::Key) {
        removeNode(quitPanel_);
        enterShield(0, true, 0);
    });
    panel->setRightEndListener([](engine::Touch*, engine::Event*, Joystick::Key) {
        // Comes before the switch so that a menu pushed over the battle can be popped first;
        // switchToMenuScene then replaces the running scene.
        closePauseView();
        removeNode(quitPanel_);
        enterShield(0, true, 0);
        switchToMenuScene(-1);
    });
    quitPanel_ = panel;
    // The shield's z lies below the panel's, so the question stays in front of it.
    enterShield(SHIELD_Z, false, 0);
    if (engine::Scene* scene = runningScene()) {
        panel->setPosition(VisibleRect::center());
        scene->addChild(panel, QUIT_PANEL_Z);
    }
}

void updateCashView() {
    if (menuScene_) menuScene_->getTabLayer()->updateCashView();
}

}  // namespace zol::GameContext
