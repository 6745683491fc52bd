#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

// Breaks text into lines and places each character's pen position. Latin text wraps between words
// (a word longer than the line is cut between characters); CJK text wraps between any two
// characters, except that closing punctuation never starts a line and opening punctuation never
// ends one. "\n" always starts a new line.
class TextLayout {
public:
    struct Metrics {
        std::function<float(char32_t)> advance;            // required
        std::function<float(char32_t, char32_t)> kerning;  // optional
        float ascender = 0.f;                              // baseline to the line's top
        float lineHeight = 0.f;                            // baseline to baseline
    };

    struct Options {
        float maxLineWidth = 0.f;  // 0: no wrapping
        TextHAlignment alignment = TextHAlignment::LEFT;
    };

    struct Glyph {
        char32_t codePoint;
        size_t index;  // into the laid-out text
        Vec2 pen;      // baseline origin; the box's bottom-left is (0, 0), y up
        int line;
    };

    struct Result {
        std::vector<Glyph> glyphs;  // every character but line breaks
        std::vector<float> lineWidths;
        Size size;  // widest line x (lines x line height)
    };

    static Result layout(std::u32string_view text, const Metrics& metrics, const Options& options);

    static bool isCjk(char32_t c);
    static bool isSpace(char32_t c);
    // Whether a line may end between a and b.
    static bool canBreakBetween(char32_t a, char32_t b);
};

}  // namespace engine
