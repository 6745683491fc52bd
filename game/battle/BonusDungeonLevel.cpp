/*
 * Brings in a dungeon's groups one after another by switching between two states. While waiting,
 * update() counts up to the interval and takes the next group; otherwise it lets in at most one
 * due mob per call, and it waits again once the group is used up and nobody is left alive.
 */
#include "battle/BonusDungeonLevel.h"

#include <algorithm>

namespace zol {

BonusDungeonLevel::BonusDungeonLevel(const LevelData& record, const LevelData& content)
    : MobDungeonLevel(record, content, TYPE_MOB_DUNGEON) {
    _interval = 1.f;
}

void BonusDungeonLevel::update(float dt) {
    if (_waiting) {
        _timer += dt;
        if (_timer < _interval) return;
        _timer = 0.f;
        _waiting = false;
        if (_groupIndex < _groupCount) _currentGroup = group(_groupIndex++);
        return;
    }
    _groupTimer += dt;
    if (_currentGroup) {
        auto due = std::find_if(_currentGroup->begin(), _currentGroup->end(),
                                [this](const SpawnMob& entry) { return entry.time <= _groupTimer; });
        if (due != _currentGroup->end()) {
            // A copy, because the erase below destroys the entry that due points to.
            const SpawnMob entry = *due;
            _currentGroup->erase(due);
            ++_aliveCount;
            spawn(entry);
        }
    }
    if ((!_currentGroup || _currentGroup->empty()) && _aliveCount <= 0) {
        _groupTimer = 0.f;
        _currentGroup.reset();
        _waiting = true;
    }
}

bool BonusDungeonLevel::updateFinishCondition() {
    // The last group counts as spawned only once its last mob is in.
    return MobDungeonLevel::updateFinishCondition() && (!_currentGroup || _currentGroup->empty());
}

}  // namespace zol
