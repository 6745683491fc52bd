/*
 * Chooses which design dimension a frame's shape keeps whole and tells the director; a frame
 * without area is ignored.
 */
#include "DesignResolution.h"

namespace zolhost {

// 1280 by 720 gives 3840 >= 3600 and keeps the height; 1024 by 768 keeps the width.
engine::ResolutionPolicy policyForFrame(int width, int height) {
    // width / height >= 5 / 3, in integers.
    return int64_t(width) * 3 >= int64_t(height) * 5 ? engine::ResolutionPolicy::FIXED_HEIGHT
                                                     : engine::ResolutionPolicy::FIXED_WIDTH;
}

void applyFrameSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    auto* director = engine::Director::getInstance();
    director->setFrameSize(float(width), float(height));
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, policyForFrame(width, height));
}

}  // namespace zolhost
