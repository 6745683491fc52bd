#include "skel/Curve.h"

#include <algorithm>
#include <cmath>

namespace skel {

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind = Kind::BEZIER;
    c.cx1 = std::clamp(cx1, 0.f, 1.f);
    c.cy1 = cy1;
    c.cx2 = std::clamp(cx2, 0.f, 1.f);
    c.cy2 = cy2;
    return c;
}

namespace {

// One coordinate of the cubic from 0 to 1 with inner control values p1, p2.
float cubic(float t, float p1, float p2) {
    float u = 1.f - t;
    return 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t;
}

float cubicSlope(float t, float p1, float p2) {
    float u = 1.f - t;
    return 3.f * u * u * p1 + 6.f * u * t * (p2 - p1) + 3.f * t * t * (1.f - p2);
}

}  // namespace

float Curve::apply(float percent) const {
    switch (kind) {
        case Kind::LINEAR: return percent;
        case Kind::STEPPED: return percent >= 1.f ? 1.f : 0.f;
        case Kind::BEZIER: break;
    }
    percent = std::clamp(percent, 0.f, 1.f);
    // With both control x values in [0, 1] the curve's x rises monotonically: solve x(t) = percent
    // by Newton steps, falling back to bisection where the slope vanishes.
    float t = percent;
    for (int i = 0; i < 8; ++i) {
        float err = cubic(t, cx1, cx2) - percent;
        if (std::fabs(err) < 1e-6f) return cubic(t, cy1, cy2);
        float slope = cubicSlope(t, cx1, cx2);
        if (std::fabs(slope) < 1e-4f) break;
        t = std::clamp(t - err / slope, 0.f, 1.f);
    }
    float lo = 0.f, hi = 1.f;
    t = percent;
    for (int i = 0; i < 30; ++i) {
        float x = cubic(t, cx1, cx2);
        if (std::fabs(x - percent) < 1e-6f) break;
        if (x < percent)
            lo = t;
        else
            hi = t;
        t = (lo + hi) * 0.5f;
    }
    return cubic(t, cy1, cy2);
}

}  // namespace skel
