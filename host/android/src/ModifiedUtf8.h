#pragma once

#include <string>
#include <string_view>

namespace zolhost {

// The JVM hands strings out in its modified UTF-8: U+0000 as C0 80 and characters beyond the basic
// plane as two three-byte surrogates. The game expects standard UTF-8.
class ModifiedUtf8 {
public:
    static std::string toUtf8(std::string_view modified);
};

}  // namespace zolhost
