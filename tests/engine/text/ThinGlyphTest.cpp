#include <gtest/gtest.h>

#include <numeric>

#include "TinyFont.h"
#include "engine/Font.h"
#include "engine/FontAtlas.h"

// Glyphs whose outline has no width or no height: FreeType hands back a bitmap with rows but no
// columns (and no buffer) for a vertical stroke, and the reverse for a horizontal one.
namespace {

// 960 units to the em, so at the atlas's 48 pixels a unit is 1/20 pixel and x = 100 falls on a
// pixel edge: the vertical stroke covers no column at all.
std::vector<uint8_t> thinFont() {
    tiny_font::Writer writer(960);
    writer.add({U' ', 240, {}});
    writer.add({U'A', 600, {{{100, 0}, {500, 0}, {500, 700}, {100, 700}}}});
    writer.add({U'_', 300, {{{100, 100}, {600, 100}}}});
    writer.add({U'|', 300, {{{100, 0}, {100, 700}}}});
    return writer.bytes();
}

std::unique_ptr<engine::Font> openThinFont() {
    return engine::Font::openMemory(thinFont(), engine::FontAtlas::GLYPH_SIZE);
}

TEST(ThinGlyph, FixtureFontDrawsItsBoxGlyph) {
    auto font = openThinFont();
    ASSERT_TRUE(font);
    engine::GlyphBitmap box;
    ASSERT_TRUE(font->renderGlyph(U'A', box));
    EXPECT_EQ(box.width, 20);
    EXPECT_EQ(box.height, 35);
    EXPECT_EQ(std::accumulate(box.pixels.begin(), box.pixels.end(), 0), 20 * 35 * 255);
    EXPECT_FLOAT_EQ(box.advance, 30.f);
}

TEST(ThinGlyph, GlyphWithoutWidthOrHeightIsAnEmptyBitmapThatStillAdvances) {
    struct Case {
        char32_t codePoint;
        float advance;
    };
    auto font = openThinFont();
    ASSERT_TRUE(font);
    for (const Case c : {Case{U'|', 15.f}, Case{U'_', 15.f}, Case{U' ', 12.f}}) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        engine::GlyphBitmap bitmap;
        bitmap.pixels.assign(8, 1);  // a reused bitmap: what it held must go
        ASSERT_TRUE(font->renderGlyph(c.codePoint, bitmap));
        EXPECT_EQ(bitmap.width, 0);
        EXPECT_EQ(bitmap.height, 0);
        EXPECT_TRUE(bitmap.pixels.empty());
        EXPECT_FLOAT_EQ(bitmap.advance, c.advance);
    }
}

TEST(ThinGlyph, AtlasKeepsTheAdvanceOfAThinGlyphAndStoresNoField) {
    engine::FontAtlas atlas(openThinFont());
    EXPECT_EQ(atlas.prepare(U"A|_ A"), 4u);
    const engine::FontAtlasGlyph& stroke = atlas.getGlyph(U'|');
    EXPECT_EQ(stroke.page, -1);
    EXPECT_FLOAT_EQ(stroke.advance, 15.f);
    const engine::FontAtlasGlyph& box = atlas.getGlyph(U'A');
    EXPECT_EQ(box.page, 0);
    EXPECT_EQ(box.width, 20 + 2 * atlas.getSpread());
    EXPECT_EQ(atlas.getPageCount(), 1u);
}

}  // namespace
