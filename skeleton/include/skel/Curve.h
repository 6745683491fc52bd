#pragma once

#include <array>

namespace skel {

// How a key eases into the next one: straight, held, or a cubic Bezier whose control points
// (cx1, cy1) and (cx2, cy2) are fractions of the time and of the value change. A Bezier is
// sampled once into ten straight segments and read back from them, so every runtime that reads
// the same export poses it the same way.
struct Curve {
    enum class Kind : unsigned char { LINEAR, STEPPED, BEZIER };
    static constexpr int SEGMENTS = 10;

    Kind kind = Kind::LINEAR;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;
    // x, y of the segment ends at t = 1/10 .. 9/10; (0, 0) and (1, 1) are implied.
    std::array<float, 2 * (SEGMENTS - 1)> samples{};

    static Curve bezier(float cx1, float cy1, float cx2, float cy2);
    // Maps the fraction of time between two keys to the fraction of the value change.
    float apply(float percent) const;
};

}  // namespace skel
