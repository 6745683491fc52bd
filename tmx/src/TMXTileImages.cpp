/*
 * Loads the pictures that a map's gids need and tells which texture and rectangle to draw for
 * each. A gid goes through prepare() first, which fills the texture caches and registers
 * animations; current() and isAnimated() then only look things up, and advance() moves the
 * animations on. The caches are tied to the map info by tileset position and by tile address, so
 * the tilesets must stay in place while this object is in use.
 */
#include "TMXTileImages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace tmx {

// One sheet slot per tileset, sized once here. A tileset added to the map info later would have no
// slot.
TMXTileImages::TMXTileImages(TMXMapInfo& info) : _info(info), _sheets(info.tilesets.size()) {}

engine::Texture2D* TMXTileImages::loadTexture(const std::string& mapPath, const std::string& path,
                                              const std::optional<engine::Color3B>& transparent, bool nearest) {
    // A missing image is named with its map here; an unreadable one is reported by the decoder.
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        engine::log("tmx: %s: cannot read image \"%s\"", mapPath.c_str(), path.c_str());
        return nullptr;
    }
    auto& cache = engine::TextureCache::instance();
    engine::Texture2D* tex = nullptr;
    if (!transparent) {
        tex = cache.addImage(path);
    } else {
        // Keyed pictures are cached apart from the plain one: another map may show its key colour.
        char key[16];
        // The longest key, such as "#trans=ff00ff", takes 13 characters and the terminator, which
        // fits the 16 bytes.
        std::snprintf(key, sizeof key, "#trans=%02x%02x%02x", transparent->r, transparent->g, transparent->b);
        const std::string cacheKey = path + key;
        tex = cache.getTextureForKey(cacheKey);
        if (!tex) {
            const std::vector<uint8_t> bytes = files->getDataFromFile(path);
            engine::Image image;
            if (!image.initWithData(bytes.data(), bytes.size())) return nullptr;
            std::vector<uint8_t> pixels = image.pixels();
            // Steps over four bytes per pixel. Only an exact match of red, green and blue is
            // cleared, whatever its alpha was, and the colour goes to zero along with the alpha.
            for (size_t i = 0; i + 3 < pixels.size(); i += 4)
                if (pixels[i] == transparent->r && pixels[i + 1] == transparent->g && pixels[i + 2] == transparent->b)
                    pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 0;
            engine::Image keyed;
            if (!keyed.initWithRGBA(image.width(), image.height(), std::move(pixels))) return nullptr;
            tex = cache.addImage(keyed, cacheKey);
        }
    }
    // Linear filtering of a scaled map would blend in the sheet's neighbouring tiles and spacing
    // along every tile edge.
    if (tex && nearest) tex->setAntiAlias(false);
    return tex;
}

// Makes a gid drawable and can be called repeatedly, since finished work is found in the caches.
// Bits outside GID_MASK are dropped first, so gids that differ only there share one entry.
TMXTileImages::Prepared TMXTileImages::prepare(uint32_t gid) {
    gid &= GID_MASK;
    const TMXTilesetInfo* tileset = _info.tilesetForGid(gid);
    if (!tileset) return Prepared::NO_TILE;
    const TMXTileInfo* tile = tileset->tileForGid(gid);
    if (!tile || tile->animation.empty()) return prepareStill(*tileset, gid);
    if (_animations.count(tile)) return Prepared::OK;
    // An animation is whole or not a tile at all.
    Animation animation;
    for (const TMXAnimationFrame& frame : tile->animation) {
        // Frames hold ids local to the tileset: with firstGid 101, tileId 4 is gid 105. Going to
        // prepareStill() and not prepare() means a frame that is itself an animated tile shows its
        // plain picture and cannot lead to endless recursion.
        const Prepared prepared = prepareStill(*tileset, tileset->firstGid + frame.tileId);
        if (prepared != Prepared::OK) return prepared;
        animation.totalMs += frame.durationMs;
    }
    // Registered only after every frame succeeded, so current() can rely on a found animation
    // having all its pictures.
    _animations.emplace(tile, animation);
    return Prepared::OK;
}

TMXTileImages::Prepared TMXTileImages::prepareStill(const TMXTilesetInfo& tileset, uint32_t gid) {
    Source source;
    if (!tileset.isImageCollection()) {
        // The slot number comes from the tileset's address within _info.tilesets, so the argument
        // must be an element of that vector and not a copy.
        auto& sheet = _sheets[size_t(&tileset - _info.tilesets.data())];
        if (!sheet) {
            sheet = loadTexture(_info.path, tileset.image, tileset.transparentColor, true);
            if (!sheet) return Prepared::FAILED;
            // The editor may leave the sheet's size out; the picture itself is the truth then.
            if (tileset.imageSize.isEmpty())
                _info.tilesets[size_t(&tileset - _info.tilesets.data())].setImageSize(sheet->getContentSize());
        }
    } else {
        const TMXTileInfo* tile = tileset.tileForGid(gid);
        if (!tile || tile->image.empty()) return Prepared::NO_TILE;  // a tile the tileset no longer has
        auto& image = _images[tile];
        if (!image) {
            image = loadTexture(_info.path, tile->image, tile->transparentColor, true);
            if (!image) {
                // The lookup above created an empty entry. It must go, because still() uses any
                // entry it finds without a null check; removing it also lets a later call try the
                // load again.
                _images.erase(tile);
                return Prepared::FAILED;
            }
        }
    }
    if (!still(tileset, gid, source)) return Prepared::NO_TILE;
    const float size = std::max(source.rect.size.width, source.rect.size.height);
    // The largest extent of any tile prepared so far, counting its offset: a 32 by 64 tile moved
    // by (0, -8) gives 64 + 0 + 8 = 72. It never shrinks.
    _reach = std::max(_reach, size + std::abs(tileset.tileOffset.x) + std::abs(tileset.tileOffset.y));
    if (tileset.tileOffset.x != 0.f || tileset.tileOffset.y != 0.f) _offsetTiles = true;
    return Prepared::OK;
}

// Looks up the picture of a gid as it is, ignoring animation and loading nothing. Fields of out
// may already be written when it returns false, so the caller must go by the result.
bool TMXTileImages::still(const TMXTilesetInfo& tileset, uint32_t gid, Source& out) const {
    out.tileOffset = tileset.tileOffset;
    if (!tileset.isImageCollection()) {
        out.texture = _sheets[size_t(&tileset - _info.tilesets.data())].get();
        out.rect = tileset.rectForGid(gid);
        return out.texture && !out.rect.size.isEmpty();
    }
    const TMXTileInfo* tile = tileset.tileForGid(gid);
    auto it = tile ? _images.find(tile) : _images.end();
    if (it == _images.end()) return false;
    out.texture = it->second.get();
    const engine::Rect whole{0, 0, float(out.texture->getPixelsWide()), float(out.texture->getPixelsHigh())};
    // An empty imageRect stands for the whole picture.
    out.rect = tile->imageRect.size.isEmpty() ? whole : tile->imageRect;
    // A part outside the picture shows nothing.
    return whole.containsPoint(out.rect.origin) && whole.containsPoint({out.rect.getMaxX(), out.rect.getMaxY()});
}

// Swaps an animated tile's gid for that of its present frame before the lookup. An animated tile
// that was not prepared yields false and does not fall back to its still picture.
bool TMXTileImages::current(uint32_t gid, Source& out) const {
    gid &= GID_MASK;
    const TMXTilesetInfo* tileset = _info.tilesetForGid(gid);
    if (!tileset) return false;
    const TMXTileInfo* tile = tileset->tileForGid(gid);
    if (tile && !tile->animation.empty()) {
        auto it = _animations.find(tile);
        if (it == _animations.end()) return false;
        gid = tileset->firstGid + tile->animation[it->second.frame].tileId;
    }
    return still(*tileset, gid, out);
}

// True only once prepare() has registered the animation, not merely because the tileset describes
// one.
bool TMXTileImages::isAnimated(uint32_t gid) const {
    gid &= GID_MASK;
    const TMXTilesetInfo* tileset = _info.tilesetForGid(gid);
    const TMXTileInfo* tile = tileset ? tileset->tileForGid(gid) : nullptr;
    return tile && _animations.count(tile);
}

// Returns true only if some tile moved to another frame, so time passing within a frame counts as
// no change.
bool TMXTileImages::advance(float seconds) {
    if (_animations.empty()) return false;
    _clockMs += double(seconds) * 1000.0;
    bool changed = false;
    for (auto& [tile, animation] : _animations) {
        // A total of zero would make the fmod below return NaN, so such an animation keeps its
        // frame.
        if (animation.totalMs == 0) continue;
        // Every copy of a tile shows the same frame: the editor plays them from one start.
        double t = std::fmod(_clockMs, double(animation.totalMs));
        // Walks the frames, using up their durations. With 100, 200 and 100 ms and the clock at
        // 750, t starts at 350, drops to 250 and then 50, and frame 2 is shown. The frame + 1 test
        // keeps the index on the last frame at most.
        size_t frame = 0;
        while (frame + 1 < tile->animation.size() && t >= double(tile->animation[frame].durationMs)) {
            t -= double(tile->animation[frame].durationMs);
            ++frame;
        }
        if (frame != animation.frame) {
            animation.frame = frame;
            changed = true;
        }
    }
    return changed;
}

}  // namespace tmx
