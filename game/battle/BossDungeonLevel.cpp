#include "battle/BossDungeonLevel.h"

namespace zol {

BossDungeonLevel::BossDungeonLevel(const LevelData& record, const LevelData& content)
    : MobDungeonLevel(record, content, TYPE_BOSS_DUNGEON) {}

void BossDungeonLevel::start() {
    if (_groupCount == 0) return;
    const std::vector<SpawnMob>& first = group(0);
    _aliveCount = int(first.size());
    // The first group is in; the cap's ticks must not bring it a second time.
    _groupIndex = 1;
    for (const SpawnMob& entry : first) spawn(entry);
}

bool BossDungeonLevel::updateFinishCondition() {
    return _aliveCount <= 0;
}

}  // namespace zol
