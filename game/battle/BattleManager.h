#pragma once

#include <cstdint>
#include <vector>

#include "data/LevelRecords.h"

// Runs one fight step of a story level: once the hero has walked into the step's section, each
// entry of the spawn list comes in when the step's clock reaches its time in whole seconds; while
// the field is empty the clock hurries on, and when every entry is in and none is left standing
// the step is done.
namespace zol {

class LevelManager;

class BattleManager {
public:
    // Added per frame on top of dt while no mob is in the world.
    static constexpr double EMPTY_FIELD_HURRY = 0.1;

    explicit BattleManager(LevelManager& owner) : _owner(owner) {}

    // spawns (not owned, may be null for a step without entries) outlive the step.
    void init(const std::vector<SpawnMob>* spawns);
    void update(float dt);

    bool isAllMobSpawn() const;
    bool isAllMobDied() const;
    float getElapsed() const { return _elapsed; }

private:
    LevelManager& _owner;
    float _elapsed = 0.f;
    const std::vector<SpawnMob>* _spawns = nullptr;
    std::vector<int32_t> _spawned;
};

}  // namespace zol
