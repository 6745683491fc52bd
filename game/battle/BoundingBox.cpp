/*
 * Finds the upright rectangle around an attachment's vertices by growing it from the first one.
 */
#include "battle/BoundingBox.h"

#include <algorithm>

#include "skel/SkeletonNode.h"

namespace zol {

bool getBoundingBox(Rect2D& box, const skel::SkeletonNode& skeleton, std::string_view slot,
                    std::string_view attachment) {
    const auto vertices = skeleton.boundingBoxVertices(slot, attachment);
    if (vertices.empty()) return false;
    // Starting from zeros would stretch the box to the origin: x values 5 and 9 must give 5 to 9.
    Rect2D out{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (const auto& v : vertices) {
        out.minX = std::min(out.minX, v.x);
        out.minY = std::min(out.minY, v.y);
        out.maxX = std::max(out.maxX, v.x);
        out.maxY = std::max(out.maxY, v.y);
    }
    box = out;
    return true;
}

}  // namespace zol
