#include "app/GameContext.h"

#include "engine/Director.h"

namespace zol::GameContext {

engine::Scheduler* rootScheduler = nullptr;
engine::RefPtr<engine::Scheduler> gameScheduler;
std::unique_ptr<HeroInfo> heroInfo;

void init(const ResourceManager& tables) {
    heroInfo = std::make_unique<HeroInfo>(tables);
    heroInfo->init();
    rootScheduler = engine::Director::getInstance()->getScheduler();
    if (gameScheduler) rootScheduler->unscheduleUpdate(gameScheduler.get());
    gameScheduler = engine::Scheduler::create();
    rootScheduler->scheduleUpdate(gameScheduler.get(), engine::Scheduler::PRIORITY_SYSTEM, false);
}

}  // namespace zol::GameContext
