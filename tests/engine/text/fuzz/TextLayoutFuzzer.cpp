// libFuzzer target for UTF-8 decoding and line layout: the first two bytes pick the line width and
// the alignment, the rest is the text. Advances come from the code point, zero and very wide ones
// included, so wrapping meets characters wider than the line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/TextLayout.h"
#include "engine/Utf8.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "text layout invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    engine::TextLayout::Options options;
    options.maxLineWidth = float(data[0] % 64) * 4.f;
    options.alignment = static_cast<engine::TextHAlignment>(data[1] % 3);
    const std::u32string text =
        engine::utf8::decode(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

    engine::TextLayout::Metrics metrics;
    metrics.advance = [](char32_t c) { return float(c % 7 == 0 ? 0 : c % 53); };
    metrics.kerning = [](char32_t a, char32_t b) { return (a + b) % 5 == 0 ? -1.f : 0.f; };
    metrics.ascender = 12.f;
    metrics.lineHeight = 16.f;
    const auto result = engine::TextLayout::layout(text, metrics, options);

    size_t breaks = 0;
    for (char32_t c : text) breaks += c == U'\n';
    check(result.glyphs.size() <= text.size() - breaks, "more glyphs than characters");
    for (const auto& g : result.glyphs) {
        check(g.index < text.size() && text[g.index] == g.codePoint, "glyph index");
        check(g.line >= 0 && size_t(g.line) < result.lineWidths.size(), "glyph line");
        check(std::isfinite(g.pen.x) && std::isfinite(g.pen.y), "pen position");
    }
    return 0;
}
