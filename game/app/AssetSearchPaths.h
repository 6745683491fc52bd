#pragma once

#include <string>
#include <vector>

namespace zol {

// The asset folders under the asset root, in lookup order; the launch sets them before anything
// is read, and tools that read the built assets use the same list.
inline std::vector<std::string> assetSearchPaths() {
    return {"welcome", "map",    "ui",    "data",  "player",       "effect",   "shader",
            "mob",     "frame",  "fonts", "sound", "sound/common", "sound/ui", "reactor"};
}

}  // namespace zol
