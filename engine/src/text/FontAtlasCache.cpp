/*
 * Keeps one atlas per font path and face, so those who ask for the same font share its glyph
 * pages. The cache owns a reference to each atlas, which therefore stays until removeUnused or
 * clear lets it go; fonts come through the loader if one is set, else straight from the path.
 */
#include "engine/FontAtlasCache.h"

#include "engine/Log.h"

namespace engine {
FontAtlasCache& FontAtlasCache::instance() {
    static FontAtlasCache cache;
    return cache;
}

FontAtlasCache::FontAtlasCache() = default;

void FontAtlasCache::setLoader(Loader loader) {
    _loader = std::move(loader);
}

std::shared_ptr<FontAtlas> FontAtlasCache::getAtlas(const std::string& path, int faceIndex) {
    const auto key = std::make_pair(path, faceIndex);
    auto it = _atlases.find(key);
    if (it != _atlases.end()) return it->second;

    std::unique_ptr<Font> font;
    if (path.empty()) {
        log("FontAtlasCache: no font named");
    } else if (_loader) {
        std::vector<uint8_t> data = _loader(path);
        if (data.empty())
            log("FontAtlasCache: font \"%s\" not found", path.c_str());
        else
            font = Font::openMemory(std::move(data), FontAtlas::GLYPH_SIZE, faceIndex);
    } else {
        font = Font::open(path, FontAtlas::GLYPH_SIZE, faceIndex);
    }
    // Failures are not stored, so the next request for this font tries again.
    if (!font) return nullptr;
    auto atlas = std::make_shared<FontAtlas>(std::move(font));
    _atlases.emplace(key, atlas);
    return atlas;
}

void FontAtlasCache::removeUnused() {
    for (auto it = _atlases.begin(); it != _atlases.end();) {
        // A count of one is the cache's own reference: nobody else holds the atlas.
        if (it->second.use_count() == 1)
            it = _atlases.erase(it);
        else
            ++it;
    }
}

void FontAtlasCache::clear() {
    // Atlases still held elsewhere live on, but a later request builds a new one.
    _atlases.clear();
}

void FontAtlasCache::releaseTextures() {
    for (auto& entry : _atlases) entry.second->releaseTextures();
}

}  // namespace engine
