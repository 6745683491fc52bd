/*
 * Converts between UTF-8 bytes and code points, and checks UTF-8 for validity. Decoding and
 * checking share one single-character decoder that reports the bytes it consumed and whether they
 * were well formed; decoding turns errors into replacement characters, while checking stops at the
 * first. Encoding goes the other way and replaces values that UTF-8 cannot carry.
 */
#include "engine/Utf8.h"

#include <cstdint>

namespace engine::utf8 {
namespace {

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes consumed
    bool valid;
};

bool isContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at text[i]; an invalid start or sequence consumes the bytes that could
// belong to it (the maximal subpart), so one bad sequence gives one replacement character.
Decoded decodeOne(std::string_view text, size_t i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) return {lead, 1, true};

    size_t need;
    char32_t cp;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;  // overlong
        if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;  // overlong
        if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        // Stray continuation bytes and leads that can never be valid are consumed one at a time.
        return {REPLACEMENT, 1, false};
    }

    for (size_t k = 1; k <= need; ++k) {
        // Here and below, k counts the lead plus the good bytes after it. In E2 82 41 the third
        // byte fails with k == 2, so 41 is decoded next as 'A'.
        if (i + k >= text.size()) return {REPLACEMENT, k, false};
        const auto b = static_cast<uint8_t>(text[i + k]);
        const bool ok = k == 1 ? (b >= lo && b <= hi) : isContinuation(b);
        if (!ok) return {REPLACEMENT, k, false};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    // A character takes at least one byte, so this capacity is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeOne(text, i);
        out.push_back(d.codePoint);
        i += d.length;
    }
    return out;
}

bool isValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Decoded d = decodeOne(text, i);
        // Tests the flag rather than the code point, because a text may properly encode
        // REPLACEMENT itself.
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        // Done before the length is chosen, so the three-byte branch gets no surrogate from the
        // input and the four-byte branch nothing above U+10FFFF.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the top bits 3 go into the lead and the low six bits 0x29 into
            // the continuation byte.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine::utf8
