#include "tmx/TMXTileDecoder.h"

#include <zlib.h>

#include <charconv>

namespace tmx {

namespace {

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::vector<uint32_t> littleEndianWords(const std::string& bytes) {
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
        gids[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return gids;
}

}  // namespace

std::optional<std::string> TMXTileDecoder::base64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            ++count;
        } else {
            int digit = base64Digit(c);
            if (digit < 0 || padding > 0) return std::nullopt;
            bits = bits << 6 | uint32_t(digit);
            ++count;
        }
        if (count == 4) {
            if (padding > 2) return std::nullopt;
            bits <<= 6 * padding;
            out += char(bits >> 16 & 0xFF);
            if (padding < 2) out += char(bits >> 8 & 0xFF);
            if (padding < 1) out += char(bits & 0xFF);
            bits = 0;
            count = 0;
            if (padding) padding = 3;  // nothing may follow a padded group
        }
    }
    if (count != 0) return std::nullopt;
    return out;
}

std::optional<std::string> TMXTileDecoder::inflate(std::string_view data, size_t expected) {
    z_stream stream{};
    // 15 window bits plus 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
    std::string out(expected, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int status = ::inflate(&stream, Z_FINISH);
    size_t produced = expected - stream.avail_out;
    if (status == Z_BUF_ERROR && stream.avail_out == 0) {
        // Output full but the stream goes on: more data than the layer holds.
        inflateEnd(&stream);
        return std::nullopt;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != expected) return std::nullopt;
    return out;
}

std::optional<std::vector<uint32_t>> TMXTileDecoder::decodeCsv(std::string_view text, size_t count,
                                                               std::string& error) {
    std::vector<uint32_t> gids;
    gids.reserve(count);
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        uint32_t gid = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + n, gid);
        if (ec != std::errc()) {
            error = "bad number in CSV tile data";
            return std::nullopt;
        }
        gids.push_back(gid);
        i = static_cast<size_t>(end - text.data());
        while (i < n && isSpace(text[i])) ++i;
        if (i == n) break;
        if (text[i] != ',') {
            error = "bad separator in CSV tile data";
            return std::nullopt;
        }
        ++i;
    }
    if (gids.size() != count) {
        error = "CSV tile data has " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(count);
        return std::nullopt;
    }
    return gids;
}

std::optional<std::vector<uint32_t>> TMXTileDecoder::decodeBase64(std::string_view text, std::string_view compression,
                                                                  size_t count, std::string& error) {
    auto bytes = base64(text);
    if (!bytes) {
        error = "bad base64 tile data";
        return std::nullopt;
    }
    if (compression == "zlib" || compression == "gzip") {
        bytes = inflate(*bytes, count * 4);
        if (!bytes) {
            error = "bad " + std::string(compression) + " tile data";
            return std::nullopt;
        }
    } else if (!compression.empty()) {
        error = "unsupported tile data compression \"" + std::string(compression) + "\"";
        return std::nullopt;
    }
    if (bytes->size() != count * 4) {
        error = "base64 tile data has " + std::to_string(bytes->size()) + " bytes, expected " +
                std::to_string(count * 4);
        return std::nullopt;
    }
    return littleEndianWords(*bytes);
}

}  // namespace tmx
