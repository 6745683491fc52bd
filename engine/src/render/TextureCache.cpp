/*
 * Loads image files once and hands out the cached result on later requests. Whole textures are
 * kept by key in _textures, while addImagePacked places images in shared textures through _shared
 * and keeps the resulting frames in _packedFrames. The two maps are looked up separately. The
 * caches hold references, so returned pointers are borrowed from them.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

namespace {

bool decodeFile(const std::string& filename, Image& image) {
    const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(filename);
    if (bytes.empty()) {
        log("TextureCache: %s not found", filename.c_str());
        return false;
    }
    if (!image.initWithData(bytes.data(), bytes.size())) {
        log("TextureCache: %s is not a readable PNG", filename.c_str());
        return false;
    }
    return true;
}

}  // namespace

Texture2D* TextureCache::addImage(const std::string& filename) {
    // Only successes are stored, so a file that failed to load is read again on the next request.
    if (auto it = _textures.find(filename); it != _textures.end()) return it->second.get();
    Image image;
    if (!decodeFile(filename, image)) return nullptr;
    return addImage(image, filename);
}

SpriteFrame* TextureCache::addImagePacked(const std::string& filename) {
    if (auto it = _packedFrames.find(filename); it != _packedFrames.end()) return it->second.get();
    Image image;
    if (!decodeFile(filename, image)) return nullptr;
    RefPtr<SpriteFrame> frame;
    // One rectangle covering the whole image is passed, so its place is spots[0]. An image the
    // shared textures do not take gets a texture of its own, and the caller still receives a frame
    // either way.
    if (auto placed = _shared.add(image, {{0, 0, image.width(), image.height()}}, true)) {
        const RectPacker::Spot at = placed->spots[0];
        frame = SpriteFrame::createWithTexture(placed->texture.get(),
                                               Rect(float(at.x), float(at.y), float(image.width()), float(image.height())));
    } else if (Texture2D* own = addImage(image, filename)) {
        frame = SpriteFrame::createWithTexture(own, Rect(Vec2::ZERO, own->getContentSize()));
    }
    if (!frame) return nullptr;
    _packedFrames[filename] = frame;
    return frame.get();
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    // An existing entry under this key is replaced, and the cache drops its reference to the old
    // texture.
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    // A linear search, since the map is ordered for lookup by key; an unknown texture gives an
    // empty string.
    for (const auto& [key, value] : _textures)
        if (value.get() == texture) return key;
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(key); }

void TextureCache::removeAllTextures() {
    _textures.clear();
    // Packed frames refer to textures too, so they go together with the shared packing state; a
    // later request packs afresh.
    _packedFrames.clear();
    _shared.clear();
}

}  // namespace engine
