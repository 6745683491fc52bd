/*
 * Breaks a text into lines and places a glyph for each character, using advances and optional
 * kerning supplied by the caller. A first pass finds the line ranges, from line breaks and from
 * the width limit; a second measures them; a third aligns each line within the widest one and
 * emits positions. Passes one and two share the same advance helper, so wrapping and measuring
 * agree. Without an advance function or any text the result stays empty.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// Characters that may not begin a line, largely closing marks and punctuation; NO_LINE_END holds
// the opening marks that may not finish one.
constexpr std::u32string_view NO_LINE_START =
    U",.!?;:)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A"
    U"\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u3009\u300B\u201D\u2019"
    U"\u2026\u30FC\uFF5E";
constexpr std::u32string_view NO_LINE_END =
    U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3008\u300A\u201C\u2018";

bool contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

struct Line {
    size_t begin, end;  // [begin, end) of the text, line break excluded
};

}  // namespace

bool TextLayout::isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool TextLayout::isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0;
}

bool TextLayout::canBreakBetween(char32_t a, char32_t b) {
    // Checked before the space rules, so "a !" has no break before the '!' even though a space
    // precedes it.
    if (contains(NO_LINE_START, b) || contains(NO_LINE_END, a)) return false;
    if (isSpace(b)) return false;  // spaces stay at the end of the line they follow
    if (isSpace(a)) return true;
    return isCjk(a) || isCjk(b);
}

TextLayout::Result TextLayout::layout(std::u32string_view text, const Metrics& metrics,
                                      const Options& options) {
    Result result;
    if (!metrics.advance) return result;
    auto advanceOf = [&](size_t i, size_t lineBegin) {
        float a = metrics.advance(text[i]);
        // The first character of a line has no left neighbour, so kerning is not carried across a
        // break.
        if (metrics.kerning && i > lineBegin) a += metrics.kerning(text[i - 1], text[i]);
        return a;
    };
    const float maxWidth = std::max(options.maxLineWidth, 0.f);

    std::vector<Line> lines;
    const size_t n = text.size();
    if (n == 0) return result;
    size_t pos = 0;
    for (;;) {
        size_t end = n, next = n;
        bool wrapped = false, lineBreak = false;
        float x = 0.f;
        size_t lastBreak = pos;  // a break opportunity inside the line when > pos
        for (size_t i = pos; i < n; ++i) {
            const char32_t c = text[i];
            if (c == U'\n') {
                end = i;
                next = i + 1;
                lineBreak = true;
                break;
            }
            if (i > pos && canBreakBetween(text[i - 1], c)) lastBreak = i;
            const float a = advanceOf(i, pos);
            // Spaces may hang past the limit without causing a wrap. Requiring i > pos leaves at
            // least one character on each line, so the loop advances even when a glyph is wider
            // than maxWidth. A limit of 0 turns wrapping off.
            if (maxWidth > 0.f && !isSpace(c) && i > pos && x + a > maxWidth) {
                // With width 5 and advances of 1, "ab cdef" overflows at 'e' and goes back to the
                // break before 'c', giving "ab " and "cdef". With no such break the line is cut
                // right before c, whatever canBreakBetween says.
                end = next = lastBreak > pos ? lastBreak : i;
                wrapped = true;
                break;
            }
            x += a;
        }
        lines.push_back({pos, end});
        // A text ending in a line break comes round once more with pos == n and so gets an empty
        // last line.
        if (!wrapped && !lineBreak) break;
        pos = next;
        if (wrapped) {
            while (pos < n && isSpace(text[pos])) ++pos;
            if (pos == n) break;
        }
    }

    const float lineHeight = metrics.lineHeight;
    result.lineWidths.reserve(lines.size());
    for (const Line& line : lines) {
        float x = 0.f, width = 0.f;
        for (size_t i = line.begin; i < line.end; ++i) {
            x += advanceOf(i, line.begin);
            // Trailing spaces advance x but not width, so they do not shift centred or
            // right-aligned lines.
            if (!isSpace(text[i])) width = x;
        }
        result.lineWidths.push_back(width);
    }
    const float boxWidth = result.lineWidths.empty()
                               ? 0.f
                               : *std::max_element(result.lineWidths.begin(), result.lineWidths.end());
    result.size = Size(boxWidth, lineHeight * static_cast<float>(lines.size()));

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = 0.f;
        switch (options.alignment) {
            case TextHAlignment::LEFT:
                break;
            case TextHAlignment::CENTER:
                x = (boxWidth - result.lineWidths[l]) * 0.5f;
                break;
            case TextHAlignment::RIGHT:
                x = boxWidth - result.lineWidths[l];
                break;
        }
        // y grows upwards from the bottom of the box: with line height 20, ascender 15 and two
        // lines, the baselines are 25 and 5.
        const float baseline = result.size.height - metrics.ascender - lineHeight * static_cast<float>(l);
        for (size_t i = line.begin; i < line.end; ++i) {
            if (metrics.kerning && i > line.begin) x += metrics.kerning(text[i - 1], text[i]);
            result.glyphs.push_back({text[i], i, Vec2(x, baseline), static_cast<int>(l)});
            x += metrics.advance(text[i]);
        }
    }
    return result;
}

}  // namespace engine
