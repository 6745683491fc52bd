#include <gtest/gtest.h>

#include "ModifiedUtf8.h"

using zolhost::ModifiedUtf8;

TEST(ModifiedUtf8, SurrogatePairsAndNulBecomeStandardUtf8) {
    struct Case {
        std::string modified;
        std::string standard;
    };
    const Case cases[] = {
        {"1", "1"},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                            // two-byte forms are the same
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},                          // so are basic-plane three-byte forms
        {"a\xC0\x80" "b", std::string("a\0b", 3)},                 // U+0000
        {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},          // U+1F600 as a surrogate pair
        {"x\xED\xAF\xBF\xED\xBF\xBFy", "x\xF4\x8F\xBF\xBFy"},      // U+10FFFF
        {"\xED\xA0\xBD" "z", "\xED\xA0\xBD" "z"},                  // a lone surrogate is kept as it is
    };
    for (const auto& c : cases) EXPECT_EQ(ModifiedUtf8::toUtf8(c.modified), c.standard);
}
