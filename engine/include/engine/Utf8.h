#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 <-> code points. Text comes from data files, so nothing here trusts its input.
namespace utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Every malformed sequence (stray continuation byte, truncated sequence, overlong form, surrogate,
// value above U+10FFFF) becomes one U+FFFD and decoding carries on at the next byte that can start a
// character; valid text around it is kept.
std::u32string decode(std::string_view text);

// True when the text has no malformed sequence.
bool isValid(std::string_view text);

// Code points that are not valid Unicode scalar values are written as U+FFFD.
std::string encode(std::u32string_view codePoints);

}  // namespace utf8
}  // namespace engine
