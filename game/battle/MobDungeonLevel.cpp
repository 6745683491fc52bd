/*
 * Feeds a dungeon's mob groups in one after another, limited by how many mobs may live at once.
 * Ticks at a fixed interval try the next group, and deaths make room for it.
 */
#include "battle/MobDungeonLevel.h"

namespace zol {

MobDungeonLevel::MobDungeonLevel(const LevelData& record, const LevelData& content, Type type)
    : Level(record, content, type),
      _maxMobNum(content.maxMobNum),
      _groupCount(int(content.mobGroups.size())) {
    setCurrentStep(content.cutScene1 != 0 ? LevelData::CUTSCENE1 : LevelData::SECTION_1_1);
}

std::string MobDungeonLevel::getNextStep() const {
    return getCurrentStep() == LevelData::CUTSCENE1 ? LevelData::SECTION_1_1 : std::string();
}

void MobDungeonLevel::update(float dt) {
    _timer += dt;
    if (_timer < _interval) return;
    _timer = 0.f;
    doUpdate();
}

void MobDungeonLevel::doUpdate() {
    if (_aliveCount >= _maxMobNum || _groupIndex >= _groupCount) return;
    const std::vector<SpawnMob>& next = group(_groupIndex);
    // With a limit of 10 and 7 alive, a group of 4 waits until one more mob dies.
    const int size = int(next.size());
    // A group comes in whole or waits for a later tick.
    if (_maxMobNum - _aliveCount < size) return;
    ++_groupIndex;
    _aliveCount += size;
    for (const SpawnMob& entry : next) spawn(entry);
}

void MobDungeonLevel::mobDie(int instanceId, int mobDataId) {
    Level::mobDie(instanceId, mobDataId);
    if (_aliveCount > 0) --_aliveCount;
}

bool MobDungeonLevel::updateFinishCondition() {
    // Both halves are needed: between two groups nobody may be alive although more are still to
    // come.
    return _aliveCount <= 0 && _groupIndex >= _groupCount;
}

}  // namespace zol
