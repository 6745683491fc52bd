#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

// The built asset folder when it holds `probe` (a file or folder under it), else "" and the
// content tests skip: a build with the content switched off has no assets to check.
inline std::string builtAssetDir(const std::string& probe) {
    const char* dir = std::getenv("ZOL_ASSET_DIR");
    if (!dir || !*dir || !std::filesystem::exists(std::filesystem::path(dir) / probe))
        return "";
    return dir;
}

// "map/map_<id>.tmx" names of every built level map, sorted.
inline std::vector<std::string> builtMaps(const std::string& assetDir) {
    std::vector<std::string> maps;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assetDir) / "map", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("map_", 0) == 0 && entry.path().extension() == ".tmx")
            maps.push_back("map/" + name);
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

}  // namespace content_test
