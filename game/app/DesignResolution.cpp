#include "app/DesignResolution.h"

#include "app/VisibleRect.h"

namespace zol {

bool DesignResolution::isWideFrame(float width, float height) {
    // Single precision on purpose: an exact 5:3 frame rounds onto the threshold and counts as wide.
    // A NaN ratio (a 0 x 0 frame) compares false and is narrow.
    return width / height >= WIDE_RATIO;
}

engine::ResolutionPolicy DesignResolution::policyForFrame(float width, float height) {
    return isWideFrame(width, height) ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH;
}

void DesignResolution::apply() {
    auto* director = engine::Director::getInstance();
    const engine::Size& frame = director->getFrameSize();
    director->setDesignResolutionSize(WIDTH, HEIGHT, policyForFrame(frame.width, frame.height));
    VisibleRect::init(isWideFrame(frame.width, frame.height));
}

}  // namespace zol
