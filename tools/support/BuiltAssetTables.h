#pragma once

#include <string>

#include "data/ResourceManager.h"

namespace zol {

// How the asset tools start: the built asset folder from the command line (or $ZOL_ASSET_DIR), the
// file utilities pointed at it with the game's search paths, and every table loaded from its data
// package into `tables`, as the game's launch loads them. exitCode is 0 when all that worked;
// otherwise the tool's exit code after a printed reason: 2 for bad usage, 1 when the folder holds no
// built data or the data is broken (missing, truncated, not JSON), which the loaders have logged.
struct BuiltAssetTables {
    int exitCode = 0;
    std::string root;
    int storedTables = 0;
};

BuiltAssetTables loadBuiltAssetTables(const char* tool, int argc, char** argv, ResourceManager& tables);

}  // namespace zol
