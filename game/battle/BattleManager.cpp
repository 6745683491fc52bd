#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>

#include "battle/LevelManager.h"

namespace zol {

void BattleManager::init(const std::vector<SpawnMob>* spawns) {
    _elapsed = 0.f;
    _spawns = spawns;
    _spawned.assign(spawns ? spawns->size() : 0, 0);
}

void BattleManager::update(float dt) {
    if (!_owner.getHeroEnteredArea()) return;
    _elapsed += dt;
    // The list is walked by index: a spawn may end the step and start another on this manager.
    const std::vector<SpawnMob>* spawns = _spawns;
    for (size_t i = 0; spawns && i < spawns->size() && _spawns == spawns; ++i) {
        if (_spawned[i]) continue;
        const SpawnMob& entry = (*spawns)[i];
        // Story schedules count whole seconds only.
        if (_elapsed < std::trunc(entry.time)) continue;
        _spawned[i] = 1;
        _owner.spawnMob(&entry);
    }
    if (_spawns != spawns || !isAllMobDied()) return;
    _elapsed = static_cast<float>(static_cast<double>(_elapsed) + EMPTY_FIELD_HURRY);
    if (isAllMobSpawn()) _owner.forwardStep();
}

bool BattleManager::isAllMobSpawn() const {
    return std::all_of(_spawned.begin(), _spawned.end(), [](int32_t flag) { return flag != 0; });
}

bool BattleManager::isAllMobDied() const {
    return _owner.isNoMob();
}

}  // namespace zol
