/*
 * Packs pictures into shared texture pages while the program runs, so that they can be drawn from
 * few textures. A request is a group of rectangles from one image, which lands together on one
 * page or not at all. Existing pages with the same filtering are tried first, then a new page is
 * made; only after every rectangle has a spot are the pixels copied.
 */
#include "engine/RuntimeAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "engine/Image.h"

namespace engine {

RuntimeAtlas::RuntimeAtlas(int pageSize, int padding, int minPageSize)
    : _pageSize(pageSize), _padding(std::max(0, padding)), _minPageSize(minPageSize > 0 ? minPageSize : pageSize) {}

std::optional<std::vector<RectPacker::Spot>> RuntimeAtlas::place(RectPacker& packer,
                                                                 const std::vector<Rect>& rects) const {
    // A group that does not fit leaves the page as it was.
    RectPacker trial = packer;
    // Tallest first packs a skyline tighter.
    std::vector<size_t> order(rects.size());
    // Sorting indices rather than the rectangles lets the spots come back in the caller's order,
    // and the stable sort keeps equal heights in that order too.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rects[a].height > rects[b].height; });
    std::vector<RectPacker::Spot> spots(rects.size());
    for (size_t i : order) {
        auto spot = trial.insert(rects[i].width + 2 * _padding, rects[i].height + 2 * _padding);
        if (!spot) return std::nullopt;
        // The packer reserves the padded size, but the spot names the picture itself: with padding
        // 2, a 30 wide picture reserves 34, and a reservation at x = 0 gives a spot at x = 2.
        spots[i] = {spot->x + _padding, spot->y + _padding};
    }
    packer = trial;
    return spots;
}

void RuntimeAtlas::copy(Texture2D& texture, const Image& image, const Rect& rect, RectPacker::Spot spot) const {
    const int w = rect.width + 2 * _padding, h = rect.height + 2 * _padding;
    std::vector<uint8_t> block(size_t(w) * size_t(h) * 4);
    for (int row = 0; row < h; ++row) {
        // The border takes the neighbouring source pixels, and clamping repeats the image's edge
        // where there are none: with rect.x = 0 and padding 2, source columns -2 and -1 both read
        // column 0. Smooth sampling at the picture's rim then blends with matching colours.
        const int sy = std::clamp(rect.y - _padding + row, 0, image.height() - 1);
        for (int col = 0; col < w; ++col) {
            const int sx = std::clamp(rect.x - _padding + col, 0, image.width() - 1);
            std::memcpy(&block[(size_t(row) * size_t(w) + size_t(col)) * 4], image.pixelAt(sx, sy), 4);
        }
    }
    texture.updateRegion(spot.x - _padding, spot.y - _padding, w, h, block.data());
}

bool RuntimeAtlas::holds(const Texture2D* texture) const {
    for (const Page& p : _pages)
        if (texture && p.texture.get() == texture) return true;
    return false;
}

std::optional<RuntimeAtlas::Placement> RuntimeAtlas::add(const Image& image, const std::vector<Rect>& rects,
                                                         bool linear) {
    if (image.empty() || rects.empty()) return std::nullopt;
    // Checked before any page is touched, so one bad rectangle rejects the whole group without
    // side effects.
    for (const Rect& r : rects)
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > image.width() ||
            r.y + r.height > image.height())
            return std::nullopt;
    Page* page = nullptr;
    std::optional<std::vector<RectPacker::Spot>> spots;
    for (Page& p : _pages) {
        // Filtering is set for a whole texture, so smooth and unsmoothed pictures need separate
        // pages.
        if (p.linear != linear) continue;
        if ((spots = place(p.packer, rects))) {
            page = &p;
            break;
        }
    }
    if (!page) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const int largest = std::min(_pageSize, int(maxSize));
        if (largest <= 0) return std::nullopt;
        // The first page is whole, so that a load's pictures batch together on it; later ones are
        // sized to the group that needed them.
        int size = _pages.empty() ? largest : std::min(_minPageSize, largest);
        RectPacker packer(size, size);
        // Doubles until the group fits: from 256 with a largest size of 1000 it tries 256, 512 and
        // 1000, then gives up.
        while (!(spots = place(packer, rects))) {
            if (size >= largest) return std::nullopt;
            size = std::min(size * 2, largest);
            packer = RectPacker(size, size);
        }
        // Cleared, so that padding never shows whatever the driver left there.
        const std::vector<uint8_t> clear(size_t(size) * size_t(size) * 4, 0);
        RefPtr<Texture2D> texture = Texture2D::createWithData(clear.data(), Texture2D::PixelFormat::RGBA8888, size, size);
        if (!texture) return std::nullopt;
        texture->setAntiAlias(linear);
        _pages.push_back({texture, std::move(packer), linear});
        page = &_pages.back();
    }
    for (size_t i = 0; i < rects.size(); ++i) copy(*page->texture, image, rects[i], (*spots)[i]);
    return Placement{page->texture, std::move(*spots)};
}

}  // namespace engine
