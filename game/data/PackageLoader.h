#pragma once

#include <optional>
#include <string>

namespace engine {
class PackageArchive;
}

namespace zol {

class ResourceManager;

// Opens the game's packages and feeds them to the configuration store, the texture and sprite-frame
// caches and the skeleton cache. Stateless; the manager argument defaults to the process-wide one.
// Every failure logs one line (tag "data") naming the file, unless the package reader has already
// named it (a package that is not a zip, an entry that is damaged), and shows in the result.
class PackageLoader {
public:
    static PackageLoader& instance();

    // The launch's data: preLoad.json, the data package and every table parsed. False when any of
    // them failed; it stops at a missing or broken preLoad.json or data package, so a launch without
    // its data logs why once and can refuse to go on.
    bool loadTables(ResourceManager& manager = defaultManager());

    // Stores every table that preload entry 0 lists, from "data.zol"; returns how many were stored.
    // 0 when data.zol is missing or unreadable or entry 0 lists nothing. A listed entry that is
    // absent or unreadable, and a game table (ResourceManager::tableFileNames) that is not listed,
    // are logged; loadAllTables then reports the gap in its result.
    int loadDataPackage(ResourceManager& manager = defaultManager());

    // Adds the sheets name0.plist/name0.png, name1..., up to the first gap; returns how many sheets
    // reached the caches. A damaged sheet is logged and skipped; the numbering goes on.
    int genUIPackage(const std::string& name);
    // genUIPackage for every name of preload entry 3; false when a package is missing or unreadable
    // or one of its sheets did not reach the caches.
    bool loadUIPackage(ResourceManager& manager = defaultManager());

    // Loads one skeleton package into the skeleton cache unless it is there; true when it is cached
    // afterwards.
    bool genSkelPackage(const std::string& name, ResourceManager& manager = defaultManager());
    // Skeleton pages loaded from now on go into the texture cache's shared atlas (the default), so
    // skeletons of different packages draw in one batch; off, each page is a texture of its own.
    void setPackSkeletonPages(bool on) { _packSkeletonPages = on; }
    bool packsSkeletonPages() const { return _packSkeletonPages; }
    // The player's, the barrel's, and every effect (entry 1) or mob (entry 2) skeleton: true when all
    // of them are cached afterwards.
    bool loadPlayerPackage(ResourceManager& manager = defaultManager());
    bool loadReactorPackage(ResourceManager& manager = defaultManager());
    bool loadEffectPackage(ResourceManager& manager = defaultManager());
    bool loadMobPackage(ResourceManager& manager = defaultManager());

    // One entry of an open package as text, up to its first zero byte; nothing when the archive's
    // read of it fails.
    static std::optional<std::string> readText(const engine::PackageArchive& package, const std::string& name);

private:
    PackageLoader() = default;
    static ResourceManager& defaultManager();
    // genSkelPackage for every name of a preload entry, in list order.
    bool loadSkelPackages(int preloadId, ResourceManager& manager);
    // Sheets of one UI package: how many reached the caches and whether any failed.
    struct SheetCount {
        int loaded = 0;
        bool complete = false;
    };
    SheetCount loadSheets(const std::string& name);

    bool _packSkeletonPages = true;
};

}  // namespace zol
