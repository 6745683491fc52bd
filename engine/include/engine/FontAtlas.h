#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Font.h"
#include "engine/RectPacker.h"
#include "engine/RefPtr.h"

namespace engine {

class Texture2D;

// Where a glyph's distance field sits in the atlas and how it stands on the pen, in pixels of the
// atlas's glyph size (labels scale these to their own size).
struct FontAtlasGlyph {
    int page = -1;                            // -1: nothing to draw (spaces, or no room left)
    int x = 0, y = 0, width = 0, height = 0;  // texels of the page, row 0 at the top
    float left = 0.f;                         // pen to the field's left edge
    float top = 0.f;                          // baseline to the field's top edge (up is positive)
    float advance = 0.f;
};

// One single-channel page of distance fields and its GL copy, which follows the pixels lazily.
class FontAtlasPage {
public:
    FontAtlasPage(int width, int height);
    ~FontAtlasPage();

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    uint32_t getVersion() const { return _version; }

    // Rows [first, last) written since the texture was last brought up to date; first == last when
    // nothing changed.
    std::pair<int, int> getDirtyRows() const { return {_dirtyFirst, _dirtyLast}; }

    // The A8 texture of the page, made or brought up to date (only the changed rows are sent).
    // Needs a current GL context; null when GL refuses.
    Texture2D* getTexture();
    // Forgets the texture (before its GL context goes away); the next getTexture uploads it all.
    void releaseTexture();

private:
    friend class FontAtlas;
    std::pair<int, int> takeDirtyRows();
    void write(int x, int y, int width, int height, const uint8_t* pixels);

    int _width, _height;
    std::vector<uint8_t> _pixels;
    RectPacker _packer;
    uint32_t _version = 0;
    int _dirtyFirst = 0, _dirtyLast = 0;
    RefPtr<Texture2D> _texture;
    uint32_t _textureVersion = 0;
};

// Distance-field glyphs of one font face, made on demand the first time a label asks for them and
// kept for the atlas's life; every label of the face shares them, at every size. A page that is full
// gets a sibling page, up to a maximum.
class FontAtlas {
public:
    static constexpr int GLYPH_SIZE = 48;  // pixels of the em square the fields are made at
    static constexpr int SPREAD = 8;       // field reach beyond the outline, in those pixels
    static constexpr int PAGE_SIZE = 1024;
    static constexpr int MAX_PAGES = 16;

    // The font must be open at the glyph size the atlas works at.
    explicit FontAtlas(std::unique_ptr<Font> font, int spread = SPREAD, int pageSize = PAGE_SIZE,
                       int maxPages = MAX_PAGES);

    // Makes the glyph when it is new.
    const FontAtlasGlyph& getGlyph(char32_t codePoint);
    // Makes every glyph of the text that is still missing; returns how many were made.
    size_t prepare(std::u32string_view text);
    bool hasGlyph(char32_t codePoint) const { return _glyphs.count(codePoint) != 0; }

    float getGlyphSize() const { return static_cast<float>(_font->getPixelSize()); }
    int getSpread() const { return _spread; }
    float getAscender() const { return _font->getAscender(); }
    float getDescender() const { return _font->getDescender(); }
    float getLineHeight() const { return _font->getLineHeight(); }
    float getKerning(char32_t left, char32_t right) const { return _font->getKerning(left, right); }

    size_t getPageCount() const { return _pages.size(); }
    FontAtlasPage& getPage(size_t index) { return *_pages[index]; }
    void releaseTextures();
    size_t getGlyphCount() const { return _glyphs.size(); }
    // FreeType rasterisations so far; a frame that makes no new glyph adds none.
    uint64_t getRenderCount() const { return _font->getRenderCount(); }

private:
    FontAtlasGlyph makeGlyph(char32_t codePoint);

    std::unique_ptr<Font> _font;
    int _spread;
    int _pageSize;
    int _maxPages;
    bool _fullLogged = false;
    std::vector<std::unique_ptr<FontAtlasPage>> _pages;
    std::unordered_map<char32_t, FontAtlasGlyph> _glyphs;
};

}  // namespace engine
