#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/BattleStatistics.h"
#include "battle/MobSpawner.h"
#include "data/LevelRecords.h"

namespace zol {

// The rules of one level: its step order, what a step spawns, when it is won, how it is graded and
// which mob is its boss. The level manager drives it; subclasses hold the rules of each kind.
class Level {
public:
    enum Type : int { TYPE_NORMAL = 0, TYPE_MOB_DUNGEON = 10, TYPE_BOSS_DUNGEON = 11, TYPE_PK_DUNGEON = 12 };
    enum LevelState : int { LEVEL_IDLE = 0, LEVEL_RUNNING = 1, LEVEL_PAUSED = 2, LEVEL_FINISHED = 3 };

    // `record` names the level; `content` is what it plays (the linked record, or the record itself).
    // Neither is owned; both outlive the level.
    Level(const LevelData& record, const LevelData& content, Type type);
    virtual ~Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    virtual bool init();
    // The step after the current one; empty when there is none.
    virtual std::string getNextStep() const;
    bool isLastStep() const;
    // The current step's spawn list, or null.
    virtual const std::vector<SpawnMob>* getBattleInfo() const;
    // 0 (best) to 3.
    virtual int calcGrade(const BattleStatistics& statistics) const;
    virtual void start();
    virtual void update(float dt);
    virtual void mobDie(int instanceId, int mobDataId);
    virtual bool isBoss(int mobDataId) const;
    virtual bool updateFinishCondition();

    // Where the level's mobs go; not owned. Without one, spawns are dropped.
    void setMobSpawner(MobSpawner* spawner) { _spawner = spawner; }

    Type getType() const { return _type; }
    int getLevelMapId() const { return _data->mapID; }
    int getLevelId() const { return _levelId; }
    const std::string& getLevelName() const { return _levelName; }
    const LevelData* getData() const { return _data; }
    const std::string& getCurrentStep() const { return _currentStep; }
    void setCurrentStep(const std::string& step) { _currentStep = step; }
    LevelState getLevelState() const { return _levelState; }
    void setLevelState(LevelState state) { _levelState = state; }
    // 1 for a cut-scene step, 0 for a fight.
    int getCurrentStepType() const;
    // The cut scene of the current step, 0 when the record has none for it.
    int getCutSceneId() const;
    int getKillCount(int mobDataId) const;
    int getKillTotal() const { return _killTotal; }

    static bool isCutSceneStep(const std::string& step);

protected:
    void spawn(const SpawnMob& entry, MobSpawner::Facing facing = MobSpawner::Facing::AS_ENTRY);

private:
    Type _type;
    LevelState _levelState = LEVEL_IDLE;
    std::string _currentStep = LevelData::CUTSCENE1;
    const LevelData* _data;
    int _levelId;
    std::string _levelName;
    std::map<int, int> _killCounts;
    int _killTotal = 0;
    MobSpawner* _spawner = nullptr;
};

}  // namespace zol
