#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tmx {

// Turns the text of a tile layer's <data> into gids, for each encoding the editor writes.
class TMXTileDecoder {
public:
    // Exactly `count` gids, or nullopt (with the reason in `error`) on any malformed input.
    static std::optional<std::vector<uint32_t>> decodeCsv(std::string_view text, size_t count, std::string& error);
    // compression: "" (none), "zlib", "gzip" or "zstd". Compressed data that cannot expand to the
    // layer's size is refused before the layer is allocated.
    static std::optional<std::vector<uint32_t>> decodeBase64(std::string_view text, std::string_view compression,
                                                             size_t count, std::string& error);

    // Standard alphabet; whitespace is skipped; nullopt on a bad character or length.
    static std::optional<std::string> base64(std::string_view text);
    // zlib or gzip stream, which must inflate to exactly `expected` bytes.
    static std::optional<std::string> inflate(std::string_view data, size_t expected);
};

}  // namespace tmx
