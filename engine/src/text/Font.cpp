#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

// FreeType's own file streams map the whole file, and every page a lookup touches stays resident;
// reading through a file keeps only the tables FreeType copies out and the glyph being made.
unsigned long readFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
    const bool placed = file && offset <= static_cast<unsigned long>(LONG_MAX) &&
                        std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    if (count == 0) return placed ? 0 : 1;  // a seek: 0 is success
    return placed ? static_cast<unsigned long>(std::fread(buffer, 1, count, file)) : 0;
}

void closeFile(FT_Stream stream) {
    if (auto* file = static_cast<std::FILE*>(stream->descriptor.pointer)) std::fclose(file);
    stream->descriptor.pointer = nullptr;
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> data;  // a face opened from memory reads from it for its whole life
    FT_StreamRec stream{};      // a face opened from a file reads through it

    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        closeFile(&stream);
    }

    FT_Error openFile(const std::string& path, int faceIndex) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return FT_Err_Cannot_Open_Resource;
        long size = -1;
        if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
        if (size <= 0) {
            std::fclose(file);
            return size == 0 ? FT_Err_Unknown_File_Format : FT_Err_Cannot_Open_Resource;
        }
        stream.size = static_cast<unsigned long>(size);
        stream.descriptor.pointer = file;
        stream.read = readFile;
        stream.close = closeFile;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        return FT_Open_Face(library, &args, faceIndex, &face);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::open(const std::string& path, int pixelSize, int faceIndex) {
    // FreeType reads the file as glyphs are asked for: a large CJK font is never held whole.
    return create({}, path, pixelSize, faceIndex, path);
}

std::unique_ptr<Font> Font::openMemory(std::vector<uint8_t> data, int pixelSize, int faceIndex) {
    if (data.empty()) {
        log("Font: \"<memory>\" is empty");
        return nullptr;
    }
    return create(std::move(data), {}, pixelSize, faceIndex, "<memory>");
}

std::unique_ptr<Font> Font::create(std::vector<uint8_t> data, const std::string& path, int pixelSize,
                                   int faceIndex, const std::string& what) {
    if (pixelSize <= 0 || faceIndex < 0) {
        log("Font: bad size %d or face %d for \"%s\"", pixelSize, faceIndex, what.c_str());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(data);
    if (FT_Init_FreeType(&impl->library) != 0) {
        log("Font: FreeType did not start");
        return nullptr;
    }
    const FT_Error opened =
        impl->data.empty()
            ? impl->openFile(path, faceIndex)
            : FT_New_Memory_Face(impl->library, impl->data.data(), static_cast<FT_Long>(impl->data.size()),
                                 faceIndex, &impl->face);
    if (opened != 0) {
        log(opened == FT_Err_Cannot_Open_Resource ? "Font: cannot open \"%s\""
                                                  : "Font: \"%s\" is not a font or has no face %d",
            what.c_str(), faceIndex);
        return nullptr;
    }
    FT_Face face = impl->face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        log("Font: \"%s\" has no Unicode map or cannot scale", what.c_str());
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(std::move(impl)));
    font->_pixelSize = pixelSize;
    font->_faceCount = static_cast<int>(face->num_faces);
    const FT_Size_Metrics& m = face->size->metrics;
    font->_ascender = static_cast<float>(m.ascender) / 64.f;
    font->_descender = static_cast<float>(m.descender) / 64.f;
    // Some fonts round their line gap below ascender + descender; lines must not overlap.
    font->_lineHeight = std::max(static_cast<float>(m.height) / 64.f, font->_ascender - font->_descender);
    return font;
}

bool Font::hasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(_impl->face, codePoint) != 0;
}

bool Font::renderGlyph(char32_t codePoint, GlyphBitmap& out) {
    FT_Face face = _impl->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    ++_renderCount;

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = static_cast<float>(slot->advance.x) / 64.f;
    // A stroke of no width (or height) comes back with rows but no columns and no buffer: it has
    // nothing to copy, and every caller may take an empty bitmap as 0 x 0.
    if (out.width == 0 || out.height == 0 || !bm.buffer) {
        out.width = out.height = 0;
        out.pixels.clear();
        return true;
    }
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        log("Font: unexpected bitmap mode %d", static_cast<int>(bm.pixel_mode));
        out.width = out.height = 0;
        out.pixels.clear();
        return true;
    }
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width), row,
                    static_cast<size_t>(out.width));
    }
    return true;
}

float Font::getKerning(char32_t left, char32_t right) const {
    FT_Face face = _impl->face;
    if (!FT_HAS_KERNING(face)) return 0.f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0.f;
    return static_cast<float>(delta.x) / 64.f;
}

}  // namespace engine
