#pragma once

#include <functional>
#include <memory>

#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "progress/HeroInfo.h"

namespace engine {
class Node;
}

namespace zol {

class BattleScene;
class GameScene;
class MenuScene;
class ResourceManager;
class ShieldLayer;
class WelcomeScene;
struct GuideData;

// The process-wide state between scenes: the schedulers every battle node runs on, the current
// scenes, and the only code that switches them. Main thread only.
namespace GameContext {

// The engine's main scheduler; slow motion changes its time scale, which slows everything.
extern engine::Scheduler* rootScheduler;
// Drives every node of a battle, ticked by the root scheduler before any other per-frame update,
// so pausing a battle pauses only its targets.
extern engine::RefPtr<engine::Scheduler> gameScheduler;

// The battle world of the current battle, null outside battles; the scene sets and clears it.
extern GameScene* gameScene;

// The scene of the current battle, null outside battles; the scene sets and clears it.
extern BattleScene* battleScene;
// Enters a level, a dungeon or a rank battle: replaces the running scene by its battle scene once
// its assets are loaded. A story level beyond the next unlocked one is refused with a prompt
// (unless the developer option opens all).
void switchToBattleScene(int levelId);
// The current battle's touch controls, each only while they exist: the switcher shows the hero's
// weapon, the skill buttons take the SP costs of the hero's skills, a guide step brings a control in.
void updateWeaponIdView();
void updateBattleSpCost();
void showBattleGuide(int guideId);

// The hero's progression, read from the save store at launch.
extern std::unique_ptr<HeroInfo> heroInfo;
// The one modal layer the context itself opened (the daily gift or a menu guide), or null.
extern engine::Node* popupLayer_;

// Creates the hero state from the save store (which must be open) with the tables given, and the
// game scheduler under the director's scheduler. Called once at launch (again after the director
// is reset, in tests).
void init(const ResourceManager& tables);

// The welcome screen, held from its first request until the menu or a battle is entered.
extern engine::RefPtr<WelcomeScene> welcomeScene_;
// Creates the welcome scene on the first call (and after a release); null only if it cannot be made.
WelcomeScene* getWelcomeScene();
// Drops the context's hold on the welcome scene; the menu and battle scenes call it when entered.
void releaseWelecomeScene();
// Replaces the running scene by the welcome scene (nothing when it is the running one).
void switchToWelcomeScene();

// The menu's sheets are in the caches.
extern bool isMenuLoaded;

// Loads a level's skeletons (the hero's, props', effects', its mobs' and their skills') once.
void dgnLoadingStart(int levelId, ResourceManager& tables);
// Loads the menu's sheets once.
void preLoadingStart(ResourceManager& tables);

// After a level-up: the level-up sound (in a battle the hero's effect too, once the battle exists).
void updateHeroLevel();
// Closes popupLayer_; it is destroyed only after the current frame, as its own touch may be
// what closes it.
void closePopup();

// --- the menu and the panels the context opens itself ---

// The panels of later menus, each made by a factory their code registers at start-up; without
// one, the call that would open the panel does nothing (and says so in the log). Each returns an
// autoreleased node, or null when it cannot be made.
struct PanelFactories {
    std::function<engine::Node*(int day)> dailyGift;             // the daily-gift panel, for day n
    std::function<engine::Node*(const GuideData& guide)> menuGuide;  // stands in for the guide shadow
    std::function<engine::Node*(int type)> info;                 // 0 help, 1 info
};
extern PanelFactories panelFactories;

// Created on first request, kept for the life of the process.
extern engine::RefPtr<MenuScene> menuScene_;
extern engine::RefPtr<ShieldLayer> shieldLayer_;
extern engine::RefPtr<engine::Node> quitPanel_;
extern engine::RefPtr<engine::Node> infoPanel_;
MenuScene* getMenuScene();

// Leaves a battle (if any) and shows the menu; tab -1 keeps the menu's tab. Flushes the save store.
void switchToMenuScene(int tab);
// Pushes the menu over the running battle as its pause view, and pauses the music; a second call
// while paused does nothing.
void pauseBattleScene();
// Pops the pause view (only while it is up) and resumes the music.
void resumeBattleScene();
bool isBattlePaused();
// The pause view's continue: the battle's screen closes its pause view; one that has none leaves
// it here.
void closePauseView();
// A story level beyond the next unlocked one is shut (unless the developer option opens all);
// dungeons and rank battles are never refused here.
bool isLevelOpen(int levelId);
// Where the level select starts a level: refuses a shut story level with its prompt, else enters
// the battle. Returns whether it went on.
// A shut level (a story level past the next one) shows prompt 49 on the running scene: true.
bool refuseShutLevel(int levelId);
bool startLevel(int levelId);
// Opens the daily-gift panel at the first menu entry of each day; returns whether it opened.
bool checkDailyGift();
// The daily-gift panel's claim.
void getDailyGift();
// Starts the menu guides that are due on the menu's current tab.
void checkGuide();
void showMenuGuide(int guideId);
// Puts the touch-swallowing shield on the running scene at z (or only takes it off).
void enterShield(int z, bool removeOnly, int opacity);
void showHelpPanel(bool closeOnly);
void showInfoPanel(bool closeOnly);
// Asks whether to leave the paused battle.
void quitCheckConfirm();
// Refreshes the menu's currency bar, if the menu exists.
void updateCashView();

// --- the upgrade menu, after HeroInfo stored a chain's new step ---

// Redraw the upgrade menu's page of the chain with the upgrade's flash and sound, if that menu
// has been built.
void updateSkillLevelView(int chainId);
void updateWeaponLevelView(int chainId);
void updateFashionLevelView(int chainId);
// Redraws the upgrade menu's page as it stands, if built.
void updateCurrLevelView();

}  // namespace GameContext

}  // namespace zol
