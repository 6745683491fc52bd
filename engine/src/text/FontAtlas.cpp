/*
 * Turns glyphs into distance fields on first request and packs them into shared one-byte-per-texel
 * pages, keeping each result in a map. Writing a glyph touches only the page's own pixels and
 * widens a range of dirty rows; the texture is made or updated when getTexture is called, so many
 * new glyphs can share one upload. Because the pixels stay in memory, textures can be dropped and
 * built again.
 */
#include "engine/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/DistanceField.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {
constexpr int GAP = 1;  // texels kept free between fields so filtering never reads a neighbour
}

FontAtlasPage::FontAtlasPage(int width, int height)
    : _width(width),
      _height(height),
      _pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0),
      _packer(width, height) {}

void FontAtlasPage::write(int x, int y, int width, int height, const uint8_t* pixels) {
    for (int row = 0; row < height; ++row)
        std::memcpy(_pixels.data() + static_cast<size_t>(y + row) * _width + x,
                    pixels + static_cast<size_t>(row) * width, static_cast<size_t>(width));
    // Equal marks mean nothing is pending. Otherwise the range grows to cover both writes: rows 10
    // to 20 and 40 to 50 become 10 to 50, and the rows between are uploaded again.
    if (_dirtyFirst == _dirtyLast) {
        _dirtyFirst = y;
        _dirtyLast = y + height;
    } else {
        _dirtyFirst = std::min(_dirtyFirst, y);
        _dirtyLast = std::max(_dirtyLast, y + height);
    }
    ++_version;
}

FontAtlasPage::~FontAtlasPage() = default;

std::pair<int, int> FontAtlasPage::takeDirtyRows() {
    std::pair<int, int> rows{_dirtyFirst, _dirtyLast};
    _dirtyFirst = _dirtyLast = 0;
    return rows;
}

Texture2D* FontAtlasPage::getTexture() {
    if (!_texture) {
        _texture = Texture2D::createWithData(_pixels.data(), Texture2D::PixelFormat::A8, _width, _height);
        // The new texture already holds the whole page, so pending rows are dropped rather than
        // sent twice.
        takeDirtyRows();
        _textureVersion = _version;
        return _texture.get();
    }
    if (_textureVersion != _version) {
        const auto [first, last] = takeDirtyRows();
        if (last > first)
            _texture->updateRegion(0, first, _width, last - first,
                                   _pixels.data() + static_cast<size_t>(first) * _width);
        _textureVersion = _version;
    }
    return _texture.get();
}

void FontAtlasPage::releaseTexture() {
    _texture.reset();
}

FontAtlas::FontAtlas(std::unique_ptr<Font> font, int spread, int pageSize, int maxPages)
    : _font(std::move(font)),
      _spread(std::max(spread, 1)),
      _pageSize(std::max(pageSize, 16)),
      _maxPages(std::max(maxPages, 1)) {}

void FontAtlas::releaseTextures() {
    for (auto& page : _pages) page->releaseTexture();
}

const FontAtlasGlyph& FontAtlas::getGlyph(char32_t codePoint) {
    auto it = _glyphs.find(codePoint);
    if (it != _glyphs.end()) return it->second;
    // A glyph that failed to render or found no room is stored too, so later lookups do not try it
    // again.
    return _glyphs.emplace(codePoint, makeGlyph(codePoint)).first->second;
}

size_t FontAtlas::prepare(std::u32string_view text) {
    size_t made = 0;
    for (char32_t c : text) {
        if (c == U'\n' || hasGlyph(c)) continue;
        getGlyph(c);
        ++made;
    }
    return made;
}

FontAtlasGlyph FontAtlas::makeGlyph(char32_t codePoint) {
    FontAtlasGlyph glyph;
    GlyphBitmap bitmap;
    if (!_font->renderGlyph(codePoint, bitmap)) return glyph;
    glyph.advance = bitmap.advance;
    // A blank such as a space keeps its advance but takes no room on a page.
    if (bitmap.width == 0 || bitmap.height == 0) return glyph;

    DistanceField field =
        DistanceField::fromCoverage(bitmap.pixels.data(), bitmap.width, bitmap.height, _spread);
    // The gap is asked for on the right and below only: a 20 x 30 field reserves 21 x 31, while
    // the glyph records 20 x 30.
    const int w = field.width + GAP, h = field.height + GAP;
    std::optional<RectPacker::Spot> spot;
    size_t pageIndex = 0;
    for (; pageIndex < _pages.size() && !spot; ++pageIndex) spot = _pages[pageIndex]->_packer.insert(w, h);
    if (spot) {
        // The loop steps on once more after a hit before it tests the spot: a fit on page 0 leaves
        // the index at 1.
        --pageIndex;
    } else if (static_cast<int>(_pages.size()) < _maxPages) {
        _pages.push_back(std::make_unique<FontAtlasPage>(_pageSize, _pageSize));
        pageIndex = _pages.size() - 1;
        spot = _pages.back()->_packer.insert(w, h);
    }
    if (!spot) {
        if (!_fullLogged) log("FontAtlas: no room left for glyph U+%04X", static_cast<unsigned>(codePoint));
        _fullLogged = true;
        return glyph;
    }
    _pages[pageIndex]->write(spot->x, spot->y, field.width, field.height, field.pixels.data());
    glyph.page = static_cast<int>(pageIndex);
    glyph.x = spot->x;
    glyph.y = spot->y;
    glyph.width = field.width;
    glyph.height = field.height;
    // The field reaches the spread beyond the bitmap on every side, so its corner moves out: with
    // spread 8, left 2 and top 30 become -6 and 38.
    glyph.left = static_cast<float>(bitmap.left - _spread);
    glyph.top = static_cast<float>(bitmap.top + _spread);
    return glyph;
}

}  // namespace engine
