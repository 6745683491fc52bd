/*
 * Packs rectangles into a fixed area with a skyline: a left-to-right list of segments giving the
 * lowest usable height over each stretch of x. An insertion tries the left edge of each segment,
 * takes the lowest resting place and rebuilds the skyline above it. Gaps buried under a placed
 * rectangle are not used again.
 */
#include "engine/RectPacker.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace engine {

RectPacker::RectPacker(int width, int height) : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    if (_width > 0) _skyline.push_back({0, 0, _width});
}

// Returns how high a rectangle must sit with its left edge at segment i: the greatest y among the
// segments it spans, or -1 if it would stick out on the right.
int RectPacker::restingHeight(size_t i, int width) const {
    if (_skyline[i].x + width > _width) return -1;
    int y = 0;
    int left = width;
    for (size_t k = i; left > 0 && k < _skyline.size(); ++k) {
        y = std::max(y, _skyline[k].y);
        left -= _skyline[k].width;
    }
    return y;
}

std::optional<RectPacker::Spot> RectPacker::insert(int width, int height) {
    if (width <= 0 || height <= 0 || width > _width || height > _height) return std::nullopt;

    size_t best = SIZE_MAX;
    int bestY = INT_MAX;
    for (size_t i = 0; i < _skyline.size(); ++i) {
        const int y = restingHeight(i, width);
        if (y < 0 || y + height > _height) continue;
        // The strict comparison lets the leftmost of equally low spots win.
        if (y < bestY) {
            bestY = y;
            best = i;
        }
    }
    if (best == SIZE_MAX) return std::nullopt;

    const Spot spot{_skyline[best].x, bestY};
    // The new segment covers [x, x + width); cut away what it shadows.
    const Segment added{spot.x, bestY + height, width};
    const int right = spot.x + width;
    std::vector<Segment> next;
    next.reserve(_skyline.size() + 2);
    for (size_t k = 0; k < best; ++k) next.push_back(_skyline[k]);
    next.push_back(added);
    for (size_t k = best; k < _skyline.size(); ++k) {
        Segment s = _skyline[k];
        const int end = s.x + s.width;
        // Placing 4x3 in an empty area 10 wide trims {0, 0, 10} to {4, 0, 6}, behind the added {0,
        // 3, 4}.
        if (end <= right) continue;
        if (s.x < right) {
            s.width = end - right;
            s.x = right;
        }
        next.push_back(s);
    }
    // Merge neighbours of equal height so the skyline stays short.
    _skyline.clear();
    for (const Segment& s : next) {
        if (!_skyline.empty() && _skyline.back().y == s.y)
            _skyline.back().width += s.width;
        else
            _skyline.push_back(s);
    }
    _usedArea += static_cast<long long>(width) * height;
    return spot;
}

}  // namespace engine
