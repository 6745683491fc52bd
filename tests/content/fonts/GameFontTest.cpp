/*
 * Checks the built font: that it opens, draws sample characters at plausible widths and comes with
 * its licence text. The fixture looks for the font in the asset folder and skips the tests when it
 * is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContentAssets.h"
#include "engine/Font.h"

namespace {

class GameFont : public testing::Test {
protected:
    void SetUp() override {
        _dir = content_test::builtAssetDir("fonts/HKHLJ.ttf");
        if (_dir.empty())
            GTEST_SKIP() << "the font is not built (ZOL_ASSET_DIR/fonts/HKHLJ.ttf is missing)";
    }
    std::string path(const std::string& name) const { return (std::filesystem::path(_dir) / "fonts" / name).string(); }
    std::string _dir;
};

}  // namespace

TEST_F(GameFont, OpensAndDrawsTheCharactersTheGameShows) {
    auto font = engine::Font::open(path("HKHLJ.ttf"), 28);
    ASSERT_TRUE(font);
    EXPECT_GT(font->getLineHeight(), 20.f);
    // Chinese level names and prompts, digits and Latin letters for numbers and labels.
    for (char32_t c : {U'竹', U'林', U'初', U'醒', U'血', U'魔', U'决', U'战', U'·', U'0', U'9', U'A', U'z', U'！'}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c));
        EXPECT_TRUE(font->hasGlyph(c));
        engine::GlyphBitmap glyph;
        ASSERT_TRUE(font->renderGlyph(c, glyph));
        EXPECT_GT(glyph.width, 0);
        EXPECT_GT(glyph.height, 0);
        EXPECT_GT(glyph.advance, 0.f);
        // Counting pixels above 128 catches a glyph that has a size and an advance but a blank or
        // very faint bitmap.
        size_t inked = 0;
        for (uint8_t v : glyph.pixels)
            inked += v > 128;
        EXPECT_GT(inked, 4u) << "the glyph draws something";
    }
    // A full-width character is about one em wide; a digit narrower.
    engine::GlyphBitmap wide, narrow;
    ASSERT_TRUE(font->renderGlyph(U'战', wide));
    ASSERT_TRUE(font->renderGlyph(U'1', narrow));
    // The font is opened at size 28, so one em is 28 and advances from 25 to 31 pass.
    EXPECT_NEAR(wide.advance, 28.f, 3.f);
    EXPECT_LT(narrow.advance, wide.advance);
}

TEST_F(GameFont, ShipsWithItsLicence) {
    std::ifstream file(path("HKHLJ-LICENSE.txt"));
    ASSERT_TRUE(file) << "the licence text lies beside the font";
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("PUBLIC LICENSE"), std::string::npos);
    // The length check turns down a stub that merely contains the phrase.
    EXPECT_GT(text.str().size(), 2000u);
}
