/*
 * Turns the text of a tile layer into one 32-bit gid per tile, either from comma-separated numbers
 * or from base64 that may also be compressed. On the base64 path the text becomes bytes first,
 * then these are copied or decompressed directly into the gid vector, and the byte order is
 * settled last. Each decoder demands exactly the expected amount of data, so a short or overlong
 * layer is an error and not a partial result. The layer decoders explain a failure through their
 * error argument, while the plain base64 and inflate helpers just return nullopt.
 */
#include "tmx/TMXTileDecoder.h"

#include <zlib.h>
#include <zstd.h>

#include <bit>
#include <charconv>
#include <cstring>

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

// Deflate cannot shrink data by more than about 1032 to 1; a stream claiming more is refused before
// the layer is allocated.
constexpr size_t MAX_DEFLATE_RATIO = 1032;

// The gids were stored little-endian; turn them into this machine's words in place.
void fromLittleEndian(std::vector<uint32_t>& gids) {
    if constexpr (std::endian::native == std::endian::little) return;
    for (uint32_t& gid : gids) {
        // The copy lets the word be rebuilt from its stored bytes while gid is overwritten: 01 02
        // 00 00 becomes 0x0201, or 513.
        unsigned char p[4];
        std::memcpy(p, &gid, 4);
        gid = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
}

// Inflates a zlib or gzip stream into exactly `size` bytes at out.
bool inflateInto(std::string_view data, void* out, size_t size) {
    // The extra 64 bytes are slack for very short streams: 10 bytes of input may ask for at most
    // 10 * 1032 + 64 = 10384.
    if (size > data.size() * MAX_DEFLATE_RATIO + 64) return false;
    z_stream stream{};
    // 15 window bits plus 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = static_cast<Bytef*>(out);
    stream.avail_out = static_cast<uInt>(size);
    // One call is enough because the whole input and the whole output buffer are handed over at
    // once. Z_STREAM_END is reported only after the stream's trailing checksum has matched.
    const int status = ::inflate(&stream, Z_FINISH);
    // A stream that ends early leaves avail_out above zero, so produced falls short of size and
    // the result is refused.
    const size_t produced = size - stream.avail_out;
    inflateEnd(&stream);
    // A full output with the stream not at its end means more data than the layer holds.
    return status == Z_STREAM_END && produced == size;
}

// Decompresses zstd frames into exactly `size` bytes at out.
bool zstdInto(std::string_view data, void* out, size_t size) {
    // The size in a frame header is optional. When it is absent, decompression goes ahead and the
    // output capacity passed to it sets the limit.
    const unsigned long long declared = ZSTD_getFrameContentSize(data.data(), data.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) return false;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != size) return false;
    // The return value is either a byte count or an error code in the same type, so ZSTD_isError
    // has to be asked as well.
    const size_t produced = ZSTD_decompress(out, size, data.data(), data.size());
    return !ZSTD_isError(produced) && produced == size;
}

}  // namespace

// Works in groups of four characters, skipping whitespace anywhere between them, and requires full
// padding. "AQAAAA==" gives the bytes 01 00 00 00. Empty text gives an empty string, not a
// failure.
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
            // Refuses characters outside the alphabet, and also a digit after '=', as in "AQ=A".
            if (digit < 0 || padding > 0) return std::nullopt;
            bits = bits << 6 | uint32_t(digit);
            ++count;
        }
        if (count == 4) {
            if (padding > 2) return std::nullopt;
            // Shifts a padded group up to the full 24 bits so the bytes sit where the lines below
            // expect them. For "AQ==" the two digits give 16, and 16 << 12 is 0x010000, whose top
            // byte is 1.
            bits <<= 6 * padding;
            out += char(bits >> 16 & 0xFF);
            if (padding < 2) out += char(bits >> 8 & 0xFF);
            if (padding < 1) out += char(bits & 0xFF);
            bits = 0;
            count = 0;
            // With the counter at 3, a further digit fails the padding test above and a further
            // group of '=' fails the limit of 2.
            if (padding) padding = 3;  // nothing may follow a padded group
        }
    }
    if (count != 0) return std::nullopt;
    return out;
}

// The caller must know the exact unpacked size. The ratio is tested here as well as in
// inflateInto() because the string is allocated in between.
std::optional<std::string> TMXTileDecoder::inflate(std::string_view data, size_t expected) {
    if (expected > data.size() * MAX_DEFLATE_RATIO + 64) return std::nullopt;
    std::string out(expected, '\0');
    if (!inflateInto(data, out.data(), out.size())) return std::nullopt;
    return out;
}

// Alternates between a number and a separator until the text runs out. Because the end is also
// accepted after a comma, "1,2,\n" is a valid layer of two tiles, while "1,,2" fails as a bad
// number.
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
        // from_chars skips no whitespace, hence the loop before it, and it reports a value above
        // 4294967295 as an error instead of wrapping.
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
    // zlib and gzip share one path because inflateInto() detects the header itself. An empty
    // compression name means the bytes are the gids as they stand.
    const bool deflated = compression == "zlib" || compression == "gzip";
    if (!deflated && compression != "zstd" && !compression.empty()) {
        error = "unsupported tile data compression \"" + std::string(compression) + "\"";
        return std::nullopt;
    }
    auto bytes = base64(text);
    if (!bytes) {
        error = "bad base64 tile data";
        return std::nullopt;
    }
    if (compression.empty()) {
        // Four bytes per tile, so 10 tiles need exactly 40. This equality is what makes the memcpy
        // below stay inside both buffers.
        if (bytes->size() != count * 4) {
            error = "base64 tile data has " + std::to_string(bytes->size()) + " bytes, expected " +
                    std::to_string(count * 4);
            return std::nullopt;
        }
    } else if (deflated && count * 4 > bytes->size() * MAX_DEFLATE_RATIO + 64) {
        // Checked before the layer is allocated: these bytes cannot inflate that far.
        error = std::string(compression) + " tile data of " + std::to_string(bytes->size()) +
                " bytes cannot hold " + std::to_string(count) + " tiles";
        return std::nullopt;
    }
    // Straight into the layer's words: no second copy of a large layer.
    std::vector<uint32_t> gids(count);
    bool ok = true;
    if (compression.empty())
        std::memcpy(gids.data(), bytes->data(), count * 4);
    else
        ok = deflated ? inflateInto(*bytes, gids.data(), count * 4) : zstdInto(*bytes, gids.data(), count * 4);
    if (!ok) {
        error = "bad " + std::string(compression) + " tile data";
        return std::nullopt;
    }
    fromLittleEndian(gids);
    return gids;
}

}  // namespace tmx
