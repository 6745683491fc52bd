/*
 * Draws into offscreen targets and checks both the pixels read back from them and what reaches the
 * screen. A target is opened with begin or beginWithClear, fed through renderNode and closed with
 * end before it is read, saved or drawn as a node itself. Rows run two ways here: at() counts from
 * the top of a read-back, while pixel() counts screen rows from the bottom. The fixture's renderer
 * serves the target and the frame alike, so some tests also check that neither disturbs the other.
 */
#include <gtest/gtest.h>

#include "AssetDir.h"
#include "RenderFixture.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255}, WHITE{255, 255, 255, 255};

// Expects tightly packed RGBA rows, top row first, and does no bounds check. In a 64-wide
// read-back, (40, 15) starts at byte (15 * 64 + 40) * 4 = 4000.
Color4B at(const std::vector<uint8_t>& rows, int width, int x, int yFromTop) {
    const uint8_t* p = rows.data() + (size_t(yFromTop) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
}  // namespace

using RenderTextureTest = RenderFixture;

TEST_F(RenderTextureTest, ClearColourFillsTheWholeTexture) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 32);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0.f, 1.f, 0.f, 0.5f);
    rt->end();
    const std::vector<uint8_t> rows = rt->readPixels();
    ASSERT_EQ(rows.size(), 64u * 32u * 4u);
    // Alpha 0.5 is 127.5 in bytes, so a tolerance of 1 accepts either rounding.
    for (int y : {0, 15, 31})
        for (int x : {0, 40, 63}) EXPECT_TRUE(near(at(rows, 64, x, y), {0, 255, 0, 128}, 1)) << at(rows, 64, x, y);
    // clear() outside begin/end works on its own.
    rt->clear(1.f, 0.f, 0.f, 1.f);
    EXPECT_TRUE(near(at(rt->readPixels(), 64, 10, 10), RED));
}

TEST_F(RenderTextureTest, HoleCutIntoADarkTextureShowsWhatIsBelow) {
    RefPtr<Texture2D> opaque = blockTexture(20, 20, {{WHITE}});
    RefPtr<Texture2D> half = blockTexture(20, 20, {{{255, 255, 255, 128}}});
    RefPtr<RenderTexture> veil = RenderTexture::create(100, 100);
    ASSERT_TRUE(veil);
    veil->beginWithClear(0.1f, 0.1f, 0.1f, 0.9f);
    // The source adds nothing and the target keeps (1 - source alpha) of itself: alpha 255 leaves
    // 0, and alpha 128 leaves 230 * 127 / 255 = 114.
    const BlendFunc cut{blend::ZERO, blend::ONE_MINUS_SRC_ALPHA};
    Sprite* hole = Sprite::createWithTexture(opaque.get());
    hole->setBlendFunc(cut);
    hole->setPosition(30, 50);
    veil->renderNode(hole);
    Sprite* soft = Sprite::createWithTexture(half.get());
    soft->setBlendFunc(cut);
    soft->setPosition(70, 50);
    veil->renderNode(soft);
    veil->end();

    const std::vector<uint8_t> rows = veil->readPixels();
    EXPECT_EQ(at(rows, 100, 30, 50).a, 0) << "the opaque cutter leaves nothing";
    EXPECT_NEAR(at(rows, 100, 70, 50).a, 230 * 127 / 255, 3) << "the half-transparent one leaves half";
    EXPECT_NEAR(at(rows, 100, 5, 5).a, 230, 2) << "the veil elsewhere";

    // Over a red backdrop the hole shows red and the veil darkens it.
    renderer->clear(Color4F(1, 0, 0, 1));
    // Centred here, the veil covers x 350 to 450 and y 190 to 290, so the hole at local (30, 50)
    // shows at (380, 240).
    veil->setPosition(400, 240);
    draw(veil.get());
    EXPECT_TRUE(near(pixel(380, 240), RED)) << pixel(380, 240);
    const Color4B veiled = pixel(355, 195);
    // The veil lets through a tenth of the red, about 25, and adds at most 26 of its own, which
    // stays under 60. Where alpha was cut to 114, about 141 of the red comes through, well between
    // the two bounds below.
    EXPECT_LT(veiled.r, 60) << veiled;
    const Color4B partly = pixel(420, 240);
    EXPECT_GT(partly.r, veiled.r + 60) << partly;
    EXPECT_LT(partly.r, 230) << partly;
}

TEST_F(RenderTextureTest, ReadBackAndDisplayAreUpright) {
    // Red above blue.
    RefPtr<Texture2D> texture = blockTexture(40, 20, {{RED}, {BLUE}});
    RefPtr<RenderTexture> rt = RenderTexture::create(40, 40);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 1);
    Sprite* s = Sprite::createWithTexture(texture.get());
    // Each block is 40 x 20, so the two rows make a 40 x 40 sprite that fills the target from its
    // centre.
    s->setPosition(20, 20);
    rt->renderNode(s);
    rt->end();
    const std::vector<uint8_t> rows = rt->readPixels();
    EXPECT_TRUE(near(at(rows, 40, 20, 5), RED)) << "first row read back is the top";
    EXPECT_TRUE(near(at(rows, 40, 20, 35), BLUE));

    rt->setPosition(100, 100);
    // The target covers screen y 80 to 120, so y 110 lies in its upper half and must be red.
    draw(rt.get());
    EXPECT_TRUE(near(pixel(100, 110), RED)) << "shown upright: " << pixel(100, 110);
    EXPECT_TRUE(near(pixel(100, 90), BLUE)) << pixel(100, 90);

    Image image;
    ASSERT_TRUE(rt->newImage(image));
    EXPECT_EQ(image.width(), 40);
    const uint8_t* top = image.pixelAt(20, 2);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
}

TEST_F(RenderTextureTest, SavedFileDecodesToTheSamePixels) {
    AssetDir dir;
    ASSERT_TRUE(dir.ok());
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 8);
    ASSERT_TRUE(rt);
    rt->clear(0.f, 0.f, 1.f, 1.f);
    ASSERT_TRUE(rt->saveToFile(dir.path("rt.png")));
    Image image;
    ASSERT_TRUE(image.initWithFile(dir.path("rt.png")));
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.height(), 8);
    // PNG is lossless, so the comparison can be exact.
    EXPECT_EQ(image.pixels(), rt->readPixels());
    EXPECT_FALSE(rt->saveToFile(dir.path("no/such/folder/rt.png")));
}

TEST_F(RenderTextureTest, DrawingIntoATargetMidFrameKeepsTheFrameInOrder) {
    RefPtr<Texture2D> red = blockTexture(100, 100, {{RED}});
    RefPtr<Texture2D> blue = blockTexture(100, 100, {{BLUE}});
    RefPtr<Sprite> below = Sprite::createWithTexture(red.get());
    below->setPosition(100, 100);
    RefPtr<Sprite> above = Sprite::createWithTexture(blue.get());
    above->setPosition(150, 100);
    // Only queues the red sprite. It is still pending when the target opens, so opening must
    // neither drop it nor send it into the target.
    below->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);

    RefPtr<RenderTexture> rt = RenderTexture::create(32, 32);
    ASSERT_TRUE(rt);
    rt->beginWithClear(1, 1, 1, 1);
    rt->end();

    above->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    renderer->flush();
    EXPECT_TRUE(near(pixel(70, 100), RED)) << "the frame's work before the target is kept: " << pixel(70, 100);
    // Red spans x 50 to 150 and blue 100 to 200, so x = 130 lies in the overlap and shows which
    // was drawn last.
    EXPECT_TRUE(near(pixel(130, 100), BLUE)) << "and drawn under what follows";
    EXPECT_TRUE(near(pixel(10, 10), BLACK)) << "the target's clear did not touch the screen";
    EXPECT_TRUE(near(at(rt->readPixels(), 32, 5, 5), WHITE));
}

TEST_F(RenderTextureTest, TargetsNest) {
    RefPtr<RenderTexture> outer = RenderTexture::create(50, 50);
    RefPtr<RenderTexture> inner = RenderTexture::create(10, 10);
    ASSERT_TRUE(outer && inner);
    outer->beginWithClear(1, 0, 0, 1);
    inner->beginWithClear(0, 0, 1, 1);
    // Must bind outer again rather than the screen, or the renderNode below would miss outer.
    inner->end();
    inner->setPosition(25, 25);
    outer->renderNode(inner.get());
    outer->end();
    const std::vector<uint8_t> rows = outer->readPixels();
    EXPECT_TRUE(near(at(rows, 50, 25, 25), BLUE)) << at(rows, 50, 25, 25);
    EXPECT_TRUE(near(at(rows, 50, 5, 5), RED));
    EXPECT_TRUE(near(pixel(5, 5), BLACK)) << "the screen is bound again afterwards";
}

TEST_F(RenderTextureTest, BadSizesAndMisuseAreHarmless) {
    EXPECT_FALSE(RenderTexture::create(0, 10));
    EXPECT_FALSE(RenderTexture::create(10, 0));
    EXPECT_FALSE(RenderTexture::create(-5, -5));
    EXPECT_FALSE(RenderTexture::create(1 << 20, 4));
    RefPtr<RenderTexture> rt = RenderTexture::create(8, 8);
    ASSERT_TRUE(rt);
    RefPtr<Sprite> s = Sprite::createWithTexture(blockTexture(8, 8, {{RED}}));
    rt->renderNode(s.get());  // outside begin/end: ignored
    rt->renderNode(nullptr);
    rt->end();  // without begin
    rt->begin();
    rt->begin();  // twice
    rt->end();
    // The second begin opens no further level, so one end closes the target. Transparent pixels
    // also show that the red sprite offered outside begin/end left no trace.
    EXPECT_TRUE(near(at(rt->readPixels(), 8, 4, 4), {0, 0, 0, 0}));
    EXPECT_EQ(renderer->pendingCommands(), 0u);
}
