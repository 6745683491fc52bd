/*
 * Cuts textured triangles down to the part inside a clip outline. begin turns the outline into
 * counterclockwise triangles, stored as six floats each in _pieces, and must run before clip;
 * while _pieces is empty, clip outputs nothing. clip cuts each input triangle against each piece
 * separately, carrying u and v along with x and y, and appends the surviving polygons as triangle
 * fans. _poly and _next are scratch buffers that swap roles after each edge.
 */
#include "skel/Clipper.h"

#include <algorithm>
#include <cmath>

namespace skel {

namespace {

// Twice the signed area of triangle a, b, c: positive when c lies left of the line from a to b,
// zero when the three are in line.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Expects a counterclockwise triangle. Points on its border count as inside, so an outline point
// touching a candidate ear blocks that cut.
bool inside(const float* t, float px, float py) {
    return cross(t[0], t[1], t[2], t[3], px, py) >= 0.f && cross(t[2], t[3], t[4], t[5], px, py) >= 0.f &&
           cross(t[4], t[5], t[0], t[1], px, py) >= 0.f;
}

}  // namespace

bool Clipper::begin(const float* xy, int pointCount) {
    _pieces.clear();
    if (pointCount < 3) return false;
    std::vector<int> ring(static_cast<size_t>(pointCount));
    float area = 0.f;
    for (int i = 0; i < pointCount; ++i) {
        ring[static_cast<size_t>(i)] = i;
        int j = (i + 1) % pointCount;
        area += xy[i * 2] * xy[j * 2 + 1] - xy[j * 2] * xy[i * 2 + 1];
    }
    // area is twice the signed area: a unit square gives 2 or -2 by its direction. A near-zero sum
    // is refused, which includes crossing outlines whose lobes cancel out.
    if (std::fabs(area) < 1e-6f) return false;
    // The corner test and clip both take the interior to be on the left, so the index ring is put
    // in counterclockwise order.
    if (area < 0.f) std::reverse(ring.begin(), ring.end());
    auto at = [&](size_t k, int axis) { return xy[ring[k] * 2 + axis]; };
    auto emit = [&](size_t a, size_t b, size_t c) {
        for (size_t k : {a, b, c}) {
            _pieces.push_back(at(k, 0));
            _pieces.push_back(at(k, 1));
        }
    };
    // Ear clipping: cut off a convex corner holding no other point until a triangle is left.
    while (ring.size() > 3) {
        const size_t n = ring.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            size_t p = (i + n - 1) % n, q = (i + 1) % n;
            // Reflex and straight corners are no ears.
            if (cross(at(p, 0), at(p, 1), at(i, 0), at(i, 1), at(q, 0), at(q, 1)) <= 0.f) continue;
            const float tri[6] = {at(p, 0), at(p, 1), at(i, 0), at(i, 1), at(q, 0), at(q, 1)};
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k)
                if (k != p && k != i && k != q && inside(tri, at(k, 0), at(k, 1))) empty = false;
            if (!empty) continue;
            emit(p, i, q);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break;  // a self-crossing outline: the rest is taken as a fan
    }
    // Three remaining indices make exactly one triangle here.
    for (size_t k = 1; k + 1 < ring.size(); ++k) emit(0, k, k + 1);
    return active();
}

void Clipper::clip(const float* xy, const float* uv, const uint16_t* triangles, size_t indexCount,
                   std::vector<float>& outXY, std::vector<float>& outUV,
                   std::vector<uint16_t>& outTriangles) {
    // The outputs are emptied before the inputs are read, so the inputs must not point into them.
    outXY.clear();
    outUV.clear();
    outTriangles.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        for (size_t piece = 0; piece < _pieces.size(); piece += 6) {
            const float* c = &_pieces[piece];
            _poly.clear();
            for (size_t k = 0; k < 3; ++k) {
                const size_t v = triangles[t + k];
                _poly.insert(_poly.end(), {xy[v * 2], xy[v * 2 + 1], uv[v * 2], uv[v * 2 + 1]});
            }
            // Keep what lies left of each edge of the piece; points on an edge interpolate u, v too.
            for (int e = 0; e < 3 && !_poly.empty(); ++e) {
                const float ex = c[e * 2], ey = c[e * 2 + 1], fx = c[(e + 1) % 3 * 2],
                            fy = c[(e + 1) % 3 * 2 + 1];
                _next.clear();
                const size_t n = _poly.size() / 4;
                for (size_t k = 0; k < n; ++k) {
                    const float* a = &_poly[k * 4];
                    const float* b = &_poly[(k + 1) % n * 4];
                    const float sa = cross(ex, ey, fx, fy, a[0], a[1]),
                                sb = cross(ex, ey, fx, fy, b[0], b[1]);
                    if (sa >= 0.f) _next.insert(_next.end(), a, a + 4);
                    if ((sa >= 0.f) != (sb >= 0.f)) {
                        // The signs differ, so the divisor cannot be zero. With sa = 3 and sb =
                        // -1, s is 0.75: the crossing lies three quarters of the way to b.
                        const float s = sa / (sa - sb);
                        for (int i = 0; i < 4; ++i) _next.push_back(a[i] + (b[i] - a[i]) * s);
                    }
                }
                _poly.swap(_next);
            }
            const size_t n = _poly.size() / 4;
            // Indices are 16 bits wide, so a polygon that would pass 65535 vertices is dropped; a
            // smaller later one may still fit.
            if (n < 3 || outXY.size() / 2 + n > 65535) continue;
            const auto base = static_cast<uint16_t>(outXY.size() / 2);
            for (size_t k = 0; k < n; ++k) {
                outXY.insert(outXY.end(), {_poly[k * 4], _poly[k * 4 + 1]});
                outUV.insert(outUV.end(), {_poly[k * 4 + 2], _poly[k * 4 + 3]});
            }
            // Cutting a triangle by straight edges leaves it convex, so a fan covers it: five
            // corners give three triangles.
            for (size_t k = 1; k + 1 < n; ++k)
                outTriangles.insert(outTriangles.end(), {base, static_cast<uint16_t>(base + k),
                                                         static_cast<uint16_t>(base + k + 1)});
        }
    }
}

}  // namespace skel
