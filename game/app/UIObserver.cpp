/*
 * Receives the game's UI events and turns them into calls on the game context, the battle and the
 * guides. Senders go through dispatch, the engine's dispatcher hands the event to the listener set
 * up by init, and the event type decides between the data and the flow handler. The flow handlers
 * test the battle pointers before using them, since an event can arrive when no battle is there.
 */
#include "app/UIObserver.h"

#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "progress/GuideManager.h"
#include "progress/LeaderboardManager.h"
#include "ui/battle/BattleScene.h"

namespace zol {

UIObserver& UIObserver::instance() {
    static UIObserver observer;
    return observer;
}

void UIObserver::init() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Removing the earlier listener keeps a repeated init from handling each event twice.
    if (_listener) dispatcher->removeEventListener(_listener.get());
    _listener = EventListenerUI::create([this](EventUI* event) {
        if (event->eventType == EventUI::EVENT_DATA) {
            handleUIDataEvent(*event);
        } else {
            handleUIFlowEvent(*event);
        }
    });
    dispatcher->addEventListenerWithFixedPriority(_listener.get(), 1);
}

// Values of a type that shows nowhere yet are taken and ignored.
void UIObserver::handleUIDataEvent(EventUI& event) {
    switch (event.dataType) {
    case EventUI::DATA_HERO_LEVEL: GameContext::updateHeroLevel(); break;
    case EventUI::DATA_WEAPON_ID: GameContext::updateWeaponIdView(); break;
    case EventUI::DATA_CASH: GameContext::updateCashView(); break;
    // For the three upgrade events the value is the id of the upgraded chain, not the new level.
    case EventUI::DATA_WEAPON_LEVEL: GameContext::updateWeaponLevelView(event.value.asInt()); break;
    case EventUI::DATA_SKILL_LEVEL: GameContext::updateSkillLevelView(event.value.asInt()); break;
    case EventUI::DATA_FASHION_LEVEL: GameContext::updateFashionLevelView(event.value.asInt()); break;
    default: break;
    }
}

// The prelog closed: the world starts (it makes the hero and starts the screen); a rank battle
// holds still behind its count-down.
void UIObserver::battleStarted() {
    if (!GameContext::gameScene) return;
    GameContext::gameScene->battleStart();
    // Outside a rank battle the start is complete here, with no count-down and no hold.
    if (LeaderboardManager::instance().getCurrentRank() == LeaderboardManager::NO_RANK) return;
    if (GameContext::battleScene) GameContext::battleScene->battleCountStart();
    // The world is started first and then held; countDownEnded enables it again.
    GameContext::gameScene->setEnabled(false);
}

// The counterpart of the hold in battleStarted: the count-down view goes, the controls appear, and
// the world runs again.
void UIObserver::countDownEnded() {
    if (BattleScene* scene = GameContext::battleScene) {
        scene->battleCountEnd();
        scene->showInputLayer();
    }
    if (GameContext::gameScene) GameContext::gameScene->setEnabled(true);
}

void UIObserver::firstRunRevive() {
    // Only a player who has not won a level yet is raised again for nothing.
    if (!GameContext::gameScene || !GameContext::heroInfo || GameContext::heroInfo->getLevelProgress() >= 1) return;
    GameContext::gameScene->heroRevive();
    // The view that asked is closed before the battle goes on. The resume is skipped while the
    // pause view is open, so the battle does not run on behind it.
    GameContext::closePopup();
    BattleScene* scene = GameContext::battleScene;
    if (scene && scene->isPauseViewClosed()) scene->battleResume();
}

void UIObserver::handleUIFlowEvent(EventUI& event) {
    switch (event.flowType) {
    case EventUI::FLOW_BATTLE_START: battleStarted(); break;
    case EventUI::FLOW_COUNT_END: countDownEnded(); break;
    case EventUI::FLOW_DIALOG_CLOSED: LevelManager::instance().dialogClosed(); break;
    case EventUI::FLOW_FAILED_CLOSED:
    case EventUI::FLOW_TIMEOUT_CLOSED: firstRunRevive(); break;
    case EventUI::FLOW_GUIDE_END:
        // The guide's popup is closed before the callback, so that a popup opened by what follows
        // is not closed in its place.
        GameContext::closePopup();
        GuideManager::instance().guideEndCallBack(true);
        break;
    default: break;
    }
}

// Only the type that matches eventType is cast and stored, so the -1 passed for the other never
// becomes an enum value.
void UIObserver::dispatchEventUI(EventUI::EventType eventType, int dataType, int flowType) {
    EventUI event(eventType);
    if (eventType == EventUI::EVENT_DATA) event.dataType = static_cast<EventUI::DataType>(dataType);
    if (eventType == EventUI::EVENT_FLOW) event.flowType = static_cast<EventUI::FlowType>(flowType);
    dispatch(event);
}

void UIObserver::dispatch(EventUI& event) { engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }

}  // namespace zol
