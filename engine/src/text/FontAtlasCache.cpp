#include "engine/FontAtlasCache.h"

#include <fstream>

#include "engine/Log.h"

namespace engine {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return {};
    return data;
}

}  // namespace

FontAtlasCache& FontAtlasCache::instance() {
    static FontAtlasCache cache;
    return cache;
}

FontAtlasCache::FontAtlasCache() : _loader(readFile) {}

void FontAtlasCache::setLoader(Loader loader) {
    _loader = loader ? std::move(loader) : Loader(readFile);
}

std::shared_ptr<FontAtlas> FontAtlasCache::getAtlas(const std::string& path, int faceIndex) {
    const auto key = std::make_pair(path, faceIndex);
    auto it = _atlases.find(key);
    if (it != _atlases.end()) return it->second;

    std::vector<uint8_t> data = path.empty() ? std::vector<uint8_t>{} : _loader(path);
    if (data.empty()) {
        log("FontAtlasCache: font \"%s\" not found", path.c_str());
        return nullptr;
    }
    std::unique_ptr<Font> font = Font::openMemory(std::move(data), FontAtlas::GLYPH_SIZE, faceIndex);
    if (!font) return nullptr;
    auto atlas = std::make_shared<FontAtlas>(std::move(font));
    _atlases.emplace(key, atlas);
    return atlas;
}

void FontAtlasCache::removeUnused() {
    for (auto it = _atlases.begin(); it != _atlases.end();) {
        if (it->second.use_count() == 1)
            it = _atlases.erase(it);
        else
            ++it;
    }
}

void FontAtlasCache::clear() {
    _atlases.clear();
}

void FontAtlasCache::releaseTextures() {
    for (auto& entry : _atlases) entry.second->releaseTextures();
}

}  // namespace engine
