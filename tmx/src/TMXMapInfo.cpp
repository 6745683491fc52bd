/*
 * Answers questions about a loaded map: which tileset holds a gid, where its picture lies in the
 * tileset image, what a cell or an object holds. A cell keeps its gid and flip flags in one
 * number, so lookups by gid mask the flags off first. Callers go from gidAt to tilesetForGid, then
 * to that tileset's rectForGid or tileForGid. A miss comes back as null, zero, an empty rectangle
 * or a null Value.
 */
#include "tmx/TMXMapInfo.h"

#include <algorithm>

namespace tmx {

const TMXTileInfo* TMXTilesetInfo::tileForGid(uint32_t gid) const {
    gid &= GID_MASK;
    if (gid < firstGid) return nullptr;
    auto it = tiles.find(gid - firstGid);
    return it == tiles.end() ? nullptr : &it->second;
}

engine::Rect TMXTilesetInfo::rectForGid(uint32_t gid) const {
    gid &= GID_MASK;
    // The firstGid test keeps the unsigned subtraction below from wrapping. With margin 1, spacing
    // 2, 16 x 16 tiles and 8 columns, local id 10 is column 2, row 1: x = 1 + 2 * 18 = 37, y = 1 +
    // 18 = 19.
    if (gid < firstGid || columns <= 0 || isImageCollection()) return engine::Rect::ZERO;
    uint32_t local = gid - firstGid;
    if (tileCount > 0 && local >= uint32_t(tileCount)) return engine::Rect::ZERO;
    float x = float(margin) + float(local % uint32_t(columns)) * (tileSize.width + float(spacing));
    float y = float(margin) + float(local / uint32_t(columns)) * (tileSize.height + float(spacing));
    if (x + tileSize.width > imageSize.width || y + tileSize.height > imageSize.height) return engine::Rect::ZERO;
    return {x, y, tileSize.width, tileSize.height};
}

void TMXTilesetInfo::setImageSize(engine::Size size) {
    imageSize = size;
    // No spacing follows the last column, so one is added back: width 100, margin 1, spacing 2 and
    // tile width 16 give 100 / 18 = 5 columns.
    if (columns == 0 && size.width > 0)
        columns = std::max(0, (int(size.width) - 2 * margin + spacing) / (int(tileSize.width) + spacing));
}

uint32_t TMXLayerInfo::gidAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return tiles[size_t(y) * size_t(width) + size_t(x)] & GID_MASK;
}

uint32_t TMXLayerInfo::flagsAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return tiles[size_t(y) * size_t(width) + size_t(x)] & FLIP_FLAGS;
}

Properties TMXObjectInfo::toValueMap() const {
    Properties all = {{"id", id},       {"name", name},         {"type", type},   {"x", x},
                      {"y", y},         {"width", width},       {"height", height}, {"rotation", rotation},
                      {"visible", visible}};
    if (gid) all["gid"] = int(gid & GID_MASK);
    // Copied last, so a custom property replaces a built-in of the same name, matching the lookup
    // order in getProperty.
    for (const auto& [key, value] : properties) all[key] = value;
    return all;
}

engine::Value TMXObjectInfo::getProperty(const std::string& key) const {
    if (auto it = properties.find(key); it != properties.end()) return it->second;
    if (key == "id") return id;
    if (key == "name") return name;
    if (key == "type") return type;
    if (key == "x") return x;
    if (key == "y") return y;
    if (key == "width") return width;
    if (key == "height") return height;
    if (key == "rotation") return rotation;
    if (key == "visible") return visible;
    if (key == "gid" && gid) return int(gid & GID_MASK);
    return engine::Value::Null;
}

const TMXObjectInfo* TMXObjectGroupInfo::getObject(const std::string& objectName) const {
    for (const auto& object : objects)
        if (object.name == objectName) return &object;
    return nullptr;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    gid &= GID_MASK;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* found = nullptr;
    // Relies on ascending firstGid: with 1 and 101, gid 100 stays with the first tileset and 101
    // takes the second.
    for (const auto& tileset : tilesets)
        if (tileset.firstGid <= gid) found = &tileset;
    return found;
}

const TMXLayerInfo* TMXMapInfo::getLayer(const std::string& layerName) const {
    for (const auto& layer : layers)
        if (layer.name == layerName) return &layer;
    return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::getObjectGroup(const std::string& groupName) const {
    for (const auto& group : objectGroups)
        if (group.name == groupName) return &group;
    return nullptr;
}

}  // namespace tmx
