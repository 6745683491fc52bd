#include "skel/Curve.h"

#include <algorithm>

namespace skel {

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve c;
    c.kind = Kind::BEZIER;
    c.cx1 = std::clamp(cx1, 0.f, 1.f);
    c.cy1 = cy1;
    c.cx2 = std::clamp(cx2, 0.f, 1.f);
    c.cy2 = cy2;
    // Forward differences of the cubic through (0, 0), the two control points and (1, 1), in
    // steps of h = 1/10: the first, second and third differences of a*t^3 + b*t^2 + c*t.
    constexpr float h = 1.f / SEGMENTS, h2 = h * h, h3 = h2 * h;
    float ax = 3.f * (c.cx1 - c.cx2) + 1.f, bx = 3.f * (c.cx2 - 2.f * c.cx1), lx = 3.f * c.cx1;
    float ay = 3.f * (c.cy1 - c.cy2) + 1.f, by = 3.f * (c.cy2 - 2.f * c.cy1), ly = 3.f * c.cy1;
    float dx = ax * h3 + bx * h2 + lx * h, ddx = 6.f * ax * h3 + 2.f * bx * h2, dddx = 6.f * ax * h3;
    float dy = ay * h3 + by * h2 + ly * h, ddy = 6.f * ay * h3 + 2.f * by * h2, dddy = 6.f * ay * h3;
    float x = dx, y = dy;
    for (size_t i = 0; i < c.samples.size(); i += 2) {
        c.samples[i] = x;
        c.samples[i + 1] = y;
        dx += ddx;
        dy += ddy;
        ddx += dddx;
        ddy += dddy;
        x += dx;
        y += dy;
    }
    return c;
}

float Curve::apply(float percent) const {
    switch (kind) {
        case Kind::LINEAR: return percent;
        case Kind::STEPPED: return percent >= 1.f ? 1.f : 0.f;
        case Kind::BEZIER: break;
    }
    percent = std::clamp(percent, 0.f, 1.f);
    // The first segment end at or past percent; straight in between.
    float x0 = 0.f, y0 = 0.f;
    for (size_t i = 0; i < samples.size(); i += 2) {
        const float x = samples[i], y = samples[i + 1];
        if (x >= percent) return x > x0 ? y0 + (y - y0) * (percent - x0) / (x - x0) : y;
        x0 = x;
        y0 = y;
    }
    return x0 < 1.f ? y0 + (1.f - y0) * (percent - x0) / (1.f - x0) : 1.f;
}

}  // namespace skel
