#pragma once

#include <optional>
#include <vector>

namespace engine {

// Places rectangles into a fixed-size area, lowest free spot first (skyline packing). Used for the
// glyph atlas pages, where glyphs arrive one at a time and are never removed.
class RectPacker {
public:
    struct Spot {
        int x = 0;
        int y = 0;
    };

    RectPacker(int width, int height);

    // The spot for a width x height rectangle, or empty when it does not fit any more (or the size is
    // not positive).
    std::optional<Spot> insert(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Area taken so far, in pixels.
    long long getUsedArea() const { return _usedArea; }

private:
    struct Segment {
        int x, y, width;
    };
    // Height at which a rectangle of the width starting at segment i would rest, or -1 if it
    // runs past the right edge.
    int restingHeight(size_t i, int width) const;

    int _width;
    int _height;
    long long _usedArea = 0;
    std::vector<Segment> _skyline;
};

}  // namespace engine
