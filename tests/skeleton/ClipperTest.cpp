/*
 * Checks polygon clipping by cutting one textured square with various outlines and measuring what
 * is left. An outline is set with begin, which refuses one without area; cutSquare then clips the
 * square and sums up the pieces, and end switches clipping off again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "skel/Clipper.h"

using skel::Clipper;

namespace {

// A 10 x 10 square as two triangles, its texture coordinates a tenth of its positions.
const float SQUARE[8] = {0, 0, 10, 0, 10, 10, 0, 10};
const float SQUARE_UV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
const uint16_t SQUARE_TRIANGLES[6] = {0, 1, 2, 2, 3, 0};

struct Cut {
    float area = 0.f;
    bool uvFollow = true;  // every new vertex keeps u, v = x / 10, y / 10
};

// Needs an outline that begin has accepted.
Cut cutSquare(Clipper& c) {
    std::vector<float> xy, uv;
    std::vector<uint16_t> tris;
    c.clip(SQUARE, SQUARE_UV, SQUARE_TRIANGLES, 6, xy, uv, tris);
    Cut out;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        // Indices count vertices, and each vertex takes two floats.
        const float* a = &xy[tris[t] * 2u];
        const float* b = &xy[tris[t + 1] * 2u];
        const float* d = &xy[tris[t + 2] * 2u];
        // Signed area, positive when counter-clockwise: a piece turned the wrong way would lower
        // the sum instead of hiding in it.
        out.area += ((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0])) / 2.f;
    }
    // Positions and texture coordinates run in parallel, so a point cut at x = 4 must carry u =
    // 0.4.
    for (size_t i = 0; i < xy.size(); ++i)
        out.uvFollow = out.uvFollow && std::fabs(uv[i] - xy[i] / 10.f) < 1e-5f;
    return out;
}

}  // namespace

TEST(Clipper, CutsToConvexAndConcaveOutlinesEitherWayRound) {
    struct Case {
        const char* what;
        std::vector<float> polygon;
        float area;
    };
    // Areas count only the overlap with the square. The notch, for one, removes the triangle (5,
    // 5), (10, 10), (0, 10), which is 25 of the 100.
    const Case cases[] = {
        {"half the square", {0, 0, 10, 0, 0, 10}, 50.f},
        {"a larger square", {-5, -5, 20, -5, 20, 20, -5, 20}, 100.f},
        {"an L: 10 x 4 and 4 x 6", {0, 0, 10, 0, 10, 4, 4, 4, 4, 10, 0, 10}, 64.f},
        {"the L clockwise", {0, 10, 4, 10, 4, 4, 10, 4, 10, 0, 0, 0}, 64.f},
        {"a diamond around the centre", {5, 0, 10, 5, 5, 10, 0, 5}, 50.f},
        {"a star's notch cutting in", {-1, -1, 11, -1, 11, 11, 5, 5, -1, 11}, 75.f},
        {"outside", {20, 20, 30, 20, 20, 30}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clipper clipper;
        // begin takes the number of points, half the number of floats.
        ASSERT_TRUE(clipper.begin(c.polygon.data(), static_cast<int>(c.polygon.size() / 2)));
        Cut cut = cutSquare(clipper);
        EXPECT_NEAR(cut.area, c.area, 1e-3f);  // positive: the pieces keep the triangles' turn
        EXPECT_TRUE(cut.uvFollow);
    }
}

TEST(Clipper, AnOutlineWithoutAreaClipsNothing) {
    Clipper clipper;
    // Three points on one diagonal enclose nothing.
    const float line[6] = {0, 0, 5, 5, 10, 10};
    EXPECT_FALSE(clipper.begin(line, 3));
    EXPECT_FALSE(clipper.active());
    EXPECT_FALSE(clipper.begin(line, 2));
    const float tri[6] = {0, 0, 10, 0, 0, 10};
    ASSERT_TRUE(clipper.begin(tri, 3));
    clipper.end();
    EXPECT_FALSE(clipper.active());
}
