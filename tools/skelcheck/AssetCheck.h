#pragma once

#include <string>
#include <vector>

namespace zol {
class ResourceManager;
}

namespace skelcheck {

struct Finding {
    std::string skeleton;  // empty for findings about the tables or the preload entries
    std::string what;
};

struct AssetReport {
    int skeletons = 0;  // skeletons asked for
    int loaded = 0;     // of those, read
    std::vector<Finding> findings;
};

// Every skeleton that the loaded tables and the game code ask for, read from the assets under
// the engine's current search paths and checked against its needs; sounds are looked up through
// the same paths.
AssetReport checkAssets(const zol::ResourceManager& tables);

}  // namespace skelcheck
