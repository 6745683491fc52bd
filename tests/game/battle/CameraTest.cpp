// The camera: its speed limit, the act-area clamp, section framing and seeded shakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/Camera.h"
#include "engine/Geometry.h"

namespace zol {
namespace {

CameraInput follow(float focusX, float minX = 0.f, float maxX = 2688.f, bool entered = false,
                   int section = 0) {
    CameraInput in;
    in.hasFocus = true;
    in.focusX = focusX;
    in.actMinX = minX;
    in.actMaxX = maxX;
    in.heroEntered = entered;
    in.section = section;
    return in;
}

TEST(CameraTest, FollowsAtMostTenUnitsAFrame) {
    Camera camera(800.f, 480.f, 1);
    camera.update(1.f / 60, follow(400.f + 6.f));  // a short way is taken at once
    EXPECT_FLOAT_EQ(camera.getX(), 6.f);
    // The hero far ahead: ten a frame, however long the frame.
    for (int i = 1; i <= 50; ++i) {
        const float before = camera.getX();
        camera.update(i % 2 ? 1.f / 60 : 0.5f, follow(2400.f));
        EXPECT_FLOAT_EQ(camera.getX() - before, 10.f);
    }
    // And back again.
    for (int i = 0; i < 5; ++i) {
        const float before = camera.getX();
        camera.update(1.f / 60, follow(0.f));
        EXPECT_FLOAT_EQ(camera.getX() - before, -10.f);
    }
    EXPECT_FLOAT_EQ(camera.getY(), 0.f);
}

TEST(CameraTest, TheActAreaClampMovesItFurtherInOneFrame) {
    Camera camera(800.f, 480.f, 1);
    camera.update(1.f / 60, follow(0.f, 100.f, 2688.f));  // left of the area
    EXPECT_FLOAT_EQ(camera.getX(), 100.f);

    camera.setPosition(2500.f, 0.f);
    camera.update(1.f / 60, follow(2688.f));  // its right edge may not pass the area's
    EXPECT_FLOAT_EQ(camera.getX(), 2688.f - 800.f);

    // An area narrower than the view: the right clamp wins.
    camera.update(1.f / 60, follow(300.f, 0.f, 600.f));
    EXPECT_FLOAT_EQ(camera.getX(), -200.f);
}

TEST(CameraTest, FramesTheSectionOnceTheHeroIsInIt) {
    struct Case {
        int section;
        bool entered;
        float startX;
        float focusX;
        float expectedX;
    };
    const std::vector<Case> cases = {
        {1, true, 500.f, 900.f, 510.f},     // left of [896, 1792]: ten to the right
        {1, false, 500.f, 900.f, 500.f},    // not entered: the camera follows freely
        {0, true, 96.f, 2000.f, 96.f},      // right edge held at 896 against the hero's pull
        {0, true, 200.f, 600.f, 190.f},     // right edge past 896: ten to the left
        {2, true, 1000.f, 1400.f, 1010.f},  // section 2 starts at 1792
        {7, true, 1000.f, 1400.f, 1010.f},  // any other section frames like section 2
        {1, true, 1000.f, 1400.f, 990.f},   // inside on the left, right edge 1800 past 1792
        {1, true, 992.f, 1392.f, 992.f},    // exactly inside: no framing move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section * 100000 + c.startX);
        Camera camera(800.f, 480.f, 1);
        camera.setPosition(c.startX, 0.f);
        camera.update(1.f / 60, follow(c.focusX, 0.f, 2688.f, c.entered, c.section));
        EXPECT_FLOAT_EQ(camera.getX(), c.expectedX);
    }
}

TEST(CameraTest, WithoutAFocusNothingMoves) {
    Camera camera(800.f, 480.f, 1);
    camera.setPosition(50.f, 0.f);
    camera.shake(8, 1.f);
    CameraInput none = follow(2000.f, 100.f);
    none.hasFocus = false;
    camera.update(0.1f, none);
    EXPECT_FLOAT_EQ(camera.getX(), 50.f);
    EXPECT_FLOAT_EQ(camera.getY(), 0.f);
    EXPECT_TRUE(camera.isShaking());
}

// The camera's offsets over the frames of a shake, with the hero keeping it still at x = 1000.
std::vector<engine::Vec2> shakeTrack(uint32_t seed, int type, float seconds, float dt, int frames) {
    Camera camera(800.f, 480.f, seed);
    camera.setPosition(1000.f, 0.f);
    camera.shake(type, seconds);
    std::vector<engine::Vec2> track;
    for (int i = 0; i < frames; ++i) {
        camera.setPosition(1000.f, 0.f);
        camera.update(dt, follow(1400.f));
        track.push_back({camera.getX() - 1000.f, camera.getY()});
    }
    return track;
}

TEST(CameraTest, ShakeOfTypeFiveIsVerticalUpToFourAndFadesWithTheCube) {
    const float dt = 0.125f;
    const auto track = shakeTrack(7, 5, 1.f, dt, 10);
    // The same draws on a shake that hardly fades show the fade itself.
    const auto steady = shakeTrack(7, 5, 1000.f, dt, 10);
    bool moved = false;
    for (int i = 0; i < 7; ++i) {
        const float a = (i + 1) * dt;
        EXPECT_FLOAT_EQ(track[i].x, 0.f);
        EXPECT_LE(std::fabs(track[i].y), 4.f * (1.f - a * a * a) + 1e-5f);
        const float steadyA = (i + 1) * dt / 1000.f;
        EXPECT_NEAR(track[i].y, steady[i].y * (1.f - a * a * a) / (1.f - steadyA * steadyA * steadyA), 1e-4f);
        moved = moved || std::fabs(track[i].y) > 0.01f;
    }
    EXPECT_TRUE(moved);
    // The eighth frame reaches the duration: the shake is over.
    for (int i = 7; i < 10; ++i) EXPECT_FLOAT_EQ(track[i].y, 0.f);
}

TEST(CameraTest, ShakeStrengthsAndAxesByType) {
    const float dt = 0.01f;
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        const auto track = shakeTrack(3, type, 100.f, dt, 200);
        const float amplitude = type / 3 == 0 ? 1.f : type / 3 == 1 ? 4.f : 7.f;
        float maxX = 0.f, maxY = 0.f;
        for (const engine::Vec2& p : track) {
            maxX = std::max(maxX, std::fabs(p.x));
            maxY = std::max(maxY, std::fabs(p.y));
        }
        const bool horizontal = type % 3 != 2;
        const bool vertical = type % 3 != 1;
        EXPECT_EQ(maxX > 0.f, horizontal);
        EXPECT_EQ(maxY > 0.f, vertical);
        // 200 uniform draws come close to the amplitude and never reach it.
        if (horizontal) {
            EXPECT_GT(maxX, amplitude * 0.9f);
        }
        EXPECT_LE(maxX, amplitude);
        EXPECT_LE(maxY, amplitude);
    }
}

TEST(CameraTest, ShakesReplayForASeed) {
    const auto first = shakeTrack(42, 4, 1.f, 1.f / 60, 60);
    const auto again = shakeTrack(42, 4, 1.f, 1.f / 60, 60);
    const auto other = shakeTrack(43, 4, 1.f, 1.f / 60, 60);
    int differences = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
        differences += first[i].x != other[i].x;
    }
    EXPECT_GT(differences, 30);
}

TEST(CameraTest, ShakeTypesOutsideTheTableChangeNothing) {
    for (int type : {9, 12, -1}) {
        Camera camera(800.f, 480.f, 1);
        camera.shake(type, 1.f);
        EXPECT_FALSE(camera.isShaking()) << type;
    }
    Camera camera(800.f, 480.f, 1);
    camera.shake(4, 1.f);
    camera.shake(9, 5.f);  // nor does it cut short a running shake
    const auto before = shakeTrack(1, 4, 1.f, 0.5f, 2);
    camera.setPosition(1000.f, 0.f);
    camera.update(0.5f, follow(1400.f));
    EXPECT_FLOAT_EQ(camera.getY(), before[0].y);
}

TEST(CameraTest, ExplicitAmplitudesIgnoreTheType) {
    const auto track = shakeTrack(5, 8, 100.f, 0.01f, 1);
    Camera camera(800.f, 480.f, 5);
    camera.setPosition(1000.f, 0.f);
    camera.shake(0, 0.f, 3.f, 100.f);
    camera.update(0.01f, follow(1400.f));
    EXPECT_FLOAT_EQ(camera.getX(), 1000.f);
    EXPECT_NEAR(camera.getY(), track[0].y * 3.f / 7.f, 1e-5f);
}

TEST(CameraTest, GroundCenterOfTheView) {
    Camera camera(960.f, 480.f, 1);
    camera.setPosition(300.f, 0.f);
    float x = 0.f, z = 0.f;
    camera.getViewportGroundCenter(80.f, 380.f, x, z);
    EXPECT_FLOAT_EQ(x, 780.f);
    EXPECT_FLOAT_EQ(z, 230.f);
}

}  // namespace
}  // namespace zol
