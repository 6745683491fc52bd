/*
 * Checks UTF-8 decoding, validation and encoding against fixed byte strings and against all
 * strings of two bytes. Each table row runs through both decode() and isValid(), so a row states
 * the replaced text and the verdict together. The encoder is then tested by a round trip and by
 * values that are not Unicode scalars.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

using engine::utf8::REPLACEMENT;

namespace {

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores, and it has to be unique in the table.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
    bool valid;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePointsAndReplacesEachBadSequenceOnce) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(engine::utf8::decode(c.bytes), c.expected);
    EXPECT_EQ(engine::utf8::isValid(c.bytes), c.valid);
}

const char32_t R = REPLACEMENT;

// A cut-off but so far correct sequence gives one replacement (E6 AD), whereas bytes that can't
// start or continue a legal one count singly: E0 80 AF gives three. Literals such as "\xE6\xAD"
// "A" are split because a hex escape would otherwise swallow the letter after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"empty", "", U"", true}, DecodeCase{"ascii", "Ab 9", U"Ab 9", true},
                      DecodeCase{"two_byte", "\xC3\xA9", U"\u00E9", true},
                      DecodeCase{"chinese", "\xE6\xAD\xA6\xE6\x9E\x97", U"\u6B66\u6797", true},
                      DecodeCase{"four_byte", "\xF0\x9F\x98\x80", U"\U0001F600", true},
                      DecodeCase{"stray_continuation", "a\x80z", {U'a', R, U'z'}, false},
                      DecodeCase{"truncated_at_end", "a\xE6\xAD", {U'a', R}, false},
                      DecodeCase{"truncated_then_ascii",
                                 "\xE6\xAD"
                                 "A",
                                 {R, U'A'},
                                 false},
                      DecodeCase{"overlong_slash", "\xC0\xAF", {R, R}, false},
                      DecodeCase{"overlong_three", "\xE0\x80\xAF", {R, R, R}, false},
                      DecodeCase{"surrogate", "\xED\xA0\x80", {R, R, R}, false},
                      DecodeCase{"above_max", "\xF4\x90\x80\x80", {R, R, R, R}, false},
                      DecodeCase{"bad_lead_ff",
                                 "\xFF"
                                 "b",
                                 {R, U'b'},
                                 false},
                      DecodeCase{"lead_then_lead", "\xE6\xE6\xAD\xA6", {R, U'\u6B66'}, false}),
    [](const ::testing::TestParamInfo<DecodeCase>& p) { return std::string(p.param.name); });

TEST(Utf8, EncodeRoundTripsAndReplacesNonScalars) {
    const std::u32string text = U"A\u00E9\u6B66\U0001F600";
    EXPECT_EQ(engine::utf8::decode(engine::utf8::encode(text)), text);
    // A surrogate and a value past U+10FFFF each come out as EF BF BD, the encoded replacement
    // character.
    EXPECT_EQ(engine::utf8::encode(std::u32string{char32_t(0xD800), char32_t(0x110000)}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, EveryByteStringDecodesWithoutCrashing) {
    // All two-byte strings: decoding must stay in bounds and never yield an empty result.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string s{static_cast<char>(a), static_cast<char>(b)};
            const std::u32string out = engine::utf8::decode(s);
            // C3 A9 joins into one code point and "AB" stays two; bad bytes are replaced, not
            // dropped, so zero can't occur.
            ASSERT_GE(out.size(), 1u);
            ASSERT_LE(out.size(), 2u);
        }
    }
}

}  // namespace
