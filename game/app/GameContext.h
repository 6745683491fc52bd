#pragma once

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
class ResourceManager;
class WelcomeScene;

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

}  // namespace GameContext

}  // namespace zol
