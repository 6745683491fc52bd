#pragma once

#include "data/LevelRecords.h"

namespace zol {

// What a level needs from whoever puts its mobs into the world (the level manager): one mob per
// call, at the entry's spawn point and in the entry's manner.
class MobSpawner {
public:
    enum class Facing { AS_ENTRY, LEFT };

    virtual ~MobSpawner() = default;
    // LEFT turns the new mob to face left after the entry's own facing is applied (duels).
    virtual void spawnMob(const SpawnMob& entry, Facing facing) = 0;
};

}  // namespace zol
