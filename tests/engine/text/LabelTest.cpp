/*
 * Checks what a label computes without drawing it: content size, line count, glyph quads,
 * alignment, and how many glyphs its font atlas had to make. The fixture makes the system font
 * folder the asset root and empties the autorelease pool and the atlas cache after each test. The
 * exact glyph counts rely on that, since a cache left over from an earlier test would already hold
 * some glyphs. Expected widths are mostly worked out from other measured widths, so they depend
 * little on the installed font.
 */
#include "engine/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ScopedAssetRoot.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/FontAtlasCache.h"

using engine::Label;
using engine::TextHAlignment;
using engine::TTFConfig;

namespace {

constexpr const char* FONT_ROOT = "/usr/share/fonts/truetype";
constexpr const char* LATIN = "dejavu/DejaVuSans.ttf";
constexpr const char* CJK = "arphic/ukai.ttc";

// Labels find fonts through FileUtils, so the system font folder plays the asset root.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(FONT_ROOT) + "/" + LATIN) ||
            !std::filesystem::exists(std::string(FONT_ROOT) + "/" + CJK))
            GTEST_SKIP() << "needs fonts-dejavu-core and fonts-arphic-ukai";
        fonts.emplace(FONT_ROOT, std::vector<std::string>{});
    }
    void TearDown() override {
        // The pool goes first, so that labels waiting in it are released before the cache drops
        // the atlases they draw from.
        engine::AutoreleasePool::instance().clear();
        engine::FontAtlasCache::instance().clear();
    }

    // Left edges of the glyph quads, per line (lines told apart by their top edges).
    static std::vector<float> leftEdges(const Label& label) {
        // The result is one flat list, page after page in quad order. For "MMMMMM\nMM", entries 0
        // to 5 belong to the first line and entries 6 and 7 to the second, which is how the
        // alignment test indexes it.
        std::vector<float> xs;
        for (const auto& page : label.getQuads())
            for (const auto& q : page) xs.push_back(q.bl.vertices.x);
        return xs;
    }

    std::optional<test_support::ScopedAssetRoot> fonts;
};

TEST_F(LabelTest, SizesItselfToTheTextAndTheOutline) {
    Label* label = Label::createWithTTF("Hello", LATIN, 20.f);
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getStringNumLines(), 1);
    const engine::Size plain = label->getContentSize();
    EXPECT_NEAR(plain.width, 55.f, 6.f);  // DejaVu Sans "Hello" at 20 px is about 55 wide
    EXPECT_FLOAT_EQ(plain.height, label->getLineHeight());
    EXPECT_NEAR(label->getLineHeight(), 23.3f, 1.f);
    ASSERT_EQ(label->getQuads().size(), 1u);
    EXPECT_EQ(label->getQuads()[0].size(), 5u);

    label->enableOutline(engine::Color4B::BLACK, 2);
    // The outline widens the box on both sides, so a width of 2 adds 4 to each dimension.
    // Disabling it must bring back exactly the plain size.
    EXPECT_EQ(label->getContentSize(), engine::Size(plain.width + 4.f, plain.height + 4.f));
    label->disableOutline();
    EXPECT_EQ(label->getContentSize(), plain);

    TTFConfig config(LATIN, 40.f, engine::GlyphCollection::DYNAMIC, true, 1);
    Label* big = Label::createWithTTF(config, "Hello");
    // At 40 px the text is twice as wide as at 20 px. The outline of 1 px does not scale with it
    // and adds a flat 2.
    EXPECT_NEAR(big->getContentSize().width, 2.f * plain.width + 2.f, 1.f);  // fields scale evenly
    EXPECT_EQ(big->getOutlineSize(), 1);
    big->enableOutline(engine::Color4B::WHITE);  // keeps the configured width
    EXPECT_EQ(big->getOutlineSize(), 1);
    EXPECT_EQ(big->getOutlineColor(), engine::Color4B::WHITE);
}

TEST_F(LabelTest, WrapsChineseOneCharacterPerLineInANarrowWidth) {
    TTFConfig config(CJK, 18.f, engine::GlyphCollection::DYNAMIC, true, 1);
    Label* label = Label::createWithTTF(config, "\xE6\xAD\xA6\xE6\x9E\x97\xE5\xA4\xA7\xE4\xBE\xA0",
                                        TextHAlignment::CENTER, 20.f);  // 武林大侠
    EXPECT_EQ(label->getStringLength(), 4u);
    EXPECT_EQ(label->getStringNumLines(), 4);
    // One ideograph is an em wide, 18 px, plus 1 px of outline on each side: 20 in all.
    EXPECT_NEAR(label->getContentSize().width, 18.f + 2.f, 1.f);
    // The outline is added once around the whole block, not once per line.
    EXPECT_NEAR(label->getContentSize().height, 4.f * label->getLineHeight() + 2.f, 0.01f);
    // A maximum width of 0 means no limit, so the four characters return to one line of 4 x 18 + 2
    // = 74 px.
    label->setMaxLineWidth(0.f);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_NEAR(label->getContentSize().width, 4.f * 18.f + 2.f, 1.f);
}

TEST_F(LabelTest, AlignsShortLinesAgainstTheWidestOne) {
    Label* label = Label::createWithTTF("MMMMMM\nMM", LATIN, 20.f);
    const float wide = label->getContentSize().width;
    const std::vector<float> left = leftEdges(*label);
    ASSERT_EQ(left.size(), 8u);
    // Both lines start with the same letter, so its side bearing is equal in each and left edges
    // can be compared directly.
    EXPECT_FLOAT_EQ(left[6], left[0]);
    label->setAlignment(TextHAlignment::CENTER);
    const std::vector<float> centre = leftEdges(*label);
    label->setAlignment(TextHAlignment::RIGHT);
    const std::vector<float> right = leftEdges(*label);
    const float shortWidth = left[7] - left[6] + (left[1] - left[0]);  // two advances
    // The spare room beside the short line is split in half for centring and given whole for right
    // alignment. Subtracting the left-aligned position cancels the bearing of the letter.
    EXPECT_NEAR(centre[6] - left[6], (wide - shortWidth) / 2.f, 1.f);
    EXPECT_NEAR(right[6] - left[6], wide - shortWidth, 1.f);
    EXPECT_FLOAT_EQ(right[0], left[0]);  // the widest line does not move
}

TEST_F(LabelTest, BothFormsTakeAlignmentThenLineWidth) {
    const std::string text = "the quick brown fox jumps over";
    Label* byFile = Label::createWithTTF(text, LATIN, 20.f, TextHAlignment::RIGHT, 120.f);
    Label* byConfig = Label::createWithTTF(TTFConfig(LATIN, 20.f), text, TextHAlignment::RIGHT, 120.f);
    for (Label* label : {byFile, byConfig}) {
        EXPECT_EQ(label->getTextAlignment(), TextHAlignment::RIGHT);
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 120.f);
    }
    EXPECT_EQ(byFile->getContentSize(), byConfig->getContentSize());
}

TEST_F(LabelTest, WrapsLatinTextBetweenWords) {
    Label* label = Label::createWithTTF("the quick brown fox jumps over", LATIN, 20.f, TextHAlignment::LEFT, 120.f);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_LE(label->getContentSize().width, 120.f);
    const int lines = label->getStringNumLines();
    // The longer text is wrapped by the width given at creation; setString does not reset it.
    label->setString("the quick brown fox jumps over the lazy dog");
    EXPECT_GT(label->getStringNumLines(), lines);
}

TEST_F(LabelTest, MakesOnlyNewGlyphsAndNothingForUnchangedText) {
    Label* a = Label::createWithTTF("abc", LATIN, 20.f);
    Label* b = Label::createWithTTF("xyz", LATIN, 32.f);  // another size shares the atlas
    auto atlas = engine::FontAtlasCache::instance().getAtlas(
        engine::FileUtils::getInstance()->fullPathForFilename(LATIN));
    ASSERT_TRUE(atlas);
    const uint64_t made = atlas->getRenderCount();
    // Three glyphs for "abc" and three for "xyz". The exact number needs the cache to be empty
    // when the test starts.
    EXPECT_EQ(made, 6u);
    const auto bQuads = b->getQuads()[0].size();
    a->setString("abc");
    EXPECT_EQ(atlas->getRenderCount(), made);
    a->setString("cab");  // known glyphs: no FreeType work
    EXPECT_EQ(atlas->getRenderCount(), made);
    // Only 'd' is new, so the count rises by one although the whole string is set again.
    a->setString("abcd");
    EXPECT_EQ(atlas->getRenderCount(), made + 1);
    // The other label shares the atlas, and its quads and text must survive the atlas gaining a
    // glyph.
    EXPECT_EQ(b->getQuads()[0].size(), bQuads);
    EXPECT_EQ(b->getString(), "xyz");
}

TEST_F(LabelTest, BadInputGivesAnEmptyLabelAndOneLogLine) {
    struct Case {
        const char* name;
        std::string font;
        float size;
    };
    // Each case has one thing wrong. The escaping path does lead to a real font file, so it is
    // refused for leaving the asset root and not because the file is missing; the last two cases
    // name a good font with an unusable size.
    for (const Case& c :
         {Case{"missing", "nothing/here.ttf", 20.f},
          Case{"escaping", "../truetype/dejavu/DejaVuSans.ttf", 20.f}, Case{"absolute", "/etc/passwd", 20.f},
          Case{"zero size", LATIN, 0.f}, Case{"negative size", LATIN, -4.f}}) {
        ::testing::internal::CaptureStderr();
        Label* label = Label::createWithTTF("text", c.font, c.size);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Captured output would otherwise vanish from the run, so it is printed again next to the
        // case name.
        fprintf(stdout, "[%s] %s", c.name, err.c_str());
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_FALSE(label->hasFont()) << c.name;
        EXPECT_EQ(label->getContentSize(), engine::Size::ZERO) << c.name;
        EXPECT_TRUE(label->getQuads().empty()) << c.name;
        // The text is kept even though nothing can be laid out, which is what lets a later font
        // bring it out.
        EXPECT_EQ(label->getString(), "text") << c.name;
        EXPECT_GE(std::count(err.begin(), err.end(), '\n'), 1) << c.name;
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << c.name << ": " << err;
        label->setString("other");  // still usable, still empty
        EXPECT_EQ(label->getContentSize(), engine::Size::ZERO);
    }
    // A usable font later brings the kept text out.
    Label* late = Label::createWithTTF("text", "nothing/here.ttf", 20.f);
    late->setTTFConfig(TTFConfig(LATIN, 20.f));
    EXPECT_TRUE(late->hasFont());
    EXPECT_GT(late->getContentSize().width, 20.f);
}

TEST_F(LabelTest, MalformedUtf8ShowsReplacementsAndNeverCrashes) {
    Label* label = Label::createWithTTF(
        "ok\xE6\xAD"
        "\xFF"
        "go\xC0",
        LATIN, 20.f);
    EXPECT_EQ(label->getStringLength(), 7u);  // o k U+FFFD U+FFFD g o U+FFFD
    EXPECT_GT(label->getContentSize().width, 40.f);
    // None of these bytes can start a character, so each becomes a replacement of its own: three
    // bytes, three characters. In the text above, by contrast, the cut-off pair E6 AD gives only
    // one.
    label->setString(std::string("\x80\x80\x80", 3));
    EXPECT_EQ(label->getStringLength(), 3u);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), engine::Size::ZERO);
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(label->getStringNumLines(), 0);
}

}  // namespace
