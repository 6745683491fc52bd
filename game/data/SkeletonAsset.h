#pragma once

#include <memory>

#include "skel/Atlas.h"
#include "skel/SkeletonData.h"

namespace zol {

// What one skeleton package yields. The skeleton's attachments point into the atlas's regions, so
// both live together; the atlas is declared first so that it outlives the data.
struct SkeletonAsset {
    std::unique_ptr<skel::Atlas> atlas;
    std::unique_ptr<skel::SkeletonData> data;
};

}  // namespace zol
