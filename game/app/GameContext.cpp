#include "app/GameContext.h"

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace zol::GameContext {

engine::Scheduler* rootScheduler = nullptr;
engine::RefPtr<engine::Scheduler> gameScheduler;
std::unique_ptr<HeroInfo> heroInfo;
engine::Node* popupLayer_ = nullptr;

void init(const ResourceManager& tables) {
    heroInfo = std::make_unique<HeroInfo>(tables);
    heroInfo->init();
    rootScheduler = engine::Director::getInstance()->getScheduler();
    if (gameScheduler) rootScheduler->unscheduleUpdate(gameScheduler.get());
    gameScheduler = engine::Scheduler::create();
    rootScheduler->scheduleUpdate(gameScheduler.get(), engine::Scheduler::PRIORITY_SYSTEM, false);
}

void updateHeroLevel() { Audio::playEffect("levelup"); }

void closePopup() {
    if (!popupLayer_) return;
    ActionCaster::instance().pushDelayNode(popupLayer_);
    popupLayer_->removeFromParent();
    popupLayer_ = nullptr;
}

}  // namespace zol::GameContext
