#pragma once

#include "battle/MobDungeonLevel.h"

namespace zol {

// A boss dungeon: its first group (the boss and its escort) comes in at the start, and the level is
// won when all of them are down.
class BossDungeonLevel : public MobDungeonLevel {
public:
    BossDungeonLevel(const LevelData& record, const LevelData& content);

    void start() override;
    bool updateFinishCondition() override;
};

}  // namespace zol
