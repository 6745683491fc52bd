#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One glyph's coverage bitmap (8 bits, row 0 at the top) and its metrics in pixels at the font's size.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;         // pen position to the bitmap's left edge
    int top = 0;          // baseline to the bitmap's top edge (up is positive)
    float advance = 0.f;  // pen movement after the glyph
    std::vector<uint8_t> pixels;
};

// A TrueType/OpenType face (a TTC's face by index) at one pixel size, through FreeType.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null (and one log line) when the file is missing or not a font, the face index does not exist,
    // or the size is not positive.
    static std::unique_ptr<Font> open(const std::string& path, int pixelSize, int faceIndex = 0);
    static std::unique_ptr<Font> openMemory(std::vector<uint8_t> data, int pixelSize, int faceIndex = 0);

    int getPixelSize() const { return _pixelSize; }
    int getFaceCount() const { return _faceCount; }
    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }  // negative: below the baseline
    float getLineHeight() const { return _lineHeight; }

    bool hasGlyph(char32_t codePoint) const;
    // Renders the glyph unhinted (so it scales evenly); the font's missing-glyph shape when it has
    // none; an empty (0 x 0) bitmap for spaces and for strokes of no width or height. False only
    // when FreeType fails.
    bool renderGlyph(char32_t codePoint, GlyphBitmap& out);
    float getKerning(char32_t left, char32_t right) const;

    // How many glyphs FreeType has rasterised through this font.
    uint64_t getRenderCount() const { return _renderCount; }

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    // From data when it holds bytes, otherwise from the file at path.
    static std::unique_ptr<Font> create(std::vector<uint8_t> data, const std::string& path, int pixelSize,
                                        int faceIndex, const std::string& what);

    std::unique_ptr<Impl> _impl;
    int _pixelSize = 0;
    int _faceCount = 0;
    float _ascender = 0.f;
    float _descender = 0.f;
    float _lineHeight = 0.f;
    uint64_t _renderCount = 0;
};

}  // namespace engine
