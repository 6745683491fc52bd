#pragma once

#include "battle/Level.h"

namespace zol {

// A dungeon of mob groups under a population cap: every few seconds the next group comes in whole
// when there is room for all of it.
class MobDungeonLevel : public Level {
public:
    MobDungeonLevel(const LevelData& record, const LevelData& content, Type type = TYPE_MOB_DUNGEON);

    std::string getNextStep() const override;
    void update(float dt) override;
    void mobDie(int instanceId, int mobDataId) override;
    bool updateFinishCondition() override;

    int getAliveCount() const { return _aliveCount; }
    int getGroupIndex() const { return _groupIndex; }
    int getGroupCount() const { return _groupCount; }

protected:
    // One tick of the cap: starts at most one group.
    virtual void doUpdate();

    const std::vector<SpawnMob>& group(int index) const { return getData()->mobGroups[size_t(index)]; }

    int _aliveCount = 0;
    int _maxMobNum = 0;
    int _groupIndex = 0;
    int _groupCount = 0;
    float _timer = 0.f;
    float _interval = 3.f;
};

}  // namespace zol
