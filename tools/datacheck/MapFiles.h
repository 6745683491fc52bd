#pragma once

#include <optional>
#include <string>

#include "DataCheck.h"

namespace zol::datacheck {

// Reads level maps "map_<id>.tmx" through the engine's search paths.
class MapFiles {
public:
    // True when the asset folders hold any level map at all (before the maps are built, none do).
    static bool anyMapExists(const std::string& assetRoot);
    // The spawn points of a map: group "spawnInfo" without the "heroSpawn" object, and group "item".
    static std::optional<MapSpawnPoints> spawnPoints(int mapId);
};

}  // namespace zol::datacheck
