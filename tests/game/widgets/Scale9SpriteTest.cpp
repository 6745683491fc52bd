// The nine-slice sprite: how a frame is cut, how the pieces are laid out and drawn.
#include <cstdlib>
#include <string>

#include "WidgetFixture.h"
#include "engine/Sprite.h"
#include "ui/widgets/Scale9Sprite.h"

namespace {

using engine::Vec2;
using zol::Scale9Sprite;

constexpr const char* FRAME = "Menu/frame.png";  // 60 x 60

using Scale9SpriteTest = WidgetTest;

TEST_F(Scale9SpriteTest, ZeroInsetsMeanTheMiddleThirdAndTheInsetsRebuildEachOther) {
    // An unknown frame name gives null, not an empty sprite.
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("Menu/nothing.png"), nullptr);
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName(FRAME);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getOriginalSize(), engine::Size(60, 60));
    EXPECT_EQ(nine->getPreferredSize(), engine::Size(60, 60));
    EXPECT_EQ(nine->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // No insets were given, so each border is a third of the frame: 60 / 3 = 20.
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 20.f);
    EXPECT_FLOAT_EQ(nine->getInsetBottom(), 20.f);
    // Setting one inset rebuilds the cap rectangle from all four. With left 5 and right still 20
    // the width is 60 - 5 - 20 = 35, and with bottom 15 and top still 20 the height is 60 - 15 -
    // 20 = 25.
    nine->setInsetLeft(5.f);
    nine->setInsetBottom(15.f);
    EXPECT_FLOAT_EQ(nine->getCapInsets().origin.x, 5.f);
    EXPECT_FLOAT_EQ(nine->getCapInsets().size.width, 35.f);
    EXPECT_FLOAT_EQ(nine->getCapInsets().size.height, 25.f);
    EXPECT_FLOAT_EQ(nine->getInsetRight(), 20.f);
    // The pieces are cut again after an inset changes: the bottom left corner follows the new left
    // and bottom insets, while the top right one, which touches neither, keeps its 20 x 20.
    EXPECT_EQ(nine->getPiece(Scale9Sprite::BOTTOM_LEFT)->getContentSize(), engine::Size(5, 15));
    EXPECT_EQ(nine->getPiece(Scale9Sprite::TOP_RIGHT)->getContentSize(), engine::Size(20, 20));
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeEdgesStretchAlongAndTheCentreBothWays) {
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName(FRAME);
    ASSERT_NE(nine, nullptr);
    nine->setContentSize(engine::Size(360, 150));
    // The two corners of 20 take 40 from each side and the rest is spread over a 20 point middle
    // piece, so h = 320 / 20 = 16 and v = 110 / 20 = 5.5.
    const float h = (360.f - 40.f) / 20.f, v = (150.f - 40.f) / 20.f;
    struct Case {
        Scale9Sprite::Piece piece;
        Vec2 position;
        float sx, sy;
    };
    // Positions are lower left corners, as the pieces are anchored at (0, 0). The right column
    // starts at 360 - 20 = 340 and the top row at 150 - 20 = 130.
    const Case cases[] = {
        {Scale9Sprite::BOTTOM_LEFT, {0, 0}, 1, 1},    {Scale9Sprite::BOTTOM, {20, 0}, h, 1},
        {Scale9Sprite::BOTTOM_RIGHT, {340, 0}, 1, 1}, {Scale9Sprite::LEFT, {0, 20}, 1, v},
        {Scale9Sprite::CENTRE, {20, 20}, h, v},       {Scale9Sprite::RIGHT, {340, 20}, 1, v},
        {Scale9Sprite::TOP_LEFT, {0, 130}, 1, 1},     {Scale9Sprite::TOP, {20, 130}, h, 1},
        {Scale9Sprite::TOP_RIGHT, {340, 130}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        engine::Sprite* piece = nine->getPiece(c.piece);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getPosition(), c.position);
        EXPECT_FLOAT_EQ(piece->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(piece->getScaleY(), c.sy);
        EXPECT_EQ(piece->getAnchorPoint(), Vec2(0, 0));
    }
    // The middle gets (30 - 40) / 20 = -0.5. The scale is not clamped at zero, so the centre is
    // mirrored.
    nine->setContentSize(engine::Size(30, 30));  // smaller than two corners
    EXPECT_LT(nine->getPiece(Scale9Sprite::CENTRE)->getScaleX(), 0.f);
}

TEST_F(Scale9SpriteTest, ItDrawsTheFrameBorderAroundAStretchedCentreAndPassesOnItsColour) {
    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName(FRAME);
    ASSERT_NE(nine, nullptr);
    nine->setContentSize(engine::Size(360, 150));
    // Centred here, the box covers x from 220 to 580 and y from 165 to 315. The sampled points
    // below are derived from these edges.
    nine->setPosition(Vec2(400, 240));
    scene->addChild(nine);
    auto* plain = engine::Sprite::createWithSpriteFrameName(FRAME);
    // The plain frame covers x from 70 to 130 and y from 370 to 430, clear of the big box, so both
    // can be read from one picture.
    plain->setPosition(Vec2(100, 400));
    scene->addChild(plain);
    const auto picture = renderScene();
    ASSERT_FALSE(picture.empty());
    // The corner pixel of the stretched frame is the corner pixel of the frame itself, and the
    // centre colour fills the middle of the big box.
    auto same = [](const uint8_t* a, const uint8_t* b) {
        // Alpha is left out, and a difference of up to 4 per channel still counts as equal.
        for (int ch = 0; ch < 3; ++ch) {
            if (std::abs(a[ch] - b[ch]) > 4) return false;
        }
        return true;
    };
    // Both points lie 3 pixels in from the lower left corner of their frame, where the corner
    // piece is drawn unscaled.
    EXPECT_TRUE(same(pixelAt(picture, 220 + 3, 165 + 3), pixelAt(picture, 70 + 3, 370 + 3)));
    EXPECT_TRUE(same(pixelAt(picture, 400, 240), pixelAt(picture, 100, 400)));
    // The top right piece starts at x = 560 and y = 295, so this pixel belongs to that corner. The
    // inner part of the corner already has the centre's colour and joins it without a seam.
    EXPECT_TRUE(same(pixelAt(picture, 560, 300), pixelAt(picture, 100, 400)));
    EXPECT_EQ(pixelAt(picture, 215, 240)[0], 0);  // outside the box: clear

    nine->setColor(engine::Color3B(255, 0, 0));
    // The colour is set on the parent alone, and each piece has to show it. The cast relies on the
    // pieces being numbered from 0 without gaps.
    for (int p = 0; p < Scale9Sprite::PIECE_COUNT; ++p) {
        EXPECT_EQ(nine->getPiece(static_cast<Scale9Sprite::Piece>(p))->getDisplayedColor(),
                  engine::Color3B(255, 0, 0));
    }
}

TEST_F(Scale9SpriteTest, AtEverySizeItsFourCornersAreTheFramesOwnCorners) {
    // The plain 60 x 60 frame with its lower left pixel at (40, 380); corners are 20 x 20.
    auto* plain = engine::Sprite::createWithSpriteFrameName(FRAME);
    ASSERT_NE(plain, nullptr);
    plain->setPosition(Vec2(70, 410));
    scene->addChild(plain);
    struct Case {
        // 60 x 60 is the frame's own size, where nothing is stretched. All the sizes are even, so
        // the halves taken below are exact and the corners start on whole pixels.
        int width, height;
    } sizes[] = {{60, 60}, {200, 100}, {360, 150}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrameName(FRAME);
        ASSERT_NE(nine, nullptr);
        nine->setContentSize(engine::Size(float(c.width), float(c.height)));
        nine->setPosition(Vec2(400, 200));
        scene->addChild(nine);
        const auto picture = renderScene();
        ASSERT_FALSE(picture.empty());
        const int left = 400 - c.width / 2, bottom = 200 - c.height / 2;
        // Lower left pixel of each corner in the nine-slice and in the frame.
        const int corners[4][4] = {{left, bottom, 40, 380},
                                   {left + c.width - 20, bottom, 80, 380},
                                   {left, bottom + c.height - 20, 40, 420},
                                   {left + c.width - 20, bottom + c.height - 20, 80, 420}};
        // `wrong` counts pixels that differ, each once because of the break. `lit` counts frame
        // pixels that are not nearly black, so two blank areas that match cannot pass the test.
        int wrong = 0, lit = 0;
        for (const auto& k : corners) {
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    const uint8_t* got = pixelAt(picture, k[0] + x, k[1] + y);
                    const uint8_t* want = pixelAt(picture, k[2] + x, k[3] + y);
                    for (int ch = 0; ch < 3; ++ch) {
                        if (std::abs(got[ch] - want[ch]) > 4) {
                            ++wrong;
                            break;
                        }
                    }
                    // Taken from the plain frame only. As no pixel may differ, the nine-slice is
                    // lit in the same places.
                    if (want[0] + want[1] + want[2] > 30) ++lit;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Out of 4 x 400 = 1600 corner pixels.
        EXPECT_GT(lit, 200) << "the corners are drawn";
        // Just outside the box: the clear colour.
        EXPECT_EQ(pixelAt(picture, left - 2, bottom + c.height / 2)[0], 0);
        // The next size is drawn around the same centre, so this one has to go first.
        nine->removeFromParent();
    }
}

}  // namespace
