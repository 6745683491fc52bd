#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skel/Atlas.h"
#include "skel/SkeletonData.h"

namespace skelcheck {

// One skeleton read from the built assets as the game reads it, without a GL context: the
// atlas text parsed, every page image decoded and measured against the atlas, the skeleton JSON
// read against the atlas's regions.
struct LoadedSkeleton {
    std::string path;                    // where it was found
    std::unique_ptr<skel::Atlas> atlas;  // outlives the data, whose attachments point into it
    std::unique_ptr<skel::SkeletonData> data;
};

class SkeletonFiles {
public:
    // NAME.zol through the engine's search paths; a name with a folder ("Main/back") as the loose
    // files NAME.json and NAME.atlas with the pages beside the atlas. Null data when the skeleton
    // cannot be read; each fault adds a line to `problems`.
    static LoadedSkeleton load(const std::string& name, std::vector<std::string>& problems);
};

}  // namespace skelcheck
