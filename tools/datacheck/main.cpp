// Loads every table of a built asset folder through the game's loaders and checks the cross
// references. Usage: datacheck [ASSET_DIR] (default $ZOL_ASSET_DIR). Exit 0: all good; 1: problems
// found (printed); 2: usage; 77: the folder holds no built data.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DataCheck.h"
#include "MapFiles.h"
#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/FileUtils.h"

int main(int argc, char** argv) {
    using namespace zol;
    std::string root;
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [ASSET_DIR]\n", argv[0]);
        return 2;
    }
    if (argc == 2) {
        root = argv[1];
    } else if (const char* env = std::getenv("ZOL_ASSET_DIR")) {
        root = env;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: %s [ASSET_DIR] (or set ZOL_ASSET_DIR)\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    root = std::filesystem::absolute(root, ec).lexically_normal().string();

    auto* files = engine::FileUtils::getInstance();
    files->setAssetRoot(root);
    files->setSearchPaths(assetSearchPaths());
    if (files->fullPathForFilename("preLoad.json").empty() || files->fullPathForFilename("data.zol").empty()) {
        std::printf("datacheck: no built data in %s (preLoad.json and data.zol); nothing checked\n", root.c_str());
        return 77;
    }

    ResourceManager manager;
    manager.loadPreLoadConfig();
    const int stored = PackageLoader::instance().loadDataPackage(manager);
    manager.loadAllTables();

    datacheck::DataCheck check(manager);
    const bool maps = datacheck::MapFiles::anyMapExists(root);
    const datacheck::MapLookup lookup = datacheck::MapFiles::spawnPoints;
    check.checkAll(maps ? &lookup : nullptr);

    for (const datacheck::Problem& p : check.problems())
        std::printf("%-10s %-18s %s\n", p.kind.c_str(), p.where.c_str(), p.what.c_str());
    std::printf("datacheck: %d tables from %s, %zu skills, %zu mobs, %zu levels, %zu texts%s: %zu problem%s\n",
                stored, root.c_str(), manager.skills().size(), manager.mobs().size(), manager.levels().size(),
                manager.langTexts().size(), maps ? "" : " (no maps yet: spawn points not checked)",
                check.problems().size(), check.problems().size() == 1 ? "" : "s");
    return check.problems().empty() ? 0 : 1;
}
