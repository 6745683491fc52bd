#pragma once

#include "battle/Level.h"

namespace zol {

// A story level: cut scenes and fights in the story order, skipping the steps its record leaves out.
class NormalLevel : public Level {
public:
    NormalLevel(const LevelData& record, const LevelData& content);

    std::string getNextStep() const override;
    const std::vector<SpawnMob>* getBattleInfo() const override;
};

}  // namespace zol
