#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Signed distance fields from 8-bit coverage bitmaps (glyphs). The result is padded by `spread`
// pixels on every side; a texel stores 0.5 on the shape's edge, rising to 1 at `spread` pixels
// inside and falling to 0 at `spread` pixels outside (as 0..255). Partial coverage places the edge
// inside the pixel, so edges stay smooth when the field is scaled.
struct DistanceField {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    static DistanceField fromCoverage(const uint8_t* coverage, int width, int height, int spread);

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace engine
