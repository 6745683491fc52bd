#include "engine/RuntimeAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "RenderFixture.h"

using namespace engine;

namespace {

// A w x h picture whose every pixel differs from its neighbours, with opaque and clear texels.
Image pattern(int w, int h, int seed) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 37 + seed * 11);
            p[1] = uint8_t(y * 53 + seed * 7);
            p[2] = uint8_t((x + y) * 29 + seed);
            p[3] = (x + y + seed) % 5 == 0 ? 0 : 255;
        }
    Image image;
    image.initWithRGBA(w, h, std::move(px));
    return image;
}

// The rectangle (top-left origin, in texels of a tw x th texture) drawn scaled to a screen box.
V3F_C4B_T2F_Quad texelQuad(float sx, float sy, float sw, float sh, int x, int y, int w, int h, int tw, int th) {
    const float u = float(x) / float(tw), v = float(y) / float(th);
    const float u2 = float(x + w) / float(tw), v2 = float(y + h) / float(th);
    V3F_C4B_T2F_Quad q;
    q.tl = {{sx, sy + sh, 0}, Color4B::WHITE, {u, v}};
    q.bl = {{sx, sy, 0}, Color4B::WHITE, {u, v2}};
    q.tr = {{sx + sw, sy + sh, 0}, Color4B::WHITE, {u2, v}};
    q.br = {{sx + sw, sy, 0}, Color4B::WHITE, {u2, v2}};
    return q;
}

}  // namespace

using RuntimeAtlasTest = RenderFixture;

// Drawn scaled up with linear filtering, a packed rectangle gives the pixels its own texture gave,
// edges included: the padding carries what lay around it (or the clamped edge at the image border).
TEST_F(RuntimeAtlasTest, PackedRectanglesDrawTheSamePixelsAsTheirOwnTextures) {
    const Image a = pattern(20, 12, 1), b = pattern(9, 15, 2);
    RuntimeAtlas atlas(256, 2);
    // Inside a, at a's border, and the whole of b.
    const std::vector<RuntimeAtlas::Rect> rectsA = {{4, 3, 8, 6}, {0, 0, 5, 12}};
    const std::vector<RuntimeAtlas::Rect> rectsB = {{0, 0, 9, 15}};
    auto placedA = atlas.add(a, rectsA, true);
    auto placedB = atlas.add(b, rectsB, true);
    ASSERT_TRUE(placedA && placedB);
    EXPECT_EQ(placedA->texture, placedB->texture) << "one page for both";
    EXPECT_EQ(atlas.pageCount(), 1u);
    RefPtr<Texture2D> ownA = Texture2D::createWithImage(a), ownB = Texture2D::createWithImage(b);
    struct Draw {
        Texture2D* own;
        const Image* image;
        RuntimeAtlas::Rect rect;
        RectPacker::Spot spot;
    } draws[] = {{ownA.get(), &a, rectsA[0], placedA->spots[0]},
                 {ownA.get(), &a, rectsA[1], placedA->spots[1]},
                 {ownB.get(), &b, rectsB[0], placedB->spots[0]}};
    Texture2D* page = placedA->texture.get();
    const BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.rect.width);
        const float sw = float(d.rect.width) * 7.f, sh = float(d.rect.height) * 7.f;
        const auto own = texelQuad(10, 10, sw, sh, d.rect.x, d.rect.y, d.rect.width, d.rect.height,
                                   d.image->width(), d.image->height());
        const auto packed = texelQuad(10, 10, sw, sh, d.spot.x, d.spot.y, d.rect.width, d.rect.height,
                                      page->getPixelsWide(), page->getPixelsHigh());
        renderer->clear(Color4F(0.2f, 0.3f, 0.4f, 1.f));
        renderer->addQuads(d.own, nullptr, blend, &own, 1, Mat4::IDENTITY);
        renderer->flush();
        const auto want = GLContext::readPixels(10, 10, int(sw), int(sh));
        renderer->clear(Color4F(0.2f, 0.3f, 0.4f, 1.f));
        renderer->addQuads(page, nullptr, blend, &packed, 1, Mat4::IDENTITY);
        renderer->flush();
        const auto got = GLContext::readPixels(10, 10, int(sw), int(sh));
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
        EXPECT_LE(worst, 2);
    }
}

TEST_F(RuntimeAtlasTest, GroupsGoOntoOnePageOrNone) {
    const Image image = pattern(64, 64, 3);
    RuntimeAtlas atlas(64, 1);
    // 30 + 2 padding: two side by side per row, two rows on a 64 page.
    const RuntimeAtlas::Rect r{0, 0, 30, 30};
    auto first = atlas.add(image, {r, r, r}, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->spots.size(), 3u);
    auto second = atlas.add(image, {r, r}, true);
    ASSERT_TRUE(second);
    EXPECT_NE(second->texture, first->texture) << "the pair does not fit beside the three; a new page takes both";
    auto third = atlas.add(image, {r}, true);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->texture, first->texture) << "the first page kept its last free spot";
    EXPECT_TRUE(atlas.holds(first->texture.get()) && atlas.holds(second->texture.get()));
    EXPECT_FALSE(atlas.holds(nullptr));
    EXPECT_EQ(atlas.pageCount(), 2u);
    auto nearest = atlas.add(image, {r}, false);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(atlas.pageCount(), 3u) << "another filter, another page";

    EXPECT_FALSE(atlas.add(image, {{0, 0, 64, 64}}, true)) << "larger than a page with its padding";
    EXPECT_FALSE(atlas.add(image, {{40, 40, 30, 10}}, true)) << "leaves the image";
    EXPECT_FALSE(atlas.add(image, {{0, 0, 0, 10}}, true));
    EXPECT_FALSE(atlas.add(image, {}, true));
    EXPECT_FALSE(atlas.add(Image(), {r}, true));
    EXPECT_EQ(atlas.pageCount(), 3u);

    atlas.clear();
    EXPECT_EQ(atlas.pageCount(), 0u);
}

// With a smaller least page, the first page is whole and a later one the smallest square that
// holds the group that needed it, doubling up to the page size; pages with room are filled first.
TEST_F(RuntimeAtlasTest, LaterPagesAreOnlyAsLargeAsTheirFirstGroupNeeds) {
    const Image image = pattern(300, 300, 4);
    RuntimeAtlas atlas(256, 1, 64);
    const struct {
        int side;  // of the one square rectangle added
        int page;  // side of the page it lands on
        size_t pages;
    } cases[] = {
        {254, 256, 1},  // the first page, filled by it with its padding
        {20, 64, 2},
        {20, 64, 2},    // beside the last
        {100, 128, 3},  // 102 with padding: no room on the 64 page, a 128 one
        {20, 64, 3},    // the 64 page still has room
        {200, 256, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        auto placed = atlas.add(image, {{0, 0, c.side, c.side}}, true);
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->texture->getPixelsWide(), c.page);
        EXPECT_EQ(placed->texture->getPixelsHigh(), c.page);
        EXPECT_EQ(atlas.pageCount(), c.pages);
    }
    EXPECT_FALSE(atlas.add(image, {{0, 0, 255, 255}}, true)) << "beyond the page size";
    EXPECT_EQ(atlas.pageCount(), 4u);
    atlas.clear();
    auto again = atlas.add(image, {{0, 0, 20, 20}}, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->texture->getPixelsWide(), 256) << "after a clear the first page is whole again";
}
