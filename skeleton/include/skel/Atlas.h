#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {
class Image;
class RuntimeAtlas;
}  // namespace engine

namespace skel {

struct AtlasPage {
    std::string name;  // the page image's file name, also its key in the texture cache
    int width = 0, height = 0;  // of the texture the regions are in (a shared page when packed)
    bool pma = false;  // colours in the image are premultiplied by alpha
    bool linearFilter = false;
    bool repeatX = false, repeatY = false;
    engine::RefPtr<engine::Texture2D> texture;  // set by create(); null after parse() alone
};

// One packed image. Sizes are of the image as authored (before rotation for packing).
struct AtlasRegion {
    std::string name;
    int page = 0;
    int index = -1;
    int x = 0, y = 0, width = 0, height = 0;  // packed rectangle, y down from the page's top
    float offsetX = 0.f, offsetY = 0.f;       // stripped whitespace: left and bottom
    int originalWidth = 0, originalHeight = 0;
    int degrees = 0;  // counter-clockwise rotation in the page: 0, 90, 180 or 270
    float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;
    const AtlasPage* atlasPage = nullptr;  // the page at index `page` of the same atlas
};

// A texture atlas in the line-based libGDX/Spine text format (both the older xy/size/orig/offset
// keys and the newer bounds/offsets keys).
class Atlas {
public:
    Atlas() = default;
    Atlas(const Atlas&) = delete;  // regions point at their pages
    Atlas& operator=(const Atlas&) = delete;

    // Null when the text holds no page or a region line appears before any page.
    static std::unique_ptr<Atlas> parse(std::string_view text);
    // parse() and each page's texture from the engine's texture cache, keyed by the page name
    // (the package loader puts the page images there first). Null, with one log line, when a
    // page has no texture: a skeleton drawn with holes is worse than none.
    static std::unique_ptr<Atlas> create(std::string_view text);
    // The same with the page images at hand (in page order; null where a page is to come from the
    // cache): the regions of each image go into the shared atlas, all of a page onto one shared
    // page, and their coordinates follow. A page that repeats or does not fit there takes its own
    // texture in the cache under its name, as create() would find it.
    static std::unique_ptr<Atlas> createPacked(std::string_view text, const std::vector<const engine::Image*>& images,
                                               engine::RuntimeAtlas& shared);
    // The page image names in order, without building anything.
    static std::vector<std::string> listPageNames(std::string_view text, size_t maxNames = 256,
                                                  size_t maxLength = 255);

    const std::vector<AtlasPage>& pages() const { return _pages; }
    const std::vector<AtlasRegion>& regions() const { return _regions; }
    const AtlasRegion* findRegion(std::string_view name) const;

private:
    // Page textures from the cache, their filter and wrap set; false (one log line) when one is missing.
    bool resolvePages();
    bool packPage(size_t index, const engine::Image& image, engine::RuntimeAtlas& shared);

    std::vector<AtlasPage> _pages;
    std::vector<AtlasRegion> _regions;
};

}  // namespace skel
