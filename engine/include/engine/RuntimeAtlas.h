#pragma once

#include <optional>
#include <vector>

#include "engine/RectPacker.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class Image;

// Shared large textures that small pictures are copied into at load, so quads that came from
// different images draw from one texture and batch together. Each rectangle is copied with a border
// of its surroundings in the source image (the image's edge pixels repeated past its edge, as
// clamping would), so linear filtering at its edges samples what it sampled in its own texture.
// Pixels are copied as they are (premultiplied or not). Pages are made as needed, square, at most
// GL_MAX_TEXTURE_SIZE; space is not reused until clear(). Needs a current GL context.
class RuntimeAtlas {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // in the source image, y down from its top
    };
    struct Placement {
        RefPtr<Texture2D> texture;
        std::vector<RectPacker::Spot> spots;  // where each rectangle's top-left landed, in order
    };

    // pageSize is clamped to the GL limit; padding is the border copied around each rectangle. The
    // first page is pageSize; a later one is the smallest square from minPageSize up (doubling, at
    // most pageSize) that holds the group which needed it, so the last page is not much larger
    // than what it holds. By default every page is pageSize.
    explicit RuntimeAtlas(int pageSize = 2048, int padding = 2, int minPageSize = 0);

    // Every rectangle onto one page with the filter, or none: empty when a rectangle leaves the
    // image, they do not fit an empty page, or GL refuses a page. The caller keeps the image's own
    // texture then.
    std::optional<Placement> add(const Image& image, const std::vector<Rect>& rects, bool linear);

    size_t pageCount() const { return _pages.size(); }
    // Whether texture is one of the pages.
    bool holds(const Texture2D* texture) const;
    int pageSize() const { return _pageSize; }
    int padding() const { return _padding; }
    // Drops every page (those still drawn stay alive where they are held).
    void clear() { _pages.clear(); }

private:
    struct Page {
        RefPtr<Texture2D> texture;
        RectPacker packer;
        bool linear;
    };
    std::optional<std::vector<RectPacker::Spot>> place(RectPacker& packer, const std::vector<Rect>& rects) const;
    void copy(Texture2D& texture, const Image& image, const Rect& rect, RectPacker::Spot spot) const;

    int _pageSize;
    int _padding;
    int _minPageSize;
    std::vector<Page> _pages;
};

}  // namespace engine
