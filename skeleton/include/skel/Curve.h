#pragma once

namespace skel {

// How a key eases into the next one: straight, held, or a cubic Bezier whose control points
// (cx1, cy1) and (cx2, cy2) are fractions of the time and of the value change.
struct Curve {
    enum class Kind : unsigned char { LINEAR, STEPPED, BEZIER };
    Kind kind = Kind::LINEAR;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

    static Curve bezier(float cx1, float cy1, float cx2, float cy2);
    // Maps the fraction of time between two keys to the fraction of the value change.
    float apply(float percent) const;
};

}  // namespace skel
