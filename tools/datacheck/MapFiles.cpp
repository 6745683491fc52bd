/*
 * Finds level maps on disk and counts the spawn points in them, to supply the lookup that the map
 * check of the data tables calls. One function tells whether any map exists below a folder, the
 * other resolves and parses one map by id. Neither keeps state, so each lookup parses its file
 * anew.
 */
#include "MapFiles.h"

#include <filesystem>

#include "engine/FileUtils.h"
#include "tmx/TMXMapParser.h"

namespace zol::datacheck {

bool MapFiles::anyMapExists(const std::string& assetRoot) {
    std::error_code ec;
    // With an error code the iterator does not throw: a missing folder gives the end iterator at
    // once, and the answer is false.
    for (auto it = std::filesystem::recursive_directory_iterator(assetRoot, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind() with position 0 tests the start of the name, so "map_12.tmx" counts and
        // "minimap_1.tmx" does not.
        if (it->is_regular_file(ec) && name.rfind("map_", 0) == 0 && it->path().extension() == ".tmx") return true;
    }
    return false;
}

std::optional<MapSpawnPoints> MapFiles::spawnPoints(int mapId) {
    const std::string name = "map_" + std::to_string(mapId) + ".tmx";
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name and a file that fails to parse both give nullopt, which the check reports
    // as a map that does not exist.
    if (path.empty()) return std::nullopt;
    const std::filesystem::path file(path);
    auto map = tmx::TMXMapParser::parseFile(file.filename().string(),
                                            tmx::TMXMapParser::directoryReader(file.parent_path().string()));
    if (!map) return std::nullopt;
    MapSpawnPoints points;
    for (const tmx::TMXObjectGroupInfo& group : map->objectGroups) {
        if (group.name == "spawnInfo") {
            // The hero's object takes no number: with it and 10 others, the valid mob points are 0
            // to 9. If the group is absent the count stays 0, and any mob spawn on this map is
            // then out of range.
            for (const tmx::TMXObjectInfo& object : group.objects)
                if (object.name != "heroSpawn") ++points.mobPoints;
        } else if (group.name == "item") {
            points.itemPoints += static_cast<int>(group.objects.size());
        }
    }
    return points;
}

}  // namespace zol::datacheck
