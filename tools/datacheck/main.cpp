// Loads every table of a built asset folder through the game's loaders and checks the cross
// references. Usage: datacheck [ASSET_DIR] (default $ZOL_ASSET_DIR). Exit 0: all good; 1: problems
// found (printed), or the folder's data is missing or broken (logged); 2: usage.
#include <cstdio>

#include "DataCheck.h"
#include "MapFiles.h"
#include "BuiltAssetTables.h"
#include "data/ResourceManager.h"

int main(int argc, char** argv) {
    using namespace zol;
    ResourceManager manager;
    const BuiltAssetTables assets = loadBuiltAssetTables("datacheck", argc, argv, manager);
    if (assets.exitCode != 0) return assets.exitCode;

    datacheck::DataCheck check(manager);
    const bool maps = datacheck::MapFiles::anyMapExists(assets.root);
    const datacheck::MapLookup lookup = datacheck::MapFiles::spawnPoints;
    check.checkAll(maps ? &lookup : nullptr);

    for (const datacheck::Problem& p : check.problems())
        std::printf("%-10s %-18s %s\n", p.kind.c_str(), p.where.c_str(), p.what.c_str());
    std::printf("datacheck: %d tables from %s, %zu skills, %zu mobs, %zu levels, %zu texts%s: %zu problem%s\n",
                assets.storedTables, assets.root.c_str(), manager.skills().size(), manager.mobs().size(),
                manager.levels().size(), manager.langTexts().size(),
                maps ? "" : " (no maps yet: spawn points not checked)", check.problems().size(),
                check.problems().size() == 1 ? "" : "s");
    return check.problems().empty() ? 0 : 1;
}
