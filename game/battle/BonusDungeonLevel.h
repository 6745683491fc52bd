#pragma once

#include <optional>
#include <vector>

#include "battle/MobDungeonLevel.h"

namespace zol {

// A dungeon of timed groups: a group starts a second after the previous one is wiped out and
// lets its mobs in one per frame as their times come.
class BonusDungeonLevel : public MobDungeonLevel {
public:
    BonusDungeonLevel(const LevelData& record, const LevelData& content);

    void update(float dt) override;
    bool updateFinishCondition() override;

    bool isWaiting() const { return _waiting; }

private:
    std::optional<std::vector<SpawnMob>> _currentGroup;
    float _groupTimer = 0.f;
    bool _waiting = true;
};

}  // namespace zol
