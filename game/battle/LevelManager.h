#pragma once

#include <memory>
#include <string>

#include "battle/BattleManager.h"
#include "battle/BattleStatistics.h"
#include "battle/CutSceneManager.h"
#include "battle/Level.h"
#include "battle/MobSpawner.h"

// Drives the current level from step to step: plays cut scenes line by line, locks the walkable
// area and the camera to a fight's section once the hero has walked in, spawns the fight's mobs
// on schedule, shows the hints and warnings tied to steps and ends the battle after the last step.
// Bad input: a level id without a record makes startLevel fail (nothing runs); a spawn entry at a
// missing spawn point or naming a mob the table lacks is skipped with one log line.
namespace zol {

class GameScene;
class ResourceManager;
class Unit;

class LevelManager : public MobSpawner {
public:
    static constexpr int MAX_LEVEL_ID = 25;
    // Height a mob falls in from, and the delay and smoke of one that walks in.
    static constexpr float SPAWN_FROM_ABOVE_HEIGHT = 500.f;
    static constexpr float SPAWN_SMOKE_DELAY = 0.2f;

    static LevelManager& instance();

    // The battle world the level plays in (not owned); null detaches it.
    void setGameScene(GameScene* scene) { _gameScene = scene; }
    GameScene* getGameScene() const { return _gameScene; }
    // Where records, cut scenes and mobs are looked up (not owned); the game's tables by default.
    void setTables(const ResourceManager* tables) { _tables = tables; }

    // Makes the level of that id and starts it; false (and no level) for an id without a record.
    bool startLevel(int levelId);
    // Takes a level already made and starts it; false for null.
    bool startLevel(std::unique_ptr<Level> level);
    void startLevel();
    bool createLevel(int levelId);
    void pauseLevel();
    void finishLevel();
    void deleteLevel();

    void update(float dt);
    void forwardStep();
    // Only while a cut scene plays: moves on and clears the dialogue.
    void skipCutScene();
    // The dialogue panel reports the line on screen closed.
    void dialogClosed();

    // Null when the entry cannot be placed or its mob not made.
    Unit* spawnMob(const SpawnMob* entry);
    void spawnMob(const SpawnMob& entry, Facing facing) override;

    Level* getLevel() const { return _level.get(); }
    const std::vector<SpawnMob>* getCurrentBattle() const;
    int getCurrentCutSceneID() const;
    int getCurrentLevelID() const;
    // Mobs the level sent in since it started (a summoning skill's are not the level's).
    int getSpawnCount() const { return _spawned; }
    std::string getCurrentLevelName() const;
    const LevelData* getCurrentLevelData() const;
    int calcGrade(const BattleStatistics& statistics) const;
    bool isBoss(int mobDataId) const;
    void mobDie(int instanceId, int mobDataId);
    bool updateFinishCondition(int mobDataId);
    bool isNoMob() const;
    bool isCutsceneNow() const;
    bool getHeroEnteredArea() const;
    void setHeroEnteredArea(bool entered);
    bool checkIsHeroInCurrentArea();

    const CutSceneManager& getCutScene() const { return _cutScene; }
    const BattleManager& getBattle() const { return _battle; }

    // Called by the cut-scene manager; forwarded to the game scene.
    void showDialog(const CutSceneData& line, bool firstLine);
    void clearDialog();

    // The section of a step: 0 for the first section's steps, 1 for the second's, 2 otherwise.
    static int sectionOf(const std::string& step);

private:
    LevelManager() = default;

    const ResourceManager& tables() const;
    void startCurrentStep();
    void updateBoundary();
    void showStepHints(const std::string& step);

    std::unique_ptr<Level> _level;
    int _spawned = 0;
    CutSceneManager _cutScene{*this};
    BattleManager _battle{*this};
    GameScene* _gameScene = nullptr;
    const ResourceManager* _tables = nullptr;
};

}  // namespace zol
