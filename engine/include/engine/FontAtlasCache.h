#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontAtlas.h"

namespace engine {

// The shared glyph atlases, one per font file and face; labels of every size use the same one.
class FontAtlasCache {
public:
    using Loader = std::function<std::vector<uint8_t>(const std::string& path)>;

    static FontAtlasCache& instance();

    // The atlas of the font at that path (as the loader understands it); null when the font cannot
    // be read (one log line per path; the failure is retried on the next ask).
    std::shared_ptr<FontAtlas> getAtlas(const std::string& path, int faceIndex = 0);

    // Where font bytes come from; by default (or given null) the file system, read as glyphs are
    // asked for rather than whole.
    void setLoader(Loader loader);
    // Drops atlases that no label holds any more.
    void removeUnused();
    void clear();
    // Forgets every page texture; call before the GL context goes away (they are remade on use).
    void releaseTextures();
    size_t size() const { return _atlases.size(); }

private:
    FontAtlasCache();

    Loader _loader;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontAtlas>> _atlases;
};

}  // namespace engine
