/*
 * Finds the level maps in a built asset folder by listing its map directory and filtering on file
 * name.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ScopedAssetRoot.h"

namespace content_test {

using test_support::builtAssetDir;

// "map/map_<id>.tmx" names of every built level map, sorted.
inline std::vector<std::string> builtMaps(const std::string& assetDir) {
    std::vector<std::string> maps;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assetDir) / "map", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("map_", 0) == 0 && entry.path().extension() == ".tmx")
            maps.push_back("map/" + name);
    }
    // Directory order is unspecified; sorting is by text, so map_10 precedes map_2.
    std::sort(maps.begin(), maps.end());
    return maps;
}

}  // namespace content_test
