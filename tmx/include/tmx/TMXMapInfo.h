#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Value.h"

namespace tmx {

// Custom properties by name. Types map as: string, color ("#AARRGGBB"), file (as written) -> string;
// int, object (the referenced object's id) -> int; float -> float; bool -> bool. Members of a
// class-typed property appear flattened as "property.member".
using Properties = std::map<std::string, engine::Value>;

// The top bits of a gid as the editor stores them.
inline constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
inline constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
inline constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
// Only meaningful on hexagonal maps; masked out of the gid and otherwise ignored.
inline constexpr uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;
inline constexpr uint32_t FLIP_FLAGS = FLIPPED_HORIZONTALLY | FLIPPED_VERTICALLY | FLIPPED_DIAGONALLY;
inline constexpr uint32_t GID_MASK = 0x0FFFFFFFu;

// The most tile cells a map may hold over all its tile layers (16 MiB of gids). Maps beyond it are
// refused before any tile data is read; the game's levels use a few thousand.
inline constexpr size_t MAX_MAP_TILES = size_t(1) << 22;

// One step of an animated tile: a tile of the same tileset shown for durationMs.
struct TMXAnimationFrame {
    uint32_t tileId = 0;
    uint32_t durationMs = 0;
};

struct TMXTileInfo {
    uint32_t id = 0;  // local to its tileset
    std::string type;
    std::string image;  // image-collection tilesets: the tile's own image, resolved
    engine::Size imageSize;
    // The part of the image the tile shows, origin top-left; zero size for the whole image.
    engine::Rect imageRect;
    std::optional<engine::Color3B> transparentColor;  // the image's "trans" key colour
    std::vector<TMXAnimationFrame> animation;          // empty for a still tile
    Properties properties;
};

struct TMXTilesetInfo {
    std::string name;
    std::string source;  // the external .tsx file, resolved; empty for an embedded tileset
    uint32_t firstGid = 0;
    engine::Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    engine::Vec2 tileOffset;  // as written: x right, y down
    std::string image;        // resolved path of the sheet; empty for an image collection
    engine::Size imageSize;   // zero when the file does not say; the map node takes the decoded size
    std::optional<engine::Color3B> transparentColor;  // pixels of this colour become transparent
    Properties properties;
    std::map<uint32_t, TMXTileInfo> tiles;  // tiles with their own data (image, type, properties)

    bool isImageCollection() const { return image.empty(); }
    // Sets the sheet's size and, when the file gave no column count, the columns it holds.
    void setImageSize(engine::Size size);
    // The tile of a gid (flags already removed), or null when it carries no extra data.
    const TMXTileInfo* tileForGid(uint32_t gid) const;
    // The tile's rectangle in the sheet in pixels, origin top-left; zero for gids outside the sheet.
    engine::Rect rectForGid(uint32_t gid) const;
};

struct TMXLayerInfo {
    std::string name;
    int id = 0;
    int width = 0;
    int height = 0;
    // Row-major from the top row, each entry the gid with its flip bits as stored.
    std::vector<uint32_t> tiles;
    float opacity = 1.f;
    bool visible = true;
    engine::Vec2 offset;  // pixels, x right, y down (group offsets added)
    // Multiplies the layer's pixels; groups' tints are folded in. Its alpha scales colour and alpha
    // alike, as the editor draws it.
    engine::Color4B tint{255, 255, 255, 255};
    Properties properties;

    // Column x, row y counted from the top; 0 outside the layer.
    uint32_t gidAt(int x, int y) const;
    uint32_t flagsAt(int x, int y) const;
};

struct TMXImageLayerInfo {
    std::string name;
    int id = 0;
    std::string image;  // resolved
    engine::Size imageSize;
    float opacity = 1.f;
    bool visible = true;
    bool repeatX = false;
    bool repeatY = false;
    engine::Vec2 offset;  // pixels, x right, y down
    engine::Color4B tint{255, 255, 255, 255};
    std::optional<engine::Color3B> transparentColor;
    Properties properties;
};

// Objects are reported in the space the layers are drawn in: origin at the map's bottom-left, y up.
// (x, y) is the bottom-left corner of the object's box (for points, the point).
struct TMXObjectInfo {
    enum class Shape { RECTANGLE, ELLIPSE, POINT, POLYGON, POLYLINE, TILE, TEXT };

    int id = 0;
    std::string name;
    std::string type;  // "type", or "class" as newer editors write it
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;
    float rotation = 0.f;  // degrees clockwise, as written
    uint32_t gid = 0;      // tile objects, with flip bits
    bool visible = true;
    Shape shape = Shape::RECTANGLE;
    std::vector<engine::Vec2> points;  // polygon and polyline points relative to (x, y), y up
    Properties properties;

    // A custom property, or one of "id", "name", "type", "x", "y", "width", "height", "rotation",
    // "gid", "visible" (custom properties win); Null when absent.
    engine::Value getProperty(const std::string& key) const;
    // Every custom property plus the standard attributes above, in one map.
    Properties toValueMap() const;
};

struct TMXObjectGroupInfo {
    std::string name;
    int id = 0;
    float opacity = 1.f;
    bool visible = true;
    engine::Vec2 offset;  // pixels, x right, y down
    engine::Color4B tint{255, 255, 255, 255};
    // "index": tile objects draw in file order; otherwise ("topdown") by their y, lowest last.
    bool drawInFileOrder = false;
    Properties properties;
    std::vector<TMXObjectInfo> objects;  // in file order

    // The first object of that name, or null.
    const TMXObjectInfo* getObject(const std::string& objectName) const;
};

// One tile, image or object layer, in the order they are drawn (first is bottom).
struct TMXDrawLayer {
    enum class Kind { TILES, IMAGE, OBJECTS };
    Kind kind = Kind::TILES;
    size_t index = 0;  // into TMXMapInfo::layers, imageLayers or objectGroups
};

struct TMXMapInfo {
    std::string path;  // the map file as it was named to the parser
    int width = 0;     // in tiles
    int height = 0;
    engine::Size tileSize;
    std::string backgroundColor;  // as written, empty when unset
    Properties properties;
    std::vector<TMXTilesetInfo> tilesets;  // by ascending first gid
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXImageLayerInfo> imageLayers;
    std::vector<TMXDrawLayer> drawOrder;
    std::vector<TMXObjectGroupInfo> objectGroups;  // in file order

    engine::Size getMapPixelSize() const { return {width * tileSize.width, height * tileSize.height}; }
    // The tileset a gid (flags masked off) belongs to, or null.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
    const TMXLayerInfo* getLayer(const std::string& layerName) const;
    const TMXObjectGroupInfo* getObjectGroup(const std::string& groupName) const;
};

}  // namespace tmx
