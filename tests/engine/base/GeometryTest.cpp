/*
 * Checks rectangles, 2D transforms and colour conversions on small values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"

using namespace engine;

TEST(Geometry, RectContainsAndIntersects) {
    Rect r(10, 20, 30, 40);
    // The rectangle spans 10 to 40 by 20 to 60 with its edges included, so touching at the corner
    // (40, 60) also counts as intersecting.
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.1f, 30}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 1, 1)), Rect(0, 0, 40, 60));
}

TEST(Mat4, ComposedTransformAndInverseRoundTrip) {
    // The rightmost factor acts first: (1, 1) scales to (2, 3), turns to (-3, 2) and moves to (97,
    // 52).
    Mat4 t = Mat4::translation(100, 50) * Mat4::rotationZ(static_cast<float>(M_PI / 2)) * Mat4::scaling(2, 3);
    Vec2 p = t.transformPoint(Vec2(1, 1));
    EXPECT_NEAR(p.x, 100 - 3, 1e-4);
    EXPECT_NEAR(p.y, 50 + 2, 1e-4);
    Vec2 back = t.inverse().transformPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    // A zero scale has no inverse; the identity comes back instead.
    EXPECT_EQ(Mat4::scaling(0, 0).inverse(), Mat4::IDENTITY);
}

TEST(Color, ConversionsRoundAndClamp) {
    // 0.5 * 255 is 127.5 and rounds up to 128.
    EXPECT_EQ(Color4B(Color4F(1.2f, 0.5f, -1.f, 1.f)), Color4B(255, 128, 0, 255));
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(Color4F(Color4B(0, 51, 255, 0)).g, 0.2f);
}
