/*
 * Moves packaged files into the game's stores. Table texts go from the data package to the
 * ResourceManager, which then parses them; sheets go to the texture and sprite-frame caches;
 * skeletons are assembled from atlas, pages and JSON and then handed to the manager. The lists of
 * what to load come from the preload configuration, so loadPreLoadConfig has to run before the
 * list-driven loads. The helpers report failure through null, nullopt or false, and the batch
 * loads carry on past a failed item and combine the results.
 */
#include "data/PackageLoader.h"

#include <algorithm>
#include <set>

#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PackageArchive.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonJson.h"

namespace zol {

namespace {

// Packages are found through the search paths like any asset; names from data cannot leave the root.
// A package that is found but cannot be opened is named by the package reader itself.
std::unique_ptr<engine::PackageArchive> openPackage(const std::string& fileName, const char* what) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        engine::log("data: %s is missing from the search paths; %s", fileName.c_str(), what);
        return nullptr;
    }
    return engine::PackageArchive::open(path);
}

// An entry the caller needs: a missing one is logged here, an unreadable one by the archive.
std::optional<std::string> requiredText(const engine::PackageArchive& package, const std::string& packageName,
                                        const std::string& entry) {
    if (!package.contains(entry)) {
        engine::log("data: %s has no %s", packageName.c_str(), entry.c_str());
        return std::nullopt;
    }
    return PackageLoader::readText(package, entry);
}

// Decodes a PNG entry; false when any step fails.
bool readPackedImage(const engine::PackageArchive& package, const std::string& packageName,
                     const std::string& entry, engine::Image& image) {
    auto bytes = package.readAll(entry);
    if (!bytes) return false;
    if (!image.initWithData(bytes->data(), bytes->size())) {
        engine::log("data: %s in %s is not a readable PNG", entry.c_str(), packageName.c_str());
        return false;
    }
    return true;
}

// Decodes a PNG entry and puts it in the texture cache under key; null when any step fails.
engine::Texture2D* addPackedImage(const engine::PackageArchive& package, const std::string& packageName,
                                  const std::string& entry, const std::string& key) {
    engine::Image image;
    if (!readPackedImage(package, packageName, entry, image)) return nullptr;
    return engine::TextureCache::instance().addImage(image, key);
}

// Splits one preload entry at '|'. Empty pieces are erased because callers append an extension to
// each name, and an empty one would ask for ".zol" or ".json". An unknown id gives an empty string
// and so no names.
std::vector<std::string> preloadNames(const ResourceManager& manager, int id) {
    std::vector<std::string> names;
    strsplit(manager.getPreLoadConfig(id), '|', names);
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

}  // namespace

PackageLoader& PackageLoader::instance() {
    static PackageLoader loader;
    return loader;
}

// Serves as the default argument of the public loads, so the singleton is fetched at the call and
// not when this class is set up.
ResourceManager& PackageLoader::defaultManager() {
    return ResourceManager::instance();
}

std::optional<std::string> PackageLoader::readText(const engine::PackageArchive& package,
                                                   const std::string& name) {
    auto bytes = package.readAll(name);
    if (!bytes) return std::nullopt;
    // With no zero byte in the entry, find returns end() and the whole entry is kept.
    const auto end = std::find(bytes->begin(), bytes->end(), uint8_t{0});
    return std::string(bytes->begin(), end);
}

// The order matters: entry 0 of the preload list names the tables to store, and the stored texts
// are what loadAllTables parses. Storing nothing stops the launch here, while a partial set goes
// on, so that the remaining tables are still checked and the gaps show in the result.
bool PackageLoader::loadTables(ResourceManager& manager) {
    if (!manager.loadPreLoadConfig()) return false;
    if (loadDataPackage(manager) == 0) return false;
    return manager.loadAllTables();
}

int PackageLoader::loadDataPackage(ResourceManager& manager) {
    const std::string packageName = "data.zol";
    const std::vector<std::string> listed = preloadNames(manager, 0);
    if (listed.empty()) {
        engine::log("data: preLoad.json lists no tables (entry 0) for %s", packageName.c_str());
        return 0;
    }
    auto package = openPackage(packageName, "the game has no tables");
    if (!package) return 0;
    int stored = 0;
    std::set<std::string> names;
    for (const std::string& name : listed) {
        const std::string fileName = name + ".json";
        // Recorded before the read, so a table that is listed but absent from the package is
        // logged once, by requiredText, and not again as unlisted below.
        names.insert(fileName);
        auto text = requiredText(*package, packageName, fileName);
        if (!text) continue;
        manager.loadConfigData(fileName, std::move(*text));
        ++stored;
    }
    package->close();
    // The reverse check: parseConfig counts a table that was never stored without logging it, so
    // one left out of the list has to be named here.
    for (const std::string& table : ResourceManager::tableFileNames())
        if (!names.count(table))
            engine::log("data: %s is not listed in preLoad.json (entry 0)", table.c_str());
    return stored;
}

PackageLoader::SheetCount PackageLoader::loadSheets(const std::string& name) {
    // complete starts false, so a package that does not open is reported as a failure with 0
    // sheets.
    SheetCount count;
    const std::string packageName = name + ".zol";
    auto package = openPackage(packageName, "its sheets are missing");
    if (!package) return count;
    // From here the flag only falls: a sheet that fails clears it, and later successes do not
    // restore it.
    count.complete = true;
    for (int i = 0;; ++i) {
        const std::string stem = name + std::to_string(i);
        const std::string plistName = stem + ".plist";
        const std::string pngName = stem + ".png";
        const bool hasPlist = package->contains(plistName);
        const bool hasPng = package->contains(pngName);
        // Neither file present is the normal end of the numbering. For "ui" with sheets 0 and 1,
        // the loop stops at ui2 with loaded 2 and complete true; if sheet 0 is damaged, loaded is
        // 1 and complete false.
        if (!hasPlist && !hasPng) break;
        if (hasPlist != hasPng) {
            // Half a sheet ends the numbering as a gap does, but says so.
            engine::log("data: %s has %s without %s", packageName.c_str(),
                        hasPlist ? plistName.c_str() : pngName.c_str(),
                        hasPlist ? pngName.c_str() : plistName.c_str());
            count.complete = false;
            break;
        }
        auto plist = readText(*package, plistName);
        // The PNG is not decoded when its plist could not be read. The texture is made first
        // because the frames are registered against it, and its cache key is the bare file name,
        // such as "ui0.png", without the package.
        engine::Texture2D* texture =
            plist ? addPackedImage(*package, packageName, pngName, pngName) : nullptr;
        if (texture && engine::SpriteFrameCache::instance().addSpriteFramesWithData(*plist, texture))
            ++count.loaded;
        else
            count.complete = false;
    }
    package->close();
    return count;
}

int PackageLoader::genUIPackage(const std::string& name) {
    return loadSheets(name).loaded;
}

bool PackageLoader::loadUIPackage(ResourceManager& manager) {
    bool complete = true;
    // loadSheets stands left of && so that it runs for every name; the other way round, the first
    // failure would skip the packages after it.
    for (const std::string& name : preloadNames(manager, 3)) complete = loadSheets(name).complete && complete;
    return complete;
}

bool PackageLoader::genSkelPackage(const std::string& name, ResourceManager& manager) {
    // Asking again for a cached skeleton costs one lookup and opens no package.
    if (manager.isSkelDataLoaded(name)) return true;
    if (name.empty()) return false;
    const std::string packageName = name + ".zol";
    auto package = openPackage(packageName, "that skeleton is missing");
    if (!package) return false;
    auto atlasText = requiredText(*package, packageName, name + ".atlas");
    if (!atlasText) return false;
    // The atlas text itself says which pages exist, and each page name is also the name of its PNG
    // entry in the package.
    const std::vector<std::string> pages = skel::Atlas::listPageNames(*atlasText, 256, 255);
    std::vector<engine::Image> images(pages.size());
    // Pointers into images by page index, null where a page failed. images is sized once and not
    // resized afterwards, which keeps them valid.
    std::vector<const engine::Image*> decoded(pages.size(), nullptr);
    for (size_t i = 0; i < pages.size(); ++i)
        if (readPackedImage(*package, packageName, pages[i], images[i])) decoded[i] = &images[i];

    // The atlas takes its page textures from the shared atlas or the cache; a page that did not load
    // fails it (and the atlas and skeleton readers name what was wrong).
    auto asset = std::make_unique<SkeletonAsset>();
    if (_packSkeletonPages) {
        asset->atlas = skel::Atlas::createPacked(*atlasText, decoded, engine::TextureCache::instance().sharedAtlas());
    } else {
        // The pages must be in the cache under their names before create runs, since it is given
        // the atlas text alone.
        for (size_t i = 0; i < pages.size(); ++i)
            if (decoded[i]) engine::TextureCache::instance().addImage(images[i], pages[i]);
        asset->atlas = skel::Atlas::create(*atlasText);
    }
    if (!asset->atlas) return false;
    auto json = requiredText(*package, packageName, name + ".json");
    package->close();
    if (!json) return false;
    // The reader works on the atlas by plain pointer, so the atlas has to exist before the
    // skeleton is read; asset owns both and keeps them together.
    skel::SkeletonJson reader(asset->atlas.get());
    reader.setScale(1.f);
    asset->data = reader.readSkeletonData(*json);
    if (!asset->data) return false;
    // Only a complete asset is stored. An earlier return leaves the skeleton cache without this
    // name, so a later call tries the whole load again.
    manager.loadSkelData(name, std::move(asset));
    return true;
}

bool PackageLoader::loadSkelPackages(int preloadId, ResourceManager& manager) {
    bool all = true;
    // As in loadUIPackage, the call comes before && so one bad package does not hold back the
    // rest. An entry without names gives true.
    for (const std::string& name : preloadNames(manager, preloadId))
        all = genSkelPackage(name, manager) && all;
    return all;
}

bool PackageLoader::loadPlayerPackage(ResourceManager& manager) {
    return genSkelPackage("main", manager);
}
bool PackageLoader::loadReactorPackage(ResourceManager& manager) {
    return genSkelPackage("barrel", manager);
}
bool PackageLoader::loadEffectPackage(ResourceManager& manager) {
    return loadSkelPackages(1, manager);
}
bool PackageLoader::loadMobPackage(ResourceManager& manager) {
    return loadSkelPackages(2, manager);
}

}  // namespace zol
