// Checks that every skeleton the tables and the game code ask for exists in the built assets with
// the animations, events, skins, attachments, boxes and bones asked of it. Usage: skelcheck
// [ASSET_DIR] (default $ZOL_ASSET_DIR). Exit 0: all good; 1: problems (listed); 2: usage; 77: the
// folder holds no built data.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AssetCheck.h"
#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/FileUtils.h"

int main(int argc, char** argv) {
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
    files->setSearchPaths(zol::assetSearchPaths());
    if (files->fullPathForFilename("preLoad.json").empty() ||
        files->fullPathForFilename("data.zol").empty()) {
        std::printf("skelcheck: no built data in %s (preLoad.json and data.zol); nothing checked\n",
                    root.c_str());
        return 77;
    }

    zol::ResourceManager tables;
    tables.loadPreLoadConfig();
    zol::PackageLoader::instance().loadDataPackage(tables);
    tables.loadAllTables();

    const skelcheck::AssetReport report = skelcheck::checkAssets(tables);
    std::string last = "-";
    for (const skelcheck::Finding& f : report.findings) {
        if (f.skeleton != last) {
            std::printf("%s\n", f.skeleton.empty() ? "tables and preload:" : (f.skeleton + ":").c_str());
            last = f.skeleton;
        }
        std::printf("  %s\n", f.what.c_str());
    }
    std::printf("skelcheck: %d skeletons asked for, %d read from %s: %zu problem%s\n", report.skeletons,
                report.loaded, root.c_str(), report.findings.size(), report.findings.size() == 1 ? "" : "s");
    return report.findings.empty() ? 0 : 1;
}
