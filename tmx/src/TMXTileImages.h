#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "tmx/TMXMapInfo.h"

namespace tmx {

// The pictures of a map's tiles: loads each sheet and collection image once (keying out a tileset's
// transparent colour), tells which gids name a real tile, and plays animated tiles on one clock.
class TMXTileImages {
public:
    // The map's tilesets get their image size from the decoded sheet when the file leaves it out.
    explicit TMXTileImages(TMXMapInfo& info);

    enum class Prepared { OK, NO_TILE, FAILED };
    // Loads what the gid (flags ignored) needs, its animation's frames too. NO_TILE: no tileset
    // holds such a tile; FAILED: an image could not be read (logged).
    Prepared prepare(uint32_t gid);

    struct Source {
        engine::Texture2D* texture = nullptr;
        engine::Rect rect;  // pixels, origin top-left
        engine::Vec2 tileOffset;
    };
    // What a prepared gid shows now; false for one that names no tile.
    bool current(uint32_t gid, Source& out) const;
    bool isAnimated(uint32_t gid) const;
    bool hasAnimations() const { return !_animations.empty(); }
    // Moves the clock on; true when some animated tile now shows another frame.
    bool advance(float seconds);
    // How far a tile may reach past its cell: the largest tile shown plus its tileset's offset.
    float reach() const { return _reach; }
    // Whether every tile prepared so far lies inside its cell of that grid: no larger tile and no
    // tileset offset (a square grid lets diagonal flips stay inside too).
    bool fitsCells(const engine::Size& grid) const {
        return !_offsetTiles && _reach <= std::min(grid.width, grid.height);
    }

    // A texture for an image a map names, with the key colour made transparent; tile pictures are
    // sampled nearest so a scaled map shows no seams. Null (one log line) when it cannot be read.
    static engine::Texture2D* loadTexture(const std::string& mapPath, const std::string& path,
                                          const std::optional<engine::Color3B>& transparent, bool nearest);

private:
    struct Animation {
        uint64_t totalMs = 0;
        size_t frame = 0;  // the one shown now
    };
    Prepared prepareStill(const TMXTilesetInfo& tileset, uint32_t gid);
    bool still(const TMXTilesetInfo& tileset, uint32_t gid, Source& out) const;

    TMXMapInfo& _info;
    std::vector<engine::RefPtr<engine::Texture2D>> _sheets;  // by tileset
    std::map<const TMXTileInfo*, engine::RefPtr<engine::Texture2D>> _images;
    std::map<const TMXTileInfo*, Animation> _animations;
    double _clockMs = 0;
    float _reach = 0;
    bool _offsetTiles = false;
};

}  // namespace tmx
