/*
 * Gathers what the tables ask of each skeleton, loads those skeletons one at a time and compares
 * each with its needs, turning every message collected on the way into a finding.
 */
#include "AssetCheck.h"

#include "Requirements.h"
#include "SkeletonCheck.h"
#include "SkeletonFiles.h"
#include "data/ResourceManager.h"
#include "engine/FileUtils.h"

namespace skelcheck {

AssetReport checkAssets(const zol::ResourceManager& tables) {
    AssetReport report;
    std::vector<std::string> general;
    const auto needs = Requirements::fromTables(tables, general);
    Requirements::checkPreload(tables, general);
    for (std::string& what : general) report.findings.push_back({"", std::move(what)});

    EventTargets targets;
    // The audio facade appends ".ogg" and looks the name up through the search paths.
    targets.soundExists = [](const std::string& sound) {
        return engine::FileUtils::getInstance()->isFileExist(sound + ".ogg");
    };
    for (const auto& [id, p] : tables.projectiles()) targets.projectileIds.insert(id);

    for (const auto& [name, need] : needs) {
        ++report.skeletons;
        std::vector<std::string> problems;
        LoadedSkeleton loaded = SkeletonFiles::load(name, problems);
        // A failed load has already added its own message, so the skeleton counts as asked for but
        // not as loaded, and its needs are left unchecked.
        if (loaded.data) {
            ++report.loaded;
            SkeletonCheck::check(need, *loaded.data, targets, problems);
        }
        // The list is fresh for each skeleton, which is what lets its messages be filed under that
        // name.
        for (std::string& what : problems) report.findings.push_back({name, std::move(what)});
    }
    return report;
}

}  // namespace skelcheck
