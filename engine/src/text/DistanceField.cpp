#include "engine/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double FAR = 1e20;

// Squared Euclidean distance transform of one row or column (lower envelope of parabolas):
// f[q] becomes min over p of (q - p)^2 + f[p]. v, z and d are scratch of size n, n + 1 and n.
void transform1D(double* f, size_t stride, int n, std::vector<int>& v, std::vector<double>& z,
                 std::vector<double>& d) {
    auto at = [&](int i) { return f[static_cast<size_t>(i) * stride]; };
    auto meet = [&](int q, int p) {
        return ((at(q) + static_cast<double>(q) * q) - (at(p) + static_cast<double>(p) * p)) /
               (2.0 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -FAR;
    z[1] = FAR;
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = FAR;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + at(v[k]);
    }
    for (int q = 0; q < n; ++q) f[static_cast<size_t>(q) * stride] = d[q];
}

void transform2D(std::vector<double>& grid, int width, int height) {
    const int n = std::max(width, height);
    std::vector<int> v(n);
    std::vector<double> z(n + 1), d(n);
    for (int x = 0; x < width; ++x) transform1D(grid.data() + x, width, height, v, z, d);
    for (int y = 0; y < height; ++y)
        transform1D(grid.data() + static_cast<size_t>(y) * width, 1, width, v, z, d);
}

}  // namespace

DistanceField DistanceField::fromCoverage(const uint8_t* coverage, int width, int height, int spread) {
    DistanceField out;
    width = std::max(width, 0);
    height = std::max(height, 0);
    spread = std::max(spread, 1);
    out.width = width + 2 * spread;
    out.height = height + 2 * spread;
    const size_t count = static_cast<size_t>(out.width) * out.height;
    out.pixels.assign(count, 0);

    // outside[i]: squared distance to the shape; inside[i]: squared distance to the background.
    std::vector<double> outside(count, FAR), inside(count, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = coverage[static_cast<size_t>(y) * width + x] / 255.f;
            const size_t i = static_cast<size_t>(y + spread) * out.width + (x + spread);
            if (a >= 1.f) {
                outside[i] = 0.0;
                inside[i] = FAR;
            } else if (a > 0.f) {
                // The edge runs through this pixel, 0.5 - a from its centre.
                const double e = 0.5 - a;
                outside[i] = e > 0.0 ? e * e : 0.0;
                inside[i] = e < 0.0 ? e * e : 0.0;
            }
        }
    }
    transform2D(outside, out.width, out.height);
    transform2D(inside, out.width, out.height);

    const double scale = 1.0 / (2.0 * spread);
    for (size_t i = 0; i < count; ++i) {
        const double signedDistance = std::sqrt(inside[i]) - std::sqrt(outside[i]);
        const double v = std::clamp(0.5 + signedDistance * scale, 0.0, 1.0);
        out.pixels[i] = static_cast<uint8_t>(std::lround(v * 255.0));
    }
    return out;
}

}  // namespace engine
