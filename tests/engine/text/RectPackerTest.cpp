/*
 * Checks that the packer places rectangles inside its page without overlap, fills it well, and
 * returns nothing for a rectangle that does not fit or has no area. The mixed sizes come from a
 * generator with a fixed seed, so a failing run can be repeated.
 */
#include "engine/RectPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Placed {
    int x, y, w, h;
};

bool overlap(const Placed& a, const Placed& b) {
    // Strict comparisons let rectangles touch: one spanning x 0 to 16 and one starting at 16 do
    // not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(RectPacker, PlacesRectanglesInsideWithoutOverlapUntilFull) {
    engine::RectPacker packer(256, 256);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(4, 40);
    std::vector<Placed> placed;
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        const int w = size(rng), h = size(rng);
        auto spot = packer.insert(w, h);
        if (!spot) {
            ++refused;
            // A refusal does not end the run, because a smaller rectangle may still fit later.
            continue;
        }
        const Placed p{spot->x, spot->y, w, h};
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        ASSERT_LE(p.x + w, 256);
        ASSERT_LE(p.y + h, 256);
        for (const Placed& q : placed) ASSERT_FALSE(overlap(p, q)) << i;
        placed.push_back(p);
    }
    EXPECT_GT(refused, 0);  // 400 such rectangles cannot all fit
    // Skyline packing of glyph-like boxes should use most of the page before refusing.
    EXPECT_GT(static_cast<double>(packer.getUsedArea()) / (256.0 * 256.0), 0.7);
}

TEST(RectPacker, SameSizedBoxesFillRowsExactly) {
    engine::RectPacker packer(64, 32);
    for (int i = 0; i < 8; ++i) {
        auto spot = packer.insert(16, 16);
        ASSERT_TRUE(spot);
        // The page holds two rows of four, filled from the left: box 5 lands at (16, 16).
        EXPECT_EQ(spot->x, (i % 4) * 16);
        EXPECT_EQ(spot->y, (i / 4) * 16);
    }
    EXPECT_FALSE(packer.insert(16, 16));
    EXPECT_FALSE(packer.insert(1, 1));
}

TEST(RectPacker, RefusesBadOrOversizedRectangles) {
    engine::RectPacker packer(32, 32);
    EXPECT_FALSE(packer.insert(0, 5));
    EXPECT_FALSE(packer.insert(5, -1));
    EXPECT_FALSE(packer.insert(33, 1));
    EXPECT_FALSE(packer.insert(1, 33));
    // The whole page still fits, so the refused calls above took no space.
    EXPECT_TRUE(packer.insert(32, 32));
    engine::RectPacker empty(0, 0);
    EXPECT_FALSE(empty.insert(1, 1));
}

}  // namespace
