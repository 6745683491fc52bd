/*
 * Checks line breaking, alignment, baselines and kerning with made-up metrics in round numbers, so
 * every expected position can be worked out by hand and no font is needed. Most tests pass text,
 * metrics and options to the layout and read back glyph pens, line widths and the total size. The
 * wrapping cases form a table run through one parameterised test, which turns the glyphs back into
 * strings per line before comparing.
 */
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using engine::TextHAlignment;
using engine::TextLayout;

namespace {

// Latin characters are 10 wide, CJK ones 20; ascender 16, line height 24.
TextLayout::Metrics fixedMetrics() {
    TextLayout::Metrics m;
    // Kerning stays unset, so the tests using these metrics also show that it is optional.
    m.advance = [](char32_t c) { return TextLayout::isCjk(c) ? 20.f : 10.f; };
    m.ascender = 16.f;
    m.lineHeight = 24.f;
    return m;
}

// The text of each line, for readable expectations.
std::vector<std::u32string> lines(std::u32string_view text, const TextLayout::Result& r) {
    // Sized by the number of lines rather than by the glyphs, so a line without glyphs still
    // appears as an empty string. Trailing spaces are cut, which keeps the expected strings free
    // of the spaces at a break.
    std::vector<std::u32string> out(r.lineWidths.size());
    for (const auto& g : r.glyphs) out[static_cast<size_t>(g.line)].push_back(text[g.index]);
    for (auto& l : out)
        while (!l.empty() && TextLayout::isSpace(l.back())) l.pop_back();
    return out;
}

struct WrapCase {
    const char* name;
    std::u32string text;
    float maxWidth;
    std::vector<std::u32string> expected;
};

class TextLayoutWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksLinesWhereExpected) {
    const WrapCase& c = GetParam();
    TextLayout::Options o;
    o.maxLineWidth = c.maxWidth;
    const auto r = TextLayout::layout(c.text, fixedMetrics(), o);
    EXPECT_EQ(lines(c.text, r), c.expected);
    // A limit of 0 means unlimited, so there is no width to compare against.
    if (c.maxWidth > 0.f) {
        for (float w : r.lineWidths)
            EXPECT_TRUE(w <= c.maxWidth || w <= 20.f) << w;  // only a lone glyph overflows
    }
    // Empty lines take full height too: the "newlines" case has four lines and is 96 high.
    EXPECT_FLOAT_EQ(r.size.height, 24.f * static_cast<float>(c.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutWrap,
    ::testing::Values(
        WrapCase{"no_limit", U"hello brave new world", 0.f, {U"hello brave new world"}},
        WrapCase{"fits_exactly", U"hello brave", 110.f, {U"hello brave"}},
        WrapCase{"between_words", U"hello brave new world", 100.f, {U"hello", U"brave new", U"world"}},
        WrapCase{"many_spaces", U"ab    cd", 30.f, {U"ab", U"cd"}},
        WrapCase{"long_word_cut", U"abcdefghij", 40.f, {U"abcd", U"efgh", U"ij"}},
        WrapCase{"cjk_each_char", U"\u6B66\u6797\u5927\u4FA0", 45.f, {U"\u6B66\u6797", U"\u5927\u4FA0"}},
        WrapCase{"one_char_per_line", U"\u6B66\u6797\u5927", 20.f, {U"\u6B66", U"\u6797", U"\u5927"}},
        WrapCase{"narrower_than_a_char", U"\u6B66\u6797", 5.f, {U"\u6B66", U"\u6797"}},
        WrapCase{
            "closing_punct_stays", U"\u6B66\u6797\u5927\u3002", 65.f, {U"\u6B66\u6797", U"\u5927\u3002"}},
        WrapCase{
            "opening_punct_moves", U"\u6B66\u300C\u6797\u300D", 65.f, {U"\u6B66", U"\u300C\u6797\u300D"}},
        WrapCase{"mixed", U"HP\u6B66\u6797 ok", 50.f, {U"HP\u6B66", U"\u6797 ok"}},
        WrapCase{"space_before_word", U"HP\u6B66\u6797 ok", 60.f, {U"HP\u6B66\u6797", U"ok"}},
        WrapCase{"newlines", U"ab\n\ncd\n", 0.f, {U"ab", U"", U"cd", U""}},
        WrapCase{"newline_and_wrap", U"abc def\ngh", 40.f, {U"abc", U"def", U"gh"}}),
    [](const ::testing::TestParamInfo<WrapCase>& p) { return std::string(p.param.name); });

TEST(TextLayout, AlignsLinesWithinTheWidestLine) {
    const std::u32string text = U"abcdef\nab\nabcd";
    struct Case {
        TextHAlignment alignment;
        float x1, x2;  // expected pen x of the first glyph of lines 2 and 3
    };
    // Line widths are 60, 20 and 40. Centring shifts the shorter lines by (60 - 20) / 2 = 20 and
    // (60 - 40) / 2 = 10, right alignment by the full 40 and 20.
    for (const Case& c : {Case{TextHAlignment::LEFT, 0.f, 0.f}, Case{TextHAlignment::CENTER, 20.f, 10.f},
                          Case{TextHAlignment::RIGHT, 40.f, 20.f}}) {
        TextLayout::Options o;
        o.alignment = c.alignment;
        const auto r = TextLayout::layout(text, fixedMetrics(), o);
        // 6 + 2 + 4 glyphs: a newline produces none, so glyphs 6 and 8 are the first of lines two
        // and three.
        ASSERT_EQ(r.glyphs.size(), 12u);
        EXPECT_EQ(r.size, engine::Size(60.f, 72.f));
        EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, 0.f);
        EXPECT_FLOAT_EQ(r.glyphs[6].pen.x, c.x1);
        EXPECT_FLOAT_EQ(r.glyphs[8].pen.x, c.x2);
        EXPECT_FLOAT_EQ(r.glyphs[9].pen.x, c.x2 + 10.f);
    }
}

TEST(TextLayout, PlacesBaselinesFromTheTopDown) {
    const auto r = TextLayout::layout(U"a\nb\nc", fixedMetrics(), {});
    ASSERT_EQ(r.glyphs.size(), 3u);
    // The y axis points up from the bottom of the block, 3 x 24 = 72 high. The first baseline lies
    // one ascender below the top at 56, and the next ones at 32 and 8.
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.y, 72.f - 16.f);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.y, 72.f - 16.f - 24.f);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.y, 72.f - 16.f - 48.f);
}

TEST(TextLayout, TrailingSpacesDoNotWidenOrShiftALine) {
    TextLayout::Options o;
    o.alignment = TextHAlignment::RIGHT;
    const auto r = TextLayout::layout(U"ab  \nabcd", fixedMetrics(), o);
    // Only "ab" counts towards the width, 20 and not 40. The widest line is 40, so right alignment
    // starts the first glyph at 40 - 20 = 20.
    EXPECT_FLOAT_EQ(r.lineWidths[0], 20.f);
    EXPECT_FLOAT_EQ(r.glyphs[0].pen.x, 20.f);
}

TEST(TextLayout, AppliesKerningBetweenNeighbours) {
    auto m = fixedMetrics();
    // Only the pair A then V is tightened, not V then A. The second pen is 10 - 3 = 7, the third 7
    // + 10 = 17, and the line ends at 27 instead of 30.
    m.kerning = [](char32_t a, char32_t b) { return a == U'A' && b == U'V' ? -3.f : 0.f; };
    const auto r = TextLayout::layout(U"AVA", m, {});
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.x, 7.f);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x, 17.f);
    EXPECT_FLOAT_EQ(r.size.width, 27.f);
}

TEST(TextLayout, EmptyTextOrNoMetricsGivesNothing) {
    const auto empty = TextLayout::layout(U"", fixedMetrics(), {});
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_EQ(empty.size, engine::Size::ZERO);
    // Default metrics carry no advance function, so there is nothing to measure with, and the
    // layout returns no glyphs.
    const auto none = TextLayout::layout(U"abc", TextLayout::Metrics{}, {});
    EXPECT_TRUE(none.glyphs.empty());
}

}  // namespace
