#include "app/GameContext.h"

#include "engine/Director.h"

namespace zol::GameContext {

engine::Scheduler* rootScheduler = nullptr;
engine::RefPtr<engine::Scheduler> gameScheduler;

void init() {
    rootScheduler = engine::Director::getInstance()->getScheduler();
    if (gameScheduler) rootScheduler->unscheduleUpdate(gameScheduler.get());
    gameScheduler = engine::Scheduler::create();
    rootScheduler->scheduleUpdate(gameScheduler.get(), engine::Scheduler::PRIORITY_SYSTEM, false);
}

}  // namespace zol::GameContext
