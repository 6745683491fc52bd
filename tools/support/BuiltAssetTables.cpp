/*
 * Takes the asset folder from the sole argument or else the environment, points the shared file
 * utilities at it, then loads the tables into the caller's manager. The root and search paths are
 * set before loading and stay set on return. Callers should test exitCode before relying on the
 * tables.
 */
#include "BuiltAssetTables.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "engine/FileUtils.h"

namespace zol {

BuiltAssetTables loadBuiltAssetTables(const char* tool, int argc, char** argv, ResourceManager& tables) {
    BuiltAssetTables result;
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [ASSET_DIR]\n", tool);
        result.exitCode = 2;
        return result;
    }
    if (argc == 2) {
        result.root = argv[1];
    } else if (const char* env = std::getenv("ZOL_ASSET_DIR")) {
        result.root = env;
    }
    // An empty argument ends here too, since argc == 2 rules out the environment fallback.
    if (result.root.empty()) {
        std::fprintf(stderr, "usage: %s [ASSET_DIR] (or set ZOL_ASSET_DIR)\n", tool);
        result.exitCode = 2;
        return result;
    }
    std::error_code ec;
    // Normalising is purely textual: /a/b/../c becomes /a/c without following symlinks.
    result.root = std::filesystem::absolute(result.root, ec).lexically_normal().string();

    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(result.root);
    files->setSearchPaths(assetSearchPaths());
    // Missing or broken data is a failure, never a skip: a check that ran on nothing proves nothing.
    const bool complete = PackageLoader::instance().loadTables(tables);
    // Counted even after a failed load, so storedTables can be nonzero alongside exitCode 1.
    for (const std::string& table : ResourceManager::tableFileNames())
        if (!tables.getConfigData(table).empty()) ++result.storedTables;
    if (!complete) {
        std::fprintf(stderr, "%s: the built data in %s is missing or broken (see above); nothing checked\n",
                     tool, result.root.c_str());
        result.exitCode = 1;
    }
    return result;
}

}  // namespace zol
