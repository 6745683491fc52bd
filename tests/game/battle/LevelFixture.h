#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/LevelFactory.h"
#include "battle/MobSpawner.h"
#include "data/ResourceManager.h"

namespace zol::test {

// Level records from small table texts, read by the game's own loaders.
class LevelTables {
public:
    explicit LevelTables(const std::string& levels, const std::string& dungeons = "[]") {
        tables.loadConfigData("level.json", levels);
        tables.loadConfigData("dungeon.json", dungeons);
        tables.loadLevelData();
        tables.loadDungeonData();
    }

    const LevelData* record(int id) const { return tables.getLevelData(id); }
    std::unique_ptr<Level> make(int id) const { return LevelFactory::make(tables.getLevelData(id), tables); }

    ResourceManager tables;
};

// Keeps every spawn a level asks for, in order.
class RecordingSpawner : public MobSpawner {
public:
    void spawnMob(const SpawnMob& entry, Facing facing) override { spawns.emplace_back(entry, facing); }

    std::vector<int> mobIds() const {
        std::vector<int> ids;
        for (const auto& spawn : spawns) ids.push_back(spawn.first.mobId);
        return ids;
    }

    std::vector<std::pair<SpawnMob, Facing>> spawns;
};

}  // namespace zol::test
