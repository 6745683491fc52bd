#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skel {

// Cuts drawn triangles to a clipping attachment's polygon. The polygon (convex or not) is split
// into triangles once; each drawn triangle is cut against every piece, which being convex lets
// each edge simply keep what lies on its inner side.
class Clipper {
public:
    // Points as x, y pairs. False, and nothing is clipped, for a polygon of no area.
    bool begin(const float* xy, int pointCount);
    void end() { _pieces.clear(); }
    bool active() const { return !_pieces.empty(); }

    // The parts of the triangles (index triples into xy and uv) inside the polygon, as new
    // vertices (positions and texture coordinates) and triangles over them.
    void clip(const float* xy, const float* uv, const uint16_t* triangles, size_t indexCount,
              std::vector<float>& outXY, std::vector<float>& outUV, std::vector<uint16_t>& outTriangles);

private:
    std::vector<float> _pieces;       // counter-clockwise triangles, 6 floats each
    std::vector<float> _poly, _next;  // scratch: x, y, u, v per point
};

}  // namespace skel
