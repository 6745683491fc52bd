#pragma once

#include <memory>

#include "skel/Atlas.h"
#include "skel/SkeletonData.h"

namespace zol {

// What one skeleton package yields. The skeleton's attachments point into the atlas's regions, so
// both live together; the atlas is declared first so that it outlives the data. The cache and the
// nodes made from it share one asset, so it goes when the last of them lets go.
struct SkeletonAsset {
    std::unique_ptr<skel::Atlas> atlas;
    std::unique_ptr<skel::SkeletonData> data;
};

}  // namespace zol
