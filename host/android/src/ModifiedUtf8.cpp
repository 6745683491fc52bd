/*
 * Rewrites the JVM's string bytes in one pass: the two-byte zero and complete surrogate pairs are
 * converted, and other bytes are copied unchanged. A surrogate without its partner is copied too.
 */
#include "ModifiedUtf8.h"

#include <cstdint>

namespace zolhost {

namespace {

// A three-byte sequence ED xx xx that encodes a surrogate; its 16-bit value, or 0.
uint32_t surrogateAt(std::string_view s, size_t i, uint8_t lowBound, uint8_t highBound) {
    if (i + 2 >= s.size() || uint8_t(s[i]) != 0xED) return 0;
    const auto b1 = uint8_t(s[i + 1]), b2 = uint8_t(s[i + 2]);
    if (b1 < lowBound || b1 > highBound || (b2 & 0xC0) != 0x80) return 0;
    return 0xD000u | uint32_t(b1 & 0x3F) << 6 | uint32_t(b2 & 0x3F);
}

}  // namespace

std::string ModifiedUtf8::toUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b0 = uint8_t(s[i]);
        if (b0 == 0xC0 && i + 1 < s.size() && uint8_t(s[i + 1]) == 0x80) {
            out += '\0';
            i += 2;
            continue;
        }
        const uint32_t high = surrogateAt(s, i, 0xA0, 0xAF);
        const uint32_t low = high ? surrogateAt(s, i + 3, 0xB0, 0xBF) : 0;
        if (high && low) {
            // Example: ED A0 BD ED B8 80 gives high 0xD83D and low 0xDE00, so cp is 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80. Six bytes become four, so
            // the reserved size suffices.
            const uint32_t cp = 0x10000u + ((high - 0xD800u) << 10) + (low - 0xDC00u);
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
            i += 6;
            continue;
        }
        out += char(b0);
        ++i;
    }
    return out;
}

}  // namespace zolhost
