/*
 * Pins the edge cases of small helpers that read numbers from text, format and split strings, map
 * ids and states to names, and compute a parabola or a random pick. Where one rule has many
 * inputs, a local table of cases is looped over with EXPECT checks that stream the input, so one
 * bad row neither hides the rest nor goes unnamed. The tests share no fixture.
 */
#include "app/Utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace zol {
namespace {

// Leading whitespace is skipped and a sign counts only when a digit follows it directly, so "- 3"
// gives 0. Reading stops at the first other character: "0x1A" is the 0 before the x. Values beyond
// int saturate at INT_MAX or INT_MIN.
TEST(UtilsTest, ToIntReadsTheNumericPrefix) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"12abc", 12}, {"  -7", -7},        {"abc", 0},  {"", 0},    {"+5", 5},          {"-", 0},
        {"0x1A", 0},   {"\t\n42 7", 42},     {"- 3", 0},  {"007", 7}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(to_int(c.text), c.expected) << '"' << c.text << '"';
}

// An exponent without digits is left out, so "1e" is 1, while "3.e-1z" needs no digits after the
// point and reads as 3 * 0.1 = 0.3.
TEST(UtilsTest, ToFloatReadsFractionAndExponent) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"2.5x", 2.5f}, {" .5", 0.5f}, {"-1.25", -1.25f}, {"1e3", 1000.f}, {"1e", 1.f}, {"3.e-1z", 0.3f},
        {".", 0.f},     {"abc", 0.f},  {"", 0.f},         {"7", 7.f},      {"1e99", 3.40282347e38f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(to_float(c.text), c.expected) << '"' << c.text << '"';
}

TEST(UtilsTest, ParseIntPrefixTellsWhetherANumberStarts) {
    // Starts at a value the text does not hold, so the 3 below must come from the call.
    int v = -1;
    EXPECT_TRUE(parseIntPrefix(" 3,", v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(parseIntPrefix("x3", v));
    EXPECT_FALSE(parseIntPrefix("", v));
}

// Minutes never roll over into hours: 6000 s / 60 gives "100:00". A negative time shows as zero.
TEST(UtilsTest, MakeTimeStrPadsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* expected;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {599, "09:59"}, {600, "10:00"},
                 {6000, "100:00"}, {-5, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(makeTimeStr(c.seconds), c.expected) << c.seconds;
}

TEST(UtilsTest, StrsplitKeepsInnerEmptyPiecesAndDropsTheTrailingOne) {
    struct Case {
        const char* text;
        char sep;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,,b", ',', {"a", "", "b"}}, {"a,", ',', {"a"}},       {",a", ',', {"", "a"}},
        {"", ',', {}},                 {"1|2|", '|', {"1", "2"}}, {",", ',', {""}},
        {"abc", ',', {"abc"}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the output vector is replaced, not appended to.
        std::vector<std::string> out = {"stale"};
        strsplit(c.text, c.sep, out);
        EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
    }
}

TEST(UtilsTest, StrreplaceReplacesEveryOccurrenceInPlace) {
    std::string text = "|0| of |0|";
    EXPECT_EQ(strreplace(text, "|0|", "3"), "3 of 3");
    EXPECT_EQ(text, "3 of 3");

    // Rescanning from the start also catches occurrences that a replacement creates.
    std::string joined = "aab";
    // "aab" becomes "ab" after the first replacement and "b" after the second; a single forward
    // pass would stop at "ab".
    EXPECT_EQ(strreplace(joined, "ab", "b"), "b");

    // A replacement holding the searched text must still end.
    std::string grow = "x|0|y";
    EXPECT_EQ(strreplace(grow, "|0|", "[|0|]"), "x[|0|]y");

    std::string same = "abc";
    // An empty search text would match at every position, so it has to leave the string alone.
    EXPECT_EQ(strreplace(same, "", "z"), "abc");
}

TEST(UtilsTest, ItemIconNamesForPickupsOnly) {
    EXPECT_STREQ(getItemIconName(2000), "money");
    EXPECT_STREQ(getItemIconName(2101), "soul2");
    EXPECT_STREQ(getItemIconName(2111), "iron2");
    EXPECT_STREQ(getItemIconName(2210), "spPotion");
    // An id without an icon gives a null pointer, not an empty string, even right beside a known
    // id such as 2000.
    EXPECT_EQ(getItemIconName(2001), nullptr);
    EXPECT_EQ(getItemIconName(0), nullptr);
}

TEST(UtilsTest, ParabolaRisesToTheHeightAndLandsAtBothEnds) {
    const float a = -800.f, h = 100.f;
    // The fall from the top takes sqrt(2h / |a|) = sqrt(200 / 800) = 0.5 s and the rise as long, 1
    // s in all.
    EXPECT_NEAR(calcParabolicTime(h, a), 2.0 * std::sqrt(0.25), 1e-6);
    EXPECT_NEAR(calcParabolicCurveY(200.f, 0.f, h, a), 0.f, 1e-4);
    EXPECT_NEAR(calcParabolicCurveY(200.f, 100.f, h, a), h, 1e-3);
    EXPECT_NEAR(calcParabolicCurveY(200.f, 200.f, h, a), 0.f, 1e-3);
    EXPECT_GT(calcParabolicCurveY(200.f, 50.f, h, a), 0.f);
    // Without a downward acceleration there is no arc, so even the middle of the span stays at 0.
    EXPECT_EQ(calcParabolicCurveY(200.f, 100.f, h, 10.f), 0.f);
    EXPECT_EQ(calcParabolicCurveY(200.f, 100.f, h, 0.f), 0.f);
    EXPECT_EQ(calcParabolicCurveY(0.0005f, 0.f, h, a), 0.f);
}

TEST(UtilsTest, RandInRangeStaysInsideAndReachesBothEnds) {
    EXPECT_EQ(randInRange(5, 5), 5);
    // A reversed range gives back its first argument.
    EXPECT_EQ(randInRange(7, 3), 7);
    srand48(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = randInRange(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
    }
    // With the bounds asserted in the loop, five distinct values means that each of -2 to 2 came
    // up, both ends included.
    EXPECT_EQ(seen.size(), 5u);
    // The span of the widest ranges does not fit an int (checked by the sanitizer build).
    int top = randInRange(INT_MAX - 1, INT_MAX);
    EXPECT_TRUE(top == INT_MAX - 1 || top == INT_MAX);
    int bottom = randInRange(INT_MIN, INT_MIN + 1);
    EXPECT_TRUE(bottom == INT_MIN || bottom == INT_MIN + 1);
    // Any int is a valid result here, so nothing is compared; the call only exercises a span of
    // 4294967295.
    randInRange(INT_MIN, INT_MAX);
}

TEST(UtilsTest, StateNames) {
    // The index is the stance number; the "unknown" entries at 0, 6, 8 and 12 are numbers without
    // a name.
    const char* stances[] = {"unknown", "stand", "walk", "shift", "grab", "grabbed", "unknown",
                             "jump",    "unknown", "fall", "lie",   "rise",    "unknown"};
    for (int i = 0; i < 13; ++i) EXPECT_STREQ(getStanceName(i), stances[i]) << i;
    EXPECT_STREQ(getStanceName(-1), "unknown");
    EXPECT_STREQ(getLiveSateName(0), "alive");
    EXPECT_STREQ(getLiveSateName(1), "corpse");
    EXPECT_STREQ(getLiveSateName(2), "dead");
    EXPECT_STREQ(getLiveSateName(3), "unknown");
    EXPECT_STREQ(getBattleStateName(0), "none");
    EXPECT_STREQ(getBattleStateName(1), "attack");
    EXPECT_STREQ(getBattleStateName(2), "hurt");
    EXPECT_STREQ(getBattleStateName(-1), "unknown");
}

TEST(UtilsTest, LocalTimeIsTheUnixClock) {
    int before = static_cast<int>(std::time(nullptr));
    int now = getLocalTime();
    EXPECT_GE(now, before);
    // Two seconds of slack allow for the clock ticking between the calls, yet a time zone offset
    // would still fail.
    EXPECT_LE(now, before + 2);
    EXPECT_EQ(to_string(-42), "-42");
    EXPECT_EQ(to_string(0), "0");
}

}  // namespace
}  // namespace zol
