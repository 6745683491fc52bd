/*
 * Gives a command-line tool its asset root and loaded tables. The root comes from the argument or
 * the environment, file lookup is pointed at it, and the tables are loaded only when both built
 * files are found. Otherwise the function returns early with an exitCode that tells why.
 */
#include "data/BuiltAssetTables.h"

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
    // An argument wins even when it is empty: that ends in the usage error below and does not fall
    // back to the environment.
    if (argc == 2) {
        result.root = argv[1];
    } else if (const char* env = std::getenv("ZOL_ASSET_DIR")) {
        result.root = env;
    }
    if (result.root.empty()) {
        std::fprintf(stderr, "usage: %s [ASSET_DIR] (or set ZOL_ASSET_DIR)\n", tool);
        result.exitCode = 2;
        return result;
    }
    std::error_code ec;
    result.root = std::filesystem::absolute(result.root, ec).lexically_normal().string();

    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(result.root);
    files->setSearchPaths(assetSearchPaths());
    if (files->fullPathForFilename("preLoad.json").empty() || files->fullPathForFilename("data.zol").empty()) {
        std::printf("%s: no built data in %s (preLoad.json and data.zol); nothing checked\n", tool,
                    result.root.c_str());
        // Differs from the 2 of a usage error, so a caller can tell absent data from a wrong call.
        result.exitCode = 77;
        return result;
    }

    tables.loadPreLoadConfig();
    result.storedTables = PackageLoader::instance().loadDataPackage(tables);
    tables.loadAllTables();
    return result;
}

}  // namespace zol
