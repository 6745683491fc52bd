#include "engine/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {

struct ReadCursor {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cursor->offset + length > cursor->size) png_error(png, "truncated");
    std::memcpy(out, cursor->data + cursor->offset, length);
    cursor->offset += length;
}

void quietWarning(png_structp, png_const_charp) {}

// The caller logs one line of its own; libpng's would go to stderr. Must not return.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct Decoded {
    png_uint_32 width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// zlib's deflate cannot expand data more than about 1032 times; a little slack for headers.
constexpr uint64_t MAX_INFLATE_RATIO = 1040;
constexpr uint64_t LIKELY_RATIO = 64;

// The bytes before expansion: one filter byte per row (per row of each Adam7 pass when interlaced).
uint64_t rawSize(png_uint_32 width, png_uint_32 height, int bitDepth, int channels, bool interlaced) {
    const uint64_t bitsPerPixel = uint64_t(bitDepth) * uint64_t(channels);
    if (!interlaced) return uint64_t(height) * (1 + (uint64_t(width) * bitsPerPixel + 7) / 8);
    // Adam7 passes: starting column/row and steps.
    const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1};
    const int y0[] = {0, 0, 4, 0, 2, 0, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t w = width > png_uint_32(x0[pass]) ? (width - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const uint64_t h = height > png_uint_32(y0[pass]) ? (height - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        if (w && h) total += h * (1 + (w * bitsPerPixel + 7) / 8);
    }
    return total;
}

// libpng reports errors by longjmp, so everything this changes past setjmp lives in `out`, the
// caller's, never in locals of this frame.
bool decodePng(const uint8_t* data, size_t size, Decoded& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    ReadCursor cursor{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.pixels.clear();
        out.pixels.shrink_to_fit();
        return false;
    }
    png_set_read_fn(png, &cursor, readFromMemory);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Refused before anything the size of the picture is allocated: beyond what a texture may be,
    // or more rows than the whole file could inflate to.
    const png_uint_32 maxSide = png_uint_32(Image::MAX_SIDE);
    if (out.width == 0 || out.height == 0 || out.width > maxSide || out.height > maxSide) {
        log("Image: a %ux%u PNG is beyond the %u-pixel side limit", unsigned(out.width), unsigned(out.height),
            unsigned(maxSide));
        png_longjmp(png, 1);
    }
    const uint64_t raw = rawSize(out.width, out.height, bitDepth, png_get_channels(png, info), interlaced);
    if (raw > uint64_t(size) * MAX_INFLATE_RATIO) {
        log("Image: a %ux%u PNG needs %llu bytes of data but %zu bytes of file cannot hold them",
            unsigned(out.width), unsigned(out.height), static_cast<unsigned long long>(raw), size);
        png_longjmp(png, 1);
    }
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = size_t(out.width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_longjmp(png, 1);
    if (passes > 1) {
        // Every pass touches every row: the whole picture is needed from the start.
        out.pixels.resize(stride * out.height);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < out.height; ++y)
                png_read_row(png, out.pixels.data() + y * stride, nullptr);
    } else {
        // The buffer grows only as rows arrive, so a file that stops early never costs the full
        // picture. Art compresses far less than 64:1, so that much is taken up front and real
        // pictures are allocated once.
        const size_t total = stride * out.height;
        out.pixels.reserve(std::min<uint64_t>(total, uint64_t(size) * LIKELY_RATIO));
        for (png_uint_32 y = 0; y < out.height; ++y) {
            const size_t need = stride * (y + 1);
            if (need > out.pixels.capacity())
                out.pixels.reserve(std::min(total, std::max(need, out.pixels.capacity() * 2)));
            out.pixels.resize(need);
            png_read_row(png, out.pixels.data() + y * stride, nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool Image::initWithFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!initWithData(bytes.data(), bytes.size())) {
        log("Image: %s is not a readable PNG", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithData(const uint8_t* data, size_t size) {
    _pixels.clear();
    _width = _height = 0;
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    Decoded decoded;
    if (!decodePng(data, size, decoded)) return false;
    _width = int(decoded.width);
    _height = int(decoded.height);
    _pixels = std::move(decoded.pixels);
    return true;
}

bool Image::initWithRGBA(int width, int height, std::vector<uint8_t> pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * height * 4) return false;
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    return true;
}

bool Image::saveToFile(const std::string& path, bool flipVertically) const {
    if (empty()) return false;
    return savePNG(path, _width, _height, _pixels.data(), flipVertically);
}

bool Image::savePNG(const std::string& path, int width, int height, const uint8_t* rgba,
                    bool flipVertically) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("Image: cannot write %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const int row = flipVertically ? height - 1 - y : y;
        png_write_row(png, const_cast<png_bytep>(rgba + size_t(row) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace engine
