/*
 * Checks how the visible rectangle, layer origin and camera ratio follow the screen's shape. Each
 * test sets a frame size through the fixture, which applies the design resolution, and then reads
 * VisibleRect's static getters. The director is a process-wide singleton, so teardown resets it to
 * keep one test's frame from reaching the next.
 */
#include <gtest/gtest.h>

#include "app/DesignResolution.h"
#include "app/VisibleRect.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"

namespace {

using engine::Vec2;
using zol::VisibleRect;

class VisibleRectTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::instance().clear();
    }
    // The size is set first, since the design resolution is applied to the current frame.
    static void frame(float w, float h) {
        engine::Director::getInstance()->setFrameSize(w, h);
        zol::DesignResolution::apply();
    }
};

TEST_F(VisibleRectTest, NarrowScreensFrameTheDesignAreaAndCentreTheLayers) {
    frame(1024, 768);  // 4:3: 800 x 600 visible
    EXPECT_FALSE(VisibleRect::isWide());
    // The 120 units of height beyond 480 are split evenly: (600 - 480) / 2 = 60.
    EXPECT_EQ(VisibleRect::getLayerOrigin(), Vec2(0, 60));
    EXPECT_FLOAT_EQ(VisibleRect::getVisibleRect().size.width, 800.f);
    EXPECT_FLOAT_EQ(VisibleRect::getVisibleRect().size.height, 480.f);
    EXPECT_EQ(VisibleRect::getLogicRatio(), Vec2(1, 1));
    EXPECT_EQ(VisibleRect::center(), Vec2(400, 240));
    EXPECT_EQ(VisibleRect::rightTop(), Vec2(800, 480));
}

TEST_F(VisibleRectTest, WideScreensShowTheWholeVisibleAreaAndWidenTheCamera) {
    frame(1280, 720);  // 16:9: about 853 x 480 visible
    EXPECT_TRUE(VisibleRect::isWide());
    EXPECT_EQ(VisibleRect::getLayerOrigin(), Vec2(0, 0));
    EXPECT_NEAR(VisibleRect::getVisibleRect().size.width, 853.33f, 0.01f);
    EXPECT_FLOAT_EQ(VisibleRect::getVisibleRect().size.height, 480.f);
    // 1.7778 / 1.6667 is about 1.0667, the widening against a 5:3 screen.
    EXPECT_NEAR(VisibleRect::getLogicRatio().x, (16.f / 9.f) / 1.6666666f, 1e-6f);
    EXPECT_GT(VisibleRect::getLogicRatio().x, 1.066f);
    const engine::Rect r = VisibleRect::getVisibleRect();
    EXPECT_EQ(VisibleRect::left(), Vec2(r.getMinX(), r.getMidY()));
    EXPECT_EQ(VisibleRect::rightBottom(), Vec2(r.getMaxX(), r.getMinY()));

    frame(1000, 600);  // exactly 5:3 counts as wide
    EXPECT_TRUE(VisibleRect::isWide());
}

}  // namespace
