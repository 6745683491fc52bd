// Checks that every skeleton the tables and the game code ask for exists in the built assets with
// the animations, events, skins, attachments, boxes and bones asked of it. Usage: skelcheck
// [ASSET_DIR] (default $ZOL_ASSET_DIR). Exit 0: all good; 1: problems (listed), or the folder's data
// is missing or broken (logged); 2: usage.
#include <cstdio>
#include <string>

#include "AssetCheck.h"
#include "BuiltAssetTables.h"
#include "data/ResourceManager.h"

int main(int argc, char** argv) {
    zol::ResourceManager tables;
    const zol::BuiltAssetTables assets = zol::loadBuiltAssetTables("skelcheck", argc, argv, tables);
    if (assets.exitCode != 0) return assets.exitCode;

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
                report.loaded, assets.root.c_str(), report.findings.size(),
                report.findings.size() == 1 ? "" : "s");
    return report.findings.empty() ? 0 : 1;
}
