/*
 * Opens real system fonts at a pixel size and renders single glyphs to bitmaps, checking metrics,
 * face selection, refusals and the render count. Tests that need a font file look for it first and
 * skip when it is absent, so a machine without the fonts reports skips instead of failures.
 * Expected glyph sizes are lower bounds or values with a small tolerance, because they depend on
 * the outlines in the installed font.
 */
#include "engine/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>

#include "TestFonts.h"

namespace {

TEST(Font, OpensTtfAndRendersLatinGlyphs) {
    if (!std::filesystem::exists(test_fonts::LATIN)) GTEST_SKIP() << "no DejaVu font";
    auto font = engine::Font::open(test_fonts::LATIN, 32);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getPixelSize(), 32);
    EXPECT_GT(font->getAscender(), 20.f);
    EXPECT_LT(font->getDescender(), 0.f);
    EXPECT_GE(font->getLineHeight(), font->getAscender() - font->getDescender());

    engine::GlyphBitmap a;
    ASSERT_TRUE(font->renderGlyph(U'A', a));
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 15);
    EXPECT_NEAR(a.top, 23, 2);  // a capital stands on the baseline, about cap height tall
    EXPECT_GT(a.advance, 15.f);
    // The int start value keeps the running sum in an int. The bound of 255 * 40 equals forty
    // fully covered pixels, so a bitmap of the right size that is blank or nearly blank still
    // fails.
    const int ink = std::accumulate(a.pixels.begin(), a.pixels.end(), 0);
    EXPECT_GT(ink, 255 * 40);

    engine::GlyphBitmap space;
    // A blank glyph is a success, not a failure: it has no pixels but still moves the pen. It also
    // counts as a render, which brings the total below to two.
    ASSERT_TRUE(font->renderGlyph(U' ', space));
    EXPECT_EQ(space.width * space.height, 0);
    EXPECT_GT(space.advance, 5.f);
    EXPECT_EQ(font->getRenderCount(), 2u);
}

TEST(Font, OpensEveryFaceOfACollectionAndRendersChinese) {
    if (!std::filesystem::exists(test_fonts::CJK)) GTEST_SKIP() << "no UKai collection";
    auto font = engine::Font::open(test_fonts::CJK, 40);
    ASSERT_TRUE(font);
    // With a single face, the last-face check below would only reopen face 0 and prove nothing.
    ASSERT_GT(font->getFaceCount(), 1);
    EXPECT_TRUE(font->hasGlyph(U'\u6B66'));
    engine::GlyphBitmap wu;
    ASSERT_TRUE(font->renderGlyph(U'\u6B66', wu));
    EXPECT_GT(wu.width, 25);
    EXPECT_GT(wu.height, 25);
    EXPECT_NEAR(wu.advance, 40.f, 1.f);  // ideographs are a full em wide

    auto last = engine::Font::open(test_fonts::CJK, 40, font->getFaceCount() - 1);
    EXPECT_TRUE(last);
    // Face indexes run from 0 to the count minus one, so the count itself is the first index that
    // must be refused.
    EXPECT_FALSE(engine::Font::open(test_fonts::CJK, 40, font->getFaceCount()));
}

#ifdef __linux__
// A face read from a file is read through it, not mapped: the pages of a large CJK font that
// lookups touch would otherwise stay in the process's resident memory.
TEST(Font, AFaceFromAFileLeavesTheFileUnmapped) {
    if (!std::filesystem::exists(test_fonts::CJK)) GTEST_SKIP() << "no UKai collection";
    auto font = engine::Font::open(test_fonts::CJK, 40);
    ASSERT_TRUE(font);
    engine::GlyphBitmap glyph;
    // Glyphs are rendered before the mappings are read, and the font stays open, so a mapping made
    // on demand by a lookup would show up.
    for (char32_t c : std::u32string(U"\u6B66\u4FA0\u6C5F\u6E56ABC")) ASSERT_TRUE(font->renderGlyph(c, glyph));
    EXPECT_GT(glyph.width, 5);
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps);
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    const std::string name = std::filesystem::path(test_fonts::CJK).filename().string();
    EXPECT_EQ(text.find(name), std::string::npos) << name << " is mapped";
}
#endif

TEST(Font, RefusesBadInput) {
    EXPECT_FALSE(engine::Font::open("/nonexistent/font.ttf", 20));
    EXPECT_FALSE(engine::Font::openMemory({}, 20));
    EXPECT_FALSE(engine::Font::openMemory(std::vector<uint8_t>(1000, 0x5A), 20));
    if (std::filesystem::exists(test_fonts::LATIN)) {
        // The file itself is good here, so only the size or the face index can be the reason for
        // the refusal.
        EXPECT_FALSE(engine::Font::open(test_fonts::LATIN, 0));
        EXPECT_FALSE(engine::Font::open(test_fonts::LATIN, -3));
        EXPECT_FALSE(engine::Font::open(test_fonts::LATIN, 20, -1));
    }
}

TEST(Font, MissingGlyphStillRendersSomething) {
    if (!std::filesystem::exists(test_fonts::LATIN)) GTEST_SKIP() << "no DejaVu font";
    auto font = engine::Font::open(test_fonts::LATIN, 24);
    ASSERT_TRUE(font);
    // The two calls answer different questions: hasGlyph says whether the font covers the
    // character, while renderGlyph still succeeds for one it lacks.
    EXPECT_FALSE(font->hasGlyph(U'\u6B66'));
    engine::GlyphBitmap g;
    EXPECT_TRUE(font->renderGlyph(U'\u6B66', g));  // the missing-glyph box
    EXPECT_GT(g.advance, 0.f);
}

}  // namespace
