#pragma once

#include <string>
#include <unordered_map>

#include "engine/RefPtr.h"
#include "engine/RuntimeAtlas.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class Image;

// Textures by key. A file's key is the name it was asked for (found through FileUtils).
class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture, or a new one decoded from the named PNG; null (one log line) when the file
    // is missing or not a readable PNG.
    Texture2D* addImage(const std::string& filename);
    // Uploads an already decoded image under key (replacing an earlier entry); null when empty.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The named PNG copied into the shared atlas (linear filtering), as a frame of a shared page,
    // kept by name: small pictures drawn among skeletons then batch with them. One too big for a
    // page is a frame of the whole of a texture of its own. Null (one log line) as addImage.
    SpriteFrame* addImagePacked(const std::string& filename);
    // The key of a cached texture, or "".
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Also clears the shared atlas.
    void removeAllTextures();
    // The shared pages small images are packed into at load (see RuntimeAtlas); they go with the
    // cache's textures, as they belong to the same context.
    RuntimeAtlas& sharedAtlas() { return _shared; }
    size_t count() const { return _textures.size(); }

    // The side of the first shared page; later ones start from half that. A battle's skeletons
    // fill about 1.9 million texels: a 2048 page (16 MB) stayed over half empty, while a 1024
    // page (4 MB) and then pages of 512 or 1024 leave little more than the last one partly
    // filled, for a few more texture switches between skeletons.
    static constexpr int SHARED_PAGE_SIZE = 1024;

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    RuntimeAtlas _shared{SHARED_PAGE_SIZE, 2, SHARED_PAGE_SIZE / 2};
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _packedFrames;
};

}  // namespace engine
