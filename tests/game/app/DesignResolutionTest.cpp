/*
 * Checks how the 800 x 480 design size is fitted to frames of other shapes. policyForFrame chooses
 * by the ratio of width to height: 5:3 and wider keeps the design height, the rest keeps the
 * design width. apply reads the frame size from the Director singleton and sets the policy there,
 * so that test resets the director before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/DesignResolution.h"
#include "engine/Director.h"

using engine::ResolutionPolicy;
using zol::DesignResolution;

TEST(DesignResolutionTest, FramesOfFiveToThreeAndWiderKeepTheDesignHeight) {
    // An ordered comparison with NaN is false, so a NaN ratio cannot count as wide and ends up
    // with the fixed width.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float w, h;
        ResolutionPolicy policy;
    } cases[] = {
        {1024, 768, ResolutionPolicy::FIXED_WIDTH},    // 4:3
        {2048, 1536, ResolutionPolicy::FIXED_WIDTH},   // 4:3
        {1280, 720, ResolutionPolicy::FIXED_HEIGHT},   // 16:9
        {1920, 1080, ResolutionPolicy::FIXED_HEIGHT},  // 16:9
        {800, 480, ResolutionPolicy::FIXED_HEIGHT},    // 5:3 exactly
        {1000, 600, ResolutionPolicy::FIXED_HEIGHT},   // 5:3 exactly
        {1280, 768, ResolutionPolicy::FIXED_HEIGHT},   // 5:3 exactly
        {1000, 600.0001f, ResolutionPolicy::FIXED_WIDTH},  // just under
        {1000, 601, ResolutionPolicy::FIXED_WIDTH},
        {2400, 1080, ResolutionPolicy::FIXED_HEIGHT},  // 20:9
        {480, 800, ResolutionPolicy::FIXED_WIDTH},     // portrait
        {nan, 480, ResolutionPolicy::FIXED_WIDTH},
        {800, nan, ResolutionPolicy::FIXED_WIDTH},
        {0, 0, ResolutionPolicy::FIXED_WIDTH},  // 0 / 0 is NaN
        {inf, inf, ResolutionPolicy::FIXED_WIDTH},
        {800, 0, ResolutionPolicy::FIXED_HEIGHT},  // +inf is wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignResolution::policyForFrame(c.w, c.h), c.policy) << c.w << " x " << c.h;
}

TEST(DesignResolutionTest, ApplyFitsTheDesignSizeToTheDirectorsFrame) {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize(1280, 720);
    DesignResolution::apply();
    EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(director->getVisibleSize().height, 480.f);
    // The height stays 480 and the width follows the frame: 480 * 1280 / 720 = 853.33.
    EXPECT_NEAR(director->getVisibleSize().width, 853.3f, 0.05f);
    director->setFrameSize(1024, 768);
    DesignResolution::apply();
    EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 800.f);
    // The width stays 800 and the height follows the frame: 800 * 768 / 1024 = 600.
    EXPECT_FLOAT_EQ(director->getVisibleSize().height, 600.f);
    director->reset();
}
