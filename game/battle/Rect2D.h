#pragma once

// A box of a body or an attack in the (x, y) plane of the world: along the scroll and in height.
// Depth is compared apart from boxes, with a tolerance.
namespace zol {

struct Rect2D {
    float minX = 0.f;
    float minY = 0.f;
    float maxX = 0.f;
    float maxY = 0.f;

    bool isEmpty() const { return !(minX < maxX && minY < maxY); }

    // Strict on every side: boxes that only touch do not overlap, and an empty box (a strike whose
    // box the skeleton lacks) overlaps nothing, even where it lies inside another.
    bool overlaps(const Rect2D& o) const {
        return !isEmpty() && !o.isEmpty() && minX < o.maxX && minY < o.maxY && maxX > o.minX && maxY > o.minY;
    }

    friend bool operator==(const Rect2D&, const Rect2D&) = default;
};

}  // namespace zol
