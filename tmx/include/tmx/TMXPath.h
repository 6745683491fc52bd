#pragma once

#include <string>

namespace tmx {

// Resolves a path written inside a map (tileset source, image) against the file that names it.
// Both are names under one root: the result never climbs above it.
class TMXPath {
public:
    // The normalised name, or "" when the reference is empty, absolute, has a drive or scheme
    // (a ':'), or its ".." would leave the root.
    static std::string resolve(const std::string& referringFile, const std::string& reference);
};

}  // namespace tmx
