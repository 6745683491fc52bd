#pragma once

#include "battle/Level.h"

namespace zol {

// A duel with a ranked opponent: the opponent comes in facing the hero, and the first death ends it.
class PKDungeonLevel : public Level {
public:
    PKDungeonLevel(const LevelData& record, const LevelData& content);

    void start() override;
    void mobDie(int instanceId, int mobDataId) override;
    bool isBoss(int mobDataId) const override;
    bool updateFinishCondition() override;

private:
    bool _finished = false;
};

}  // namespace zol
