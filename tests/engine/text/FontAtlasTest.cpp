/*
 * Runs the glyph atlas and its cache against real font files, skipping a test when its font is not
 * installed. Asking for a glyph renders its distance field once, places it on a page and widens
 * that page's dirty rows; later requests find the stored entry. The cache is a single instance
 * shared by the whole process, so each test that uses it clears it at the start and the end, and
 * the one that installs a loader also takes it out again.
 */
#include "engine/FontAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempDir.h"
#include "TestFonts.h"
#include "engine/FontAtlasCache.h"
#include "engine/ResidentMemory.h"

namespace {

// Gives null when the font cannot be opened, so callers assert on the result first. The atlas
// takes ownership of the font. Small pages and a low page limit let a test fill the atlas with few
// glyphs.
std::unique_ptr<engine::FontAtlas> makeAtlas(const char* path, int pageSize = engine::FontAtlas::PAGE_SIZE,
                                             int maxPages = engine::FontAtlas::MAX_PAGES) {
    auto font = engine::Font::open(path, engine::FontAtlas::GLYPH_SIZE);
    if (!font) return nullptr;
    return std::make_unique<engine::FontAtlas>(std::move(font), engine::FontAtlas::SPREAD, pageSize,
                                               maxPages);
}

TEST(FontAtlas, MakesEachGlyphOnceAndStoresItsField) {
    if (!std::filesystem::exists(test_fonts::CJK)) GTEST_SKIP() << "no UKai collection";
    auto atlas = makeAtlas(test_fonts::CJK);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getPageCount(), 0u);  // nothing is made before it is asked for

    // Five characters, four of them distinct. The space counts as made although it gets no field.
    EXPECT_EQ(atlas->prepare(U"\u6B66\u6797 A\u6B66"), 4u);  // duplicates are made once
    EXPECT_EQ(atlas->getRenderCount(), 4u);
    EXPECT_EQ(atlas->prepare(U"A\u6797"), 0u);
    EXPECT_EQ(atlas->getRenderCount(), 4u);

    // Held as a copy, so the comparison does not rely on the entry staying in place during the
    // second lookup.
    const engine::FontAtlasGlyph wu = atlas->getGlyph(U'\u6B66');
    const engine::FontAtlasGlyph& again = atlas->getGlyph(U'\u6B66');
    EXPECT_EQ(wu.x, again.x);
    EXPECT_EQ(wu.y, again.y);
    ASSERT_EQ(wu.page, 0);
    // The field is padded by the spread on both sides of the glyph's bitmap.
    EXPECT_GT(wu.width, 2 * atlas->getSpread() + 30);
    EXPECT_GT(wu.top, 40.f);
    EXPECT_NEAR(wu.advance, 48.f, 1.f);

    // The field's border is far outside the glyph (0); the strokes' middles are inside (> 0.5).
    engine::FontAtlasPage& page = atlas->getPage(0);
    auto at = [&](int x, int y) { return page.getPixels()[static_cast<size_t>(y) * page.getWidth() + x]; };
    EXPECT_EQ(at(wu.x, wu.y), 0);
    EXPECT_EQ(at(wu.x + wu.width - 1, wu.y + wu.height - 1), 0);
    // Where the strokes run depends on the font, so the whole field is searched for its highest
    // value. The outline lies at 0.5, or 127.5 of 255, and a peak above 140 is clearly inside.
    int peak = 0;
    for (int y = wu.y; y < wu.y + wu.height; ++y)
        for (int x = wu.x; x < wu.x + wu.width; ++x) peak = std::max(peak, static_cast<int>(at(x, y)));
    EXPECT_GT(peak, 140);

    const engine::FontAtlasGlyph& space = atlas->getGlyph(U' ');
    EXPECT_EQ(space.page, -1);  // no field for an empty glyph, but it still advances
    EXPECT_GT(space.advance, 5.f);
}

TEST(FontAtlas, TracksTheRowsTheTextureLacks) {
    if (!std::filesystem::exists(test_fonts::LATIN)) GTEST_SKIP() << "no DejaVu font";
    auto atlas = makeAtlas(test_fonts::LATIN);
    ASSERT_TRUE(atlas);
    const engine::FontAtlasGlyph g = atlas->getGlyph(U'g');
    engine::FontAtlasPage& page = atlas->getPage(0);
    const uint32_t version = page.getVersion();
    auto rows = page.getDirtyRows();
    // The range may be wider than the glyph but must cover it; the second value is one past the
    // last row.
    EXPECT_LE(rows.first, g.y);
    EXPECT_GE(rows.second, g.y + g.height);
    atlas->getGlyph(U'g');
    // A repeated lookup leaves the page alone, so an unchanged version means there is nothing new
    // to upload.
    EXPECT_EQ(page.getVersion(), version);
    const engine::FontAtlasGlyph h = atlas->getGlyph(U'h');
    EXPECT_GT(page.getVersion(), version);
    rows = page.getDirtyRows();  // both glyphs wait for the texture
    EXPECT_LE(rows.first, std::min(g.y, h.y));
    EXPECT_GE(rows.second, std::max(g.y + g.height, h.y + h.height));
}

TEST(FontAtlas, AddsPagesWhenFullAndStopsAtTheLimit) {
    if (!std::filesystem::exists(test_fonts::CJK)) GTEST_SKIP() << "no UKai collection";
    // Pages of 160 x 160 hold only a few 64-texel fields each.
    auto atlas = makeAtlas(test_fonts::CJK, 160, 3);
    ASSERT_TRUE(atlas);
    std::u32string text;
    // Two 64-texel fields fit across 160 and two down, so about four per page and twelve on three
    // pages: far fewer than 40 glyphs, which forces some to be dropped.
    for (char32_t c = 0x4E00; c < 0x4E00 + 40; ++c) text.push_back(c);
    atlas->prepare(text);
    EXPECT_EQ(atlas->getPageCount(), 3u);
    int onLastPage = 0, dropped = 0;
    for (char32_t c : text) {
        const engine::FontAtlasGlyph& g = atlas->getGlyph(c);
        // Pages count from 0, so index 2 is the third and last one allowed.
        if (g.page == 2) ++onLastPage;
        if (g.page < 0) ++dropped;
        if (g.page >= 0) {
            EXPECT_LE(g.x + g.width, 160);
            EXPECT_LE(g.y + g.height, 160);
        }
        EXPECT_GT(g.advance, 0.f);  // a dropped glyph still takes its place in the line
    }
    EXPECT_GT(onLastPage, 0);
    EXPECT_GT(dropped, 0);
}

TEST(FontAtlasCache, SharesOneAtlasPerFaceAndForgetsUnused) {
    if (!std::filesystem::exists(test_fonts::CJK)) GTEST_SKIP() << "no UKai collection";
    auto& cache = engine::FontAtlasCache::instance();
    cache.clear();
    auto a = cache.getAtlas(test_fonts::CJK);
    auto b = cache.getAtlas(test_fonts::CJK);
    // Another face index in the same file is a separate cache entry.
    auto other = cache.getAtlas(test_fonts::CJK, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    ASSERT_TRUE(other);
    EXPECT_NE(a, other);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.getAtlas("/nonexistent.ttf"));
    EXPECT_FALSE(cache.getAtlas(""));
    // Failed requests leave no entry behind.
    EXPECT_EQ(cache.size(), 2u);
    // This was the test's only handle on the second atlas, while a and b still hold the first, so
    // removeUnused drops exactly one.
    other.reset();
    cache.removeUnused();
    EXPECT_EQ(cache.size(), 1u);
    cache.clear();
}

TEST(FontAtlasCache, ReadsFontsThroughItsLoader) {
    if (!std::filesystem::exists(test_fonts::LATIN)) GTEST_SKIP() << "no DejaVu font";
    std::ifstream in(test_fonts::LATIN, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto& cache = engine::FontAtlasCache::instance();
    cache.clear();
    std::vector<std::string> asked;
    // An empty vector means the font was not found. The lambda refers to locals of this test, so
    // it must not stay installed after the test returns.
    cache.setLoader([&](const std::string& path) {
        asked.push_back(path);
        return path == "fonts/packaged.ttf" ? bytes : std::vector<uint8_t>{};
    });
    EXPECT_TRUE(cache.getAtlas("fonts/packaged.ttf"));
    EXPECT_TRUE(cache.getAtlas("fonts/packaged.ttf"));  // cached: the loader is not asked again
    // The file exists on disk, yet the request fails: an installed loader replaces the file
    // system, with no falling back to it.
    EXPECT_FALSE(cache.getAtlas(test_fonts::LATIN));
    EXPECT_EQ(asked, (std::vector<std::string>{"fonts/packaged.ttf", test_fonts::LATIN}));
    cache.setLoader(nullptr);  // back to the file system
    // The same path was refused a moment ago; that refusal does not outlast the loader.
    EXPECT_TRUE(cache.getAtlas(test_fonts::LATIN));
    cache.clear();
}

TEST(FontAtlasCache, ReadsAFontFileAsGlyphsAreAskedForNotWhole) {
    if (!std::filesystem::exists(test_fonts::LATIN)) GTEST_SKIP() << "no DejaVu font";
    if (!engine::residentMemory()) GTEST_SKIP() << "no resident memory figures here";
    // A font as large as a full CJK one: the face's tables, then 48 MiB no glyph lookup reaches.
    TempDir dir;
    const std::string big = dir.file("big.ttf");
    std::filesystem::copy_file(test_fonts::LATIN, big);
    {
        // The enclosing braces close the stream, so all 48 MiB are written out before the font is
        // opened.
        std::ofstream out(big, std::ios::binary | std::ios::app);
        const std::vector<char> block(1 << 20, 0);
        for (int i = 0; i < 48; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    auto& cache = engine::FontAtlasCache::instance();
    cache.clear();
    // Measured after clear(), so atlases left by earlier tests are not part of the baseline.
    const int64_t before = engine::residentMemory()->currentKb;
    auto atlas = cache.getAtlas(big);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->prepare(U"Wu Lin"), 6u);
    // The limit is 16 MiB in KiB, a third of the padding alone, so reading the whole file into
    // memory would exceed it.
    EXPECT_LT(engine::residentMemory()->currentKb - before, 16 * 1024);
    atlas.reset();
    cache.clear();
}

}  // namespace
