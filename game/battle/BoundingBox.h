#pragma once

#include <string_view>

#include "battle/Rect2D.h"

namespace skel {
class SkeletonNode;
}

namespace zol {

// The extent of a named bounding-box attachment of a slot, in the skeleton's own coordinates as
// last posed. Props and projectiles read their boxes with it; sprites shift it to their origin.
// False, and box untouched, when the slot does not hold a bounding box of that name.
bool getBoundingBox(Rect2D& box, const skel::SkeletonNode& skeleton, std::string_view slot,
                    std::string_view attachment);

}  // namespace zol
