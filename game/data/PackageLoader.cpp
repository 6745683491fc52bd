#include "data/PackageLoader.h"

#include <cstring>

#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/PackageArchive.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonJson.h"

namespace zol {

namespace {

// Packages are found through the search paths like any asset; names from data cannot leave the root.
std::unique_ptr<engine::PackageArchive> openPackage(const std::string& fileName) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) return nullptr;
    return engine::PackageArchive::open(path);
}

// Decodes a PNG entry and puts it in the texture cache under key; null when any step fails.
engine::Texture2D* addPackedImage(const engine::PackageArchive& package, const std::string& entry,
                                  const std::string& key) {
    auto bytes = PackageLoader::readEntry(package, entry);
    if (!bytes) return nullptr;
    engine::Image image;
    if (!image.initWithData(bytes->data(), bytes->size() - 1)) return nullptr;
    return engine::TextureCache::instance().addImage(image, key);
}

std::vector<std::string> preloadNames(const ResourceManager& manager, int id) {
    std::vector<std::string> names;
    strsplit(manager.getPreLoadConfig(id), '|', names);
    return names;
}

}  // namespace

PackageLoader& PackageLoader::instance() {
    static PackageLoader loader;
    return loader;
}

ResourceManager& PackageLoader::defaultManager() { return ResourceManager::instance(); }

std::optional<std::vector<uint8_t>> PackageLoader::readEntry(const engine::PackageArchive& package,
                                                            const std::string& name) {
    std::unique_ptr<engine::PackageFile> file = package.openFile(name);
    if (!file) return std::nullopt;
    const uint64_t size = file->size();
    if (size > engine::PackageArchive::MAX_READ_ALL) return std::nullopt;
    std::vector<uint8_t> buffer(static_cast<size_t>(size) + 1, 0);
    const size_t got = size == 0 ? 0 : file->read(buffer.data(), static_cast<size_t>(size));
    file->close();
    // A short read means a damaged or lying entry; half a table or half an image is worse than none.
    if (got != size) return std::nullopt;
    return buffer;
}

std::optional<std::string> PackageLoader::readText(const engine::PackageArchive& package, const std::string& name) {
    auto bytes = readEntry(package, name);
    if (!bytes) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(bytes->data());
    return std::string(text, std::strlen(text));
}

int PackageLoader::loadDataPackage(ResourceManager& manager) {
    auto package = openPackage("data.zol");
    if (!package) return 0;
    int stored = 0;
    for (const std::string& name : preloadNames(manager, 0)) {
        if (name.empty()) continue;
        const std::string fileName = name + ".json";
        auto text = readText(*package, fileName);
        if (!text) continue;
        manager.loadConfigData(fileName, std::move(*text));
        ++stored;
    }
    package->close();
    return stored;
}

int PackageLoader::genUIPackage(const std::string& name) {
    auto package = openPackage(name + ".zol");
    if (!package) return 0;
    int loaded = 0;
    for (int i = 0;; ++i) {
        const std::string stem = name + std::to_string(i);
        const std::string plistName = stem + ".plist";
        const std::string pngName = stem + ".png";
        if (!package->contains(plistName) || !package->contains(pngName)) break;
        // A damaged sheet is skipped; the numbering goes on.
        auto plist = readText(*package, plistName);
        if (!plist) continue;
        engine::Texture2D* texture = addPackedImage(*package, pngName, pngName);
        if (!texture) continue;
        if (engine::SpriteFrameCache::instance().addSpriteFramesWithData(*plist, texture)) ++loaded;
    }
    package->close();
    return loaded;
}

void PackageLoader::loadUIPackage(ResourceManager& manager) {
    for (const std::string& name : preloadNames(manager, 3))
        if (!name.empty()) genUIPackage(name);
}

bool PackageLoader::genSkelPackage(const std::string& name, ResourceManager& manager) {
    if (manager.isSkelDataLoaded(name)) return true;
    if (name.empty()) return false;
    auto package = openPackage(name + ".zol");
    if (!package) return false;
    auto atlasText = readText(*package, name + ".atlas");
    if (!atlasText) return false;
    for (const std::string& page : skel::Atlas::listPageNames(*atlasText, 256, 255))
        addPackedImage(*package, page, page);

    // The atlas takes its page textures from the cache; a page that did not load fails it.
    auto asset = std::make_unique<SkeletonAsset>();
    asset->atlas = skel::Atlas::create(*atlasText);
    if (!asset->atlas) return false;
    auto json = readText(*package, name + ".json");
    package->close();
    if (!json) return false;
    skel::SkeletonJson reader(asset->atlas.get());
    reader.setScale(1.f);
    asset->data = reader.readSkeletonData(*json);
    if (!asset->data) return false;
    manager.loadSkelData(name, std::move(asset));
    return true;
}

void PackageLoader::loadSkelPackages(int preloadId, ResourceManager& manager) {
    for (const std::string& name : preloadNames(manager, preloadId))
        if (!name.empty()) genSkelPackage(name, manager);
}

void PackageLoader::loadPlayerPackage(ResourceManager& manager) { genSkelPackage("main", manager); }
void PackageLoader::loadReactorPackage(ResourceManager& manager) { genSkelPackage("barrel", manager); }
void PackageLoader::loadEffectPackage(ResourceManager& manager) { loadSkelPackages(1, manager); }
void PackageLoader::loadMobPackage(ResourceManager& manager) { loadSkelPackages(2, manager); }

}  // namespace zol
