/*
 * Stateless helpers for parsing numbers, splitting and replacing text, throw curves, random draws
 * and names for numeric codes. The number parsers first find where the numeric prefix ends and
 * ignore whatever follows, so malformed text yields a default and not an error. Both strsplit()
 * overloads share one template, and calcParabolicCurveY() takes its flight time from
 * calcParabolicTime().
 */
#include "app/Utils.h"

#include <cctype>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace zol {

namespace {

// The cast to unsigned char is needed because std::isspace is undefined for negative values, which
// plain char can give for bytes above 127.
size_t skipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// On false, out is left untouched, so a caller can preset its own default. A sign with no digit
// after it counts as no number.
bool parseIntPrefix(std::string_view text, int& out) {
    size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || !isDigit(text[i])) return false;
    int64_t value = 0;
    // The magnitude is built as a positive 64-bit number, so the negative limit is 2147483648, one
    // more than INT_MAX. Negating INT_MIN as an int would overflow, hence the cast first.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after every digit keeps value * 10 + 9 far inside 64 bits however long the
        // digit run is. "-2147483649" is cut to 2147483648 here and comes out as INT_MIN.
        if (value > limit) value = limit;  // saturate; keep consuming digits
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

int to_int(std::string_view text) {
    int value = 0;
    return parseIntPrefix(text, value) ? value : 0;
}

float to_float(std::string_view text) {
    size_t i = skipBlanks(text);
    const size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" give 0.
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.f;
    // The exponent joins the prefix only if a digit follows it: "2e3" gives 2000, but "2e" and
    // "2e+" stop before the 'e' and give 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    // The prefix holds only sign, digits, point and exponent. from_chars reads it without a copy
    // but takes no '+' and refuses values out of range, which strtod saturates as stream input does.
    const std::string_view prefix = text.substr(start, i - start);
    // Reading prefix[0] is valid because at least one digit was found above.
    const std::string_view number = prefix[0] == '+' ? prefix.substr(1) : prefix;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        value = std::strtod(std::string(prefix).c_str(), nullptr);
    // Clamping comes before the cast, since converting a double outside float's range is
    // undefined. "1e39" fits a double but ends as FLT_MAX; "1e400" becomes infinity in strtod and
    // ends there too.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

std::string to_string(int value) { return std::to_string(value); }

std::string makeTimeStr(int seconds) {
    if (seconds < 0) seconds = 0;
    int minutes = seconds / 60;
    int rest = seconds % 60;
    std::string text;
    // Below 600 seconds the minutes have one digit and need the padding. 75 gives "01:15"; 6000
    // gives "100:00", as minutes are not capped or split into hours.
    if (seconds < 600) text += '0';
    text += std::to_string(minutes);
    text += ':';
    if (rest < 10) text += '0';
    text += std::to_string(rest);
    return text;
}

namespace {

// Text "a,,b," gives "a", "" and "b": after the last separator begin equals the size and the loop
// ends. Empty text leaves out empty. Earlier contents of out are discarded, so text must not view
// a string stored in it.
template <typename Piece>
void splitInto(std::string_view text, char separator, std::vector<Piece>& out) {
    out.clear();
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            out.emplace_back(text.substr(begin));
            return;
        }
        out.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace

void strsplit(std::string_view text, char separator, std::vector<std::string>& out) {
    splitInto(text, separator, out);
}

void strsplit(std::string_view text, char separator, std::vector<std::string_view>& out) {
    splitInto(text, separator, out);
}

std::string strreplace(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern is found at every position, so the loops below would never finish.
    if (from.empty()) return text;
    if (to.find(from) != std::string_view::npos) {
        // Rescanning from the start would never end; one left-to-right pass instead.
        size_t pos = 0;
        while ((pos = text.find(from, pos)) != std::string::npos) {
            text.replace(pos, from.size(), to);
            // Stepping past the inserted text keeps it from being matched again: replacing "a"
            // with "aa" turns "aba" into "aabaa".
            pos += to.size();
        }
        return text;
    }
    // Searching again from the start also catches matches that a replacement has just formed:
    // removing "ab" from "aabb" first leaves "ab", then nothing.
    size_t pos;
    while ((pos = text.find(from)) != std::string::npos) text.replace(pos, from.size(), to);
    return text;
}

int getLocalTime() { return static_cast<int>(std::time(nullptr)); }

const char* getItemIconName(int itemId) {
    switch (itemId) {
        case 2000: return "money";
        case 2100: return "soul1";
        case 2101: return "soul2";
        case 2110: return "iron1";
        case 2111: return "iron2";
        case 2200: return "hpPotion";
        case 2210: return "spPotion";
        default: return nullptr;
    }
}

// Time up to the given height and back down, twice the square root of 2 * height / |acceleration|.
// Acceleration must be negative and height not negative for a real root: height 50 with
// acceleration -100 gives 2.
float calcParabolicTime(float height, float acceleration) {
    return static_cast<float>(2.0 * std::sqrt(-2.0 * static_cast<double>(height) / acceleration));
}

float calcParabolicCurveY(float totalX, float currentX, float height, float acceleration) {
    // Zero acceleration would give an endless flight (NaN heights); treat it as no throw.
    if (acceleration >= 0.f || totalX < 0.001f) return 0.f;
    float total = calcParabolicTime(height, acceleration);
    // Horizontal progress is turned into time, assuming constant speed along x. With height 50,
    // acceleration -100 and total 2, the halfway point gives t = 1 and y = -50 + 100 = 50, the
    // peak; both ends give 0.
    float t = total * currentX / totalX;
    return 0.5f * acceleration * t * t - 0.5f * acceleration * total * t;
}

int randInRange(int lo, int hi) {
    if (lo >= hi) return lo;
    // The span is taken in 64 bits because hi - lo + 1 can overflow an int. For [3, 5] it is 3, so
    // a draw of 7 gives 3 + 7 % 3 = 4. An empty or single-value range returns earlier without
    // using up a draw.
    int64_t span = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + lrand48() % span);
}

// Unlisted numbers, 6 and 8 among them, give "unknown", so unlike getItemIconName() the result is
// never null.
const char* getStanceName(int stance) {
    switch (stance) {
        case 1: return "stand";
        case 2: return "walk";
        case 3: return "shift";
        case 4: return "grab";
        case 5: return "grabbed";
        case 7: return "jump";
        case 9: return "fall";
        case 10: return "lie";
        case 11: return "rise";
        default: return "unknown";
    }
}

const char* getLiveSateName(int liveState) {
    switch (liveState) {
        case 0: return "alive";
        case 1: return "corpse";
        case 2: return "dead";
        default: return "unknown";
    }
}

const char* getBattleStateName(int battleState) {
    switch (battleState) {
        case 0: return "none";
        case 1: return "attack";
        case 2: return "hurt";
        default: return "unknown";
    }
}

}  // namespace zol
