/*
 * Draws sprites of small block-coloured textures and compares single pixels with colours worked
 * out by hand, covering placement, flips, turns, tint, opacity and trimmed frames. Other tests
 * read the renderer's counters to show that sprites sharing a texture go out in one draw call. The
 * usual path is to make a sprite, set its state, draw it and read pixels back. A second draw
 * within a test is preceded by a clear, so that old pixels can't pass for new ones.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    BLACK{0, 0, 0, 255};
}  // namespace

class SpriteTest : public RenderFixture {
protected:
    void SetUp() override {
        // The four quadrants differ in colour, so one sampled pixel tells which part of the
        // texture landed there.
        RenderFixture::SetUp();
        // 40 x 20: red | green on top, blue | white below.
        texture = blockTexture(20, 10, {{RED, GREEN}, {BLUE, WHITE}});
        ASSERT_TRUE(texture);
    }
    RefPtr<Texture2D> texture;
};

TEST_F(SpriteTest, ShowsItsTextureCentredOnItsPosition) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture.get());
    ASSERT_TRUE(sprite);
    sprite->setPosition(200, 100);
    draw(sprite.get());
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    // The 40 x 20 sprite at (200, 100) spans x 180 to 220 and y 90 to 110. Each sample sits well
    // inside a quadrant, away from the filtered seams.
    EXPECT_TRUE(near(pixel(185, 105), RED)) << pixel(185, 105);
    EXPECT_TRUE(near(pixel(215, 105), GREEN));
    EXPECT_TRUE(near(pixel(185, 95), BLUE));
    EXPECT_TRUE(near(pixel(215, 95), WHITE));
    EXPECT_TRUE(near(pixel(225, 100), BLACK)) << "nothing right of the sprite";
    EXPECT_TRUE(near(pixel(200, 115), BLACK)) << "nothing above it";
}

TEST_F(SpriteTest, FlipsScaleRotateAndTint) {
    struct Case {
        const char* what;
        bool flipX, flipY;
        float scale, rotation;
        Color3B color;
        // The screen point to sample, with y counted upward, for a sprite centred on (200, 100).
        int x, y;
        Color4B expected;
    } cases[] = {
        {"flip x puts green on the left", true, false, 1, 0, Color3B::WHITE, 185, 105, GREEN},
        {"flip y puts blue on top", false, true, 1, 0, Color3B::WHITE, 185, 105, BLUE},
        {"scale 2 reaches further", false, false, 2, 0, Color3B::WHITE, 165, 115, RED},
        {"a half turn puts white top left", false, false, 1, 180, Color3B::WHITE, 185, 105, WHITE},
        {"colour multiplies the texture", false, false, 1, 0, Color3B(255, 0, 255), 215, 95, {255, 0, 255, 255}},
    };
    // A fresh sprite per case keeps one case's state out of the next. At scale 2 the sprite spans
    // x 160 to 240 and y 80 to 120, so (165, 115) is red only if scaling works; at scale 1 it lies
    // outside. The tint is sampled on the white quadrant, where the product is the tint itself.
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<Sprite> sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(200, 100);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setColor(c.color);
        draw(sprite.get());
        EXPECT_TRUE(near(pixel(c.x, c.y), c.expected)) << c.what << ": " << pixel(c.x, c.y);
    }
}

TEST_F(SpriteTest, OpacityBlendsWithWhatIsBelow) {
    // The rect counts from the texture's top left, so this picks the white quadrant alone.
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture.get(), Rect(20, 10, 20, 10));
    sprite->setPosition(100, 100);
    sprite->setOpacity(128);
    draw(sprite.get());
    // White at opacity 128 over black gives 255 * 128 / 255 = 128 per channel; the tolerance of 4
    // leaves room for rounding.
    EXPECT_TRUE(near(pixel(100, 100), {128, 128, 128, 255}, 4)) << pixel(100, 100);
    sprite->setOpacity(0);
    // Removes the grey from the first draw, which would otherwise hide whether the invisible
    // sprite drew anything.
    renderer->clear(Color4F(0, 0, 0, 1));
    draw(sprite.get());
    EXPECT_EQ(renderer->pendingCommands(), 0u);
    EXPECT_TRUE(near(pixel(100, 100), BLACK));
}

TEST_F(SpriteTest, RotatedAndTrimmedFramesShowUpright) {
    // A 10 x 20 picture (red top, blue bottom) stored turned a quarter clockwise: 20 x 10 in the
    // texture, red on the right.
    RefPtr<Texture2D> sheet = blockTexture(10, 10, {{BLUE, RED}});
    // The rect gives the upright 10 x 20 size, while the stored area is the full 20 x 10 sheet.
    RefPtr<SpriteFrame> frame = SpriteFrame::createWithTexture(sheet.get(), Rect(0, 0, 10, 20), true, Vec2(5, -5),
                                                               Size(40, 40));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frame.get());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    sprite->setPosition(300, 300);
    draw(sprite.get());
    // The trimmed picture's centre sits 5 right and 5 down of the sprite's centre.
    EXPECT_TRUE(near(pixel(305, 300), RED)) << pixel(305, 300);
    // The picture's centre is (305, 295), so it spans x 300 to 310 and y 285 to 305, with red
    // above y 295 and blue below.
    EXPECT_TRUE(near(pixel(305, 290), BLUE)) << pixel(305, 290);
    EXPECT_TRUE(near(pixel(305, 307), BLACK)) << "above the trimmed picture";
    EXPECT_TRUE(near(pixel(298, 300), BLACK)) << "left of it";
}

TEST_F(SpriteTest, SpritesOfOneTextureBatchIntoOneDrawCall) {
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 50; ++i) {
        Sprite* s = Sprite::createWithTexture(texture.get());
        s->setPosition(float(10 * i), float(5 * i));
        root->addChild(s);
    }
    renderer->resetStats();
    draw(root.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    // Four corners for each of the 50 sprites.
    EXPECT_EQ(renderer->stats().vertices, 200u);
}

TEST_F(SpriteTest, TwoThousandSpritesOfOneSheetAreOneDrawCall) {
    // Different frames, flips, turns, tints and opacities: state that lives in the vertices.
    RefPtr<Texture2D> sheet = blockTexture(8, 8, {{RED, GREEN, BLUE, WHITE}, {WHITE, BLUE, GREEN, RED}});
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 2000; ++i) {
        // Walks the eight blocks of the 32 x 16 sheet: i = 6 gives x 16, y 8. The blocks are
        // square, so a rotated frame still covers only its own block.
        SpriteFrame* frame = SpriteFrame::createWithTexture(sheet.get(), Rect(float(i % 4) * 8, float(i / 4 % 2) * 8, 8, 8),
                                                            i % 3 == 0, Vec2::ZERO, Size::ZERO);
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        s->setPosition(float(i % 100) * 8, float(i / 100) * 20);
        s->setRotation(float(i));
        s->setFlippedX(i % 2 == 0);
        // Ranges from 55 to 254 and never reaches 0, since a fully transparent sprite might add no
        // vertices and spoil the count below.
        s->setOpacity(uint8_t(55 + i % 200));
        s->setColor(Color3B(uint8_t(i), 200, 255));
        // Five z orders make the draw order differ from the insertion order, which must not split
        // the batch.
        root->addChild(s, i % 5);
    }
    renderer->resetStats();
    draw(root.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    // 2000 sprites of four corners each, so a batch has to hold at least 8000 vertices before it
    // is flushed.
    EXPECT_EQ(renderer->stats().vertices, 8000u);
}

TEST_F(SpriteTest, MissingSourcesGiveNull) {
    EXPECT_FALSE(Sprite::create("no/such/file.png"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("no-such-frame.png"));
    EXPECT_FALSE(Sprite::createWithTexture(nullptr));
    EXPECT_FALSE(Sprite::createWithSpriteFrame(nullptr));
    // Without arguments create gives a valid sprite that has no texture: it can be drawn but
    // issues no draw call.
    RefPtr<Sprite> empty = Sprite::create();
    ASSERT_TRUE(empty);
    draw(empty.get());
    EXPECT_EQ(renderer->stats().drawCalls, 0u);
}
