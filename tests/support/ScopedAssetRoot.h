#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

namespace test_support {

// Points the engine's file lookup at `root` with `searchPaths` while it lives, then puts back the
// root and paths it found, so one test's assets never leak into the next.
class ScopedAssetRoot {
public:
    ScopedAssetRoot(const std::string& root, const std::vector<std::string>& searchPaths) {
        auto* files = engine::FileUtils::getInstance();
        _previousRoot = files->getAssetRoot();
        _previousPaths = files->getSearchPaths();
        files->setAssetRoot(root);
        files->setSearchPaths(searchPaths);
    }
    ~ScopedAssetRoot() {
        auto* files = engine::FileUtils::getInstance();
        files->setAssetRoot(_previousRoot);
        files->setSearchPaths(_previousPaths);
    }
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

private:
    std::string _previousRoot;
    std::vector<std::string> _previousPaths;
};

// The built asset folder ($ZOL_ASSET_DIR) when it holds `probe` (a file or folder under it), else
// "": a build with the content switched off has no assets, and the tests that need them skip.
inline std::string builtAssetDir(const std::string& probe) {
    const char* dir = std::getenv("ZOL_ASSET_DIR");
    if (!dir || !*dir || !std::filesystem::exists(std::filesystem::path(dir) / probe)) return "";
    return dir;
}

}  // namespace test_support
