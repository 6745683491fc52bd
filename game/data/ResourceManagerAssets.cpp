// The asset side of the manager: the preload file, the skeleton cache and the shaders.
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "skel/SkeletonNode.h"

namespace zol {

// Defined here, where the cached asset types are complete.
ResourceManager::ResourceManager() = default;
ResourceManager::~ResourceManager() = default;

bool ResourceManager::loadPreLoadConfig() {
    auto* files = engine::FileUtils::getInstance();
    // An empty path means the search found nothing, so a missing file gets its own log line before
    // the text overload is asked to parse anything.
    if (files->fullPathForFilename("preLoad.json").empty()) {
        engine::log("data: preLoad.json is missing from the search paths; no package is listed");
        return false;
    }
    return loadPreLoadConfig(files->getStringFromFile("preLoad.json"));
}

bool ResourceManager::isSkelDataLoaded(const std::string& name) const { return _skeletons.count(name) != 0; }

void ResourceManager::loadSkelData(const std::string& name, std::unique_ptr<SkeletonAsset> data) {
    // Null is refused so that each cached name has an asset behind it: shareSkeletonData
    // dereferences the entry without testing it.
    if (!data) return;
    _skeletons.emplace(name, std::move(data));
}

// Drops only the cache's share. A raw pointer from getSkeletonData can dangle after this; one from
// shareSkeletonData keeps the asset alive.
void ResourceManager::releaseSkelData(const std::string& name) { _skeletons.erase(name); }

const SkeletonAsset* ResourceManager::getSkeletonData(const std::string& name) {
    auto it = _skeletons.find(name);
    if (it != _skeletons.end()) return it->second.get();
    // The loader gets this manager to store into, and its outcome is read from the cache by the
    // second find. A failure is not remembered, so the next call for the name tries again.
    PackageLoader::instance().genSkelPackage(name, *this);
    it = _skeletons.find(name);
    return it == _skeletons.end() ? nullptr : it->second.get();
}

std::shared_ptr<const skel::SkeletonData> ResourceManager::shareSkeletonData(const std::string& name) {
    // This call fills the cache when needed, so after a non-null result the find below cannot
    // miss.
    if (!getSkeletonData(name)) return nullptr;
    // Points at the data but owns the whole asset, so the atlas its attachments use lives as long.
    const std::shared_ptr<SkeletonAsset>& asset = _skeletons.find(name)->second;
    if (!asset->data) return nullptr;
    return std::shared_ptr<const skel::SkeletonData>(asset, asset->data.get());
}

skel::SkeletonNode* ResourceManager::makeSkeletonAnimation(const std::string& name) {
    std::shared_ptr<const skel::SkeletonData> data = shareSkeletonData(name);
    return data ? skel::SkeletonNode::createWithData(std::move(data)) : nullptr;
}

void ResourceManager::loadShaders() {
    _shaders.clear();
    // Slot 0 is made only when the program was created; otherwise getShader(0) finds no entry and
    // returns null.
    if (engine::GLProgram* blur = engine::GLProgram::createWithFragmentFile("blur.fsh", false)) _shaders[0] = blur;
}

engine::GLProgram* ResourceManager::getShader(int id) const {
    auto it = _shaders.find(id);
    return it == _shaders.end() ? nullptr : it->second.get();
}

}  // namespace zol
