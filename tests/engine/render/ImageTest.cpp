/*
 * Feeds PNG files built in memory to the image decoder and checks that it accepts complete
 * pictures and refuses the rest, leaving the image empty. One set is assembled chunk by chunk,
 * because a normal encoder would not write a header that disagrees with its data; rows are
 * compressed one at a time and wrapped with correct lengths and checksums, so only the intended
 * mismatch is wrong. The other set comes from libpng itself and is compared byte for byte after
 * decoding, then cut short.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Image.h"

using engine::Image;

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // PNG stores numbers with the highest byte first: 16384, or 0x4000, is written as 00 00 40 00.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its range starts here,
    // after the length has been written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Deflates `rows` rows of RGBA (filter byte 0, pixels from a fixed pattern) one at a time, so a
// header can claim far more than the test ever holds in memory.
std::vector<uint8_t> deflateRows(uint32_t width, uint32_t rows, bool noise) {
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    std::vector<uint8_t> row(size_t(width) * 4 + 1, 0);
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(1 << 16);
    uint32_t seed = 99;
    // The loop makes one pass more than there are rows. That last pass adds no input and uses
    // Z_FINISH to flush what deflate still holds and to end the stream.
    for (uint32_t y = 0; y <= rows; ++y) {
        const bool last = y == rows;
        // Noise hardly compresses, so the data stays large, whereas rows of zeros shrink to very
        // little. The fixed seed makes each run the same, and starting at index 1 leaves the
        // filter byte at 0.
        if (!last && noise)
            for (size_t i = 1; i < row.size(); ++i)
                row[i] = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        z.next_in = row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves some room.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// An RGBA PNG whose header states width x height and whose data holds `rows` rows (or only the
// first `keep` compressed bytes of them).
std::vector<uint8_t> claimingPng(uint32_t width, uint32_t height, uint8_t interlace, uint32_t rows,
                                 bool noise, size_t keep = SIZE_MAX) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    // In order: 8 bits a channel, RGBA, the standard compression and filter methods, and the
    // interlace method.
    header.insert(header.end(), {8, PNG_COLOR_TYPE_RGB_ALPHA, 0, 0, interlace});
    putChunk(png, "IHDR", header);
    std::vector<uint8_t> data = deflateRows(width, rows, noise);
    // The cut comes before the chunk is built, so length and checksum match the shortened data and
    // only the compressed stream inside is incomplete.
    if (keep < data.size()) data.resize(keep);
    putChunk(png, "IDAT", data);
    putChunk(png, "IEND", {});
    return png;
}

TEST(Image, HeadersThatClaimMoreThanTheLimitOrTheDataAreRefused) {
    // The limit is inclusive: sides of exactly MAX_SIDE decode when every row is there, and
    // MAX_SIDE + 1 is refused even with complete data. The other refused cases hold far fewer rows
    // than their headers claim, both as tiny data and as bulky noise.
    const uint32_t side = Image::MAX_SIDE;
    const struct {
        const char* what;
        std::vector<uint8_t> png;
        bool decodes;
    } cases[] = {
        {"16384 x 16384 claimed, 64 rows held", claimingPng(16384, 16384, 0, 64, false), false},
        {"one pixel wider than the limit, every row held", claimingPng(side + 1, 2, 0, 2, true), false},
        {"one pixel taller than the limit, every row held", claimingPng(1, side + 1, 0, side + 1, true),
         false},
        {"the limit claimed, nine compressed bytes held", claimingPng(side, side, 0, side, false, 9), false},
        {"the limit claimed, 100 rows of noise held", claimingPng(side, side, 0, 100, true), false},
        {"interlaced, the limit claimed, 64 rows held", claimingPng(side, side, 1, 64, false), false},
        {"as wide as the limit, every row held", claimingPng(side, 3, 0, 3, true), true},
        {"as tall as the limit, every row held", claimingPng(2, side, 0, side, true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        EXPECT_EQ(image.initWithData(c.png.data(), c.png.size()), c.decodes);
        // A refused file must leave no partial picture behind.
        EXPECT_EQ(image.empty(), !c.decodes);
        if (c.decodes) {
            EXPECT_GT(image.width() * image.height(), 0);
            EXPECT_EQ(image.pixels().size(), size_t(image.width()) * size_t(image.height()) * 4);
        }
    }
}

// The rows that arrive are the picture: first and last pixels as encoded, interlaced or not.
TEST(Image, WholeImagesDecodeRowByRowAndInterlaced) {
    // This is just large enough for each of the seven Adam7 passes to hold a pixel: the second
    // starts at column 4 and the third at row 4.
    const int w = 7, h = 5;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    // Because 37 is odd, the 140 bytes all differ modulo 256, beginning 11, 48, 85, so swapped
    // rows, pixels or channels cannot go unnoticed.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
        SCOPED_TRACE(interlace);
        std::vector<uint8_t> encoded;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(
            png, &encoded,
            [](png_structp p, png_bytep bytes, png_size_t n) {
                auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                out->insert(out->end(), bytes, bytes + n);
            },
            nullptr);
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // The row pointers only refer into rgba, so both vectors have to stay in place until
        // png_write_png returns.
        std::vector<png_bytep> rows(h);
        for (int y = 0; y < h; ++y) rows[size_t(y)] = rgba.data() + size_t(y) * w * 4;
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);

        Image image;
        ASSERT_TRUE(image.initWithData(encoded.data(), encoded.size()));
        ASSERT_EQ(image.width(), w);
        ASSERT_EQ(image.height(), h);
        EXPECT_EQ(image.pixels(), rgba);

        // Cut inside the data, the same file is refused as a whole.
        Image cut;
        // The last 20 bytes are the 12-byte IEND chunk and the final 8 of the image data chunk:
        // its checksum and 4 bytes of the compressed stream.
        EXPECT_FALSE(cut.initWithData(encoded.data(), encoded.size() - 20));
        EXPECT_TRUE(cut.empty());
    }
}

}  // namespace
