#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class PackageArchive;
}

namespace zol {

class ResourceManager;

// Opens the game's packages and feeds them to the configuration store, the texture and sprite-frame
// caches and the skeleton cache. Stateless; the manager argument defaults to the process-wide one.
class PackageLoader {
public:
    static PackageLoader& instance();

    // Stores every table that preload entry 0 lists, from "data.zol"; returns how many were stored.
    int loadDataPackage(ResourceManager& manager = defaultManager());

    // Adds the sheets name0.plist/name0.png, name1..., up to the first gap; returns how many sheets
    // reached the caches.
    int genUIPackage(const std::string& name);
    void loadUIPackage(ResourceManager& manager = defaultManager());

    // Loads one skeleton package into the skeleton cache unless it is there; true when it is cached
    // afterwards.
    bool genSkelPackage(const std::string& name, ResourceManager& manager = defaultManager());
    void loadPlayerPackage(ResourceManager& manager = defaultManager());
    void loadReactorPackage(ResourceManager& manager = defaultManager());
    void loadEffectPackage(ResourceManager& manager = defaultManager());
    void loadMobPackage(ResourceManager& manager = defaultManager());

    // One entry of an open package, read with one read of its stated size. Missing, oversized or
    // damaged entries, and reads that deliver fewer bytes than stated, give nothing. The buffer holds
    // one zero byte past the entry.
    static std::optional<std::vector<uint8_t>> readEntry(const engine::PackageArchive& package,
                                                         const std::string& name);
    // The entry as text, up to its first zero byte.
    static std::optional<std::string> readText(const engine::PackageArchive& package, const std::string& name);

private:
    PackageLoader() = default;
    static ResourceManager& defaultManager();
    // genSkelPackage for every name of a preload entry, in list order.
    void loadSkelPackages(int preloadId, ResourceManager& manager);
};

}  // namespace zol
