/*
 * Runs a duel from the first mob group alone: start spawns its entries, and mobDie sets the flag
 * that updateFinishCondition reports when it is next asked.
 */
#include "battle/PKDungeonLevel.h"

#include "progress/AchievementManager.h"

namespace zol {

PKDungeonLevel::PKDungeonLevel(const LevelData& record, const LevelData& content)
    : Level(record, content, TYPE_PK_DUNGEON) {
    setCurrentStep(LevelData::SECTION_1_1);
}

void PKDungeonLevel::start() {
    // front() on an empty vector is undefined, so a record without groups spawns nobody.
    if (getData()->mobGroups.empty()) return;
    for (const SpawnMob& entry : getData()->mobGroups.front()) spawn(entry, MobSpawner::Facing::LEFT);
}

void PKDungeonLevel::mobDie(int, int) {
    _finished = true;
    AchievementManager::instance().onJoinPK();
}

bool PKDungeonLevel::isBoss(int) const {
    return true;
}

bool PKDungeonLevel::updateFinishCondition() {
    return _finished;
}

}  // namespace zol
