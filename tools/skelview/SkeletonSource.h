#pragma once

#include <memory>
#include <string>

#include "skel/SkeletonData.h"

namespace skelview {

// A skeleton read for viewing: from a package NAME.zol (NAME.atlas, its page images, NAME.json)
// or from a loose NAME.json with its atlas and pages beside it. Page images go into the engine's
// texture cache under their page names, as the game's package loader puts them, so a GL context
// must be current.
struct SkeletonSource {
    std::string name;  // NAME
    std::shared_ptr<skel::SkeletonData> data;  // shared with the nodes that draw it

    // Null data and a reason in `error` on failure. atlasPath overrides NAME.atlas for loose files.
    static SkeletonSource load(const std::string& path, const std::string& atlasPath, float scale, std::string& error);
};

}  // namespace skelview
