#include "engine/DistanceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A w x h coverage bitmap holding a filled axis-aligned box [x0, x1) x [y0, y1).
std::vector<uint8_t> box(int w, int h, int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y * w + x)] = 255;
    return px;
}

float value(const engine::DistanceField& f, int x, int y) {
    return f.at(x, y) / 255.f;
}

TEST(DistanceField, EncodesSignedDistanceToTheEdge) {
    constexpr int spread = 4;
    const auto coverage = box(20, 20, 0, 0, 20, 20);  // the whole bitmap is inside
    const auto field = engine::DistanceField::fromCoverage(coverage.data(), 20, 20, spread);
    ASSERT_EQ(field.width, 28);
    ASSERT_EQ(field.height, 28);
    const int y = 14;
    // Distances run between pixel centres: inside pixel k (0-based from the edge) is k + 1 from the
    // nearest background centre and outside pixel k likewise, so the edge lies half-way between.
    for (int k = 0; k < spread; ++k) {
        const float inside = value(field, spread + k, y);
        const float outside = value(field, spread - 1 - k, y);
        EXPECT_NEAR(inside, 0.5f + (k + 1.f) / (2.f * spread), 1.f / 255.f) << k;
        EXPECT_NEAR(outside, 0.5f - (k + 1.f) / (2.f * spread), 1.f / 255.f) << k;
    }
    EXPECT_EQ(field.at(0, 0), 0);      // far outside
    EXPECT_EQ(field.at(14, 14), 255);  // deep inside
}

TEST(DistanceField, UsesCornerDistanceDiagonally) {
    constexpr int spread = 6;
    const auto coverage = box(10, 10, 0, 0, 10, 10);
    const auto field = engine::DistanceField::fromCoverage(coverage.data(), 10, 10, spread);
    // Pixel (2, 2) outside the top-left corner: the nearest inside centre is (spread, spread), a
    // Euclidean diagonal away (neither the axis nor the city-block distance).
    const float d = std::sqrt(2.f * 4.f * 4.f);
    EXPECT_NEAR(value(field, 2, 2), 0.5f - d / (2.f * spread), 0.02f);
}

TEST(DistanceField, PartialCoverageMovesTheEdgeInsideThePixel) {
    constexpr int spread = 3;
    std::vector<uint8_t> px = {0, 64, 128, 192, 255};
    const auto field = engine::DistanceField::fromCoverage(px.data(), 5, 1, spread);
    // Half covered: the edge passes through the pixel's centre.
    EXPECT_NEAR(value(field, spread + 2, spread), 0.5f, 0.01f);
    // More coverage, further inside; the values rise monotonically along the row.
    for (int x = spread; x < spread + 4; ++x) EXPECT_LT(field.at(x, spread), field.at(x + 1, spread));
}

TEST(DistanceField, EmptyOrFlatInputGivesAFlatField) {
    const auto empty = engine::DistanceField::fromCoverage(nullptr, 0, 0, 2);
    EXPECT_EQ(empty.width, 4);
    EXPECT_EQ(empty.height, 4);
    for (uint8_t v : empty.pixels) EXPECT_EQ(v, 0);
    std::vector<uint8_t> blank(9, 0);
    const auto none = engine::DistanceField::fromCoverage(blank.data(), 3, 3, 2);
    for (uint8_t v : none.pixels) EXPECT_EQ(v, 0);
}

}  // namespace
