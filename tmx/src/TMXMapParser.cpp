/*
 * Turns map XML into a TMXMapInfo in one pass over a pugixml document. parseFile fetches the text
 * and hands it to parseString, which runs a short-lived parser through parseMap: map attributes
 * first, then tilesets, then a count of the cells, then the layers. That order matters, because
 * layers are cut to the map's size and object templates look up tilesets already in the map.
 * Failures go through fail, which keeps the first message, and the false it returns unwinds the
 * callers until parseString logs it. Object positions and points are turned from y down to y up on
 * the way.
 */
#include "tmx/TMXMapParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "tmx/TMXPath.h"
#include "tmx/TMXTileDecoder.h"

namespace tmx {

namespace {

// Bounds the recursion of countLayerTiles and parseLayers. The map itself takes the first level,
// so 31 groups may nest and a 32nd is refused.
constexpr int MAX_GROUP_DEPTH = 32;

// The whole text has to be one number in the range of T: "", " 12", "12px" and, for an unsigned T,
// "-1" all give nullopt, as does a value that overflows.
template <typename T>
std::optional<T> parseNumber(const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || ptr == text) return std::nullopt;
    return value;
}

// The attribute's value, `fallback` when absent, nullopt when present but not a number.
template <typename T>
std::optional<T> numberAttr(const pugi::xml_node& node, const char* name, T fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    // Present but empty is not the same as absent: an empty width goes on to parseNumber and comes
    // back as nullopt, not as the fallback.
    if (!attr) return fallback;
    return parseNumber<T>(attr.value());
}

// Takes both spellings because attributes and custom properties share it. The match is exact, so
// "True" or an empty text is nullopt.
std::optional<bool> parseBool(const char* text) {
    if (!std::strcmp(text, "1") || !std::strcmp(text, "true")) return true;
    if (!std::strcmp(text, "0") || !std::strcmp(text, "false")) return false;
    return std::nullopt;
}

std::optional<bool> boolAttr(const pugi::xml_node& node, const char* name, bool fallback) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return fallback;
    return parseBool(attr.value());
}

// The class is stored under "type" or "class"; a non-empty "type" wins, and both missing gives an
// empty string.
std::string typeOf(const pugi::xml_node& node) {
    std::string type = node.attribute("type").value();
    return type.empty() ? node.attribute("class").value() : type;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#AARRGGBB", "#RRGGBB" (opaque), the '#' optional; nullopt for anything else.
std::optional<engine::Color4B> parseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Held as alpha, red, green, blue, with alpha preset to opaque. Six digits start writing at
    // red, eight at alpha: "#FF8000" becomes (255, 128, 0, 255) and "#80FF0000" becomes (255, 0,
    // 0, 128).
    uint8_t bytes[4] = {255, 0, 0, 0};
    uint8_t* out = text.size() == 8 ? bytes : bytes + 1;
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        *out++ = uint8_t(hi * 16 + lo);
    }
    return engine::Color4B(bytes[1], bytes[2], bytes[3], bytes[0]);
}

// Treats 0 to 255 as 0 to 1 and rounds to nearest. 255 is neutral, as (255 * b + 127) / 255 is b
// again; 128 by 128 gives 16511 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); }

engine::Color4B multiply(const engine::Color4B& a, const engine::Color4B& b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b), multiply(a.a, b.a)};
}

// Points are pairs split by whitespace, relative to the object. Their y is negated to point up, so
// "0,0 16,8" ends at (16, -8). Empty text gives an empty list, not a failure.
std::optional<std::vector<engine::Vec2>> parsePoints(const char* text) {
    std::vector<engine::Vec2> points;
    std::istringstream in(text);
    std::string pair;
    while (in >> pair) {
        auto comma = pair.find(',');
        if (comma == std::string::npos) return std::nullopt;
        auto x = parseNumber<float>(pair.substr(0, comma).c_str());
        // Takes all that follows the first comma, so a triple such as "1,2,3" is refused by
        // parseNumber.
        auto y = parseNumber<float>(pair.substr(comma + 1).c_str());
        if (!x || !y) return std::nullopt;
        points.push_back({*x, -*y});
    }
    return points;
}

}  // namespace

// Keeps a reference to the reader, not a copy, so the reader has to outlive the parser.
// parseString meets this by keeping the parser local.
TMXMapParser::TMXMapParser(const FileReader& read) : _read(read) {}

// Defined here because the header only declares pugi::xml_document, and destroying the unique_ptrs
// in _templates needs the complete type.
TMXMapParser::~TMXMapParser() = default;

// The first message stays because it comes from the spot that failed; later calls while unwinding
// cannot replace it. Returning false lets callers write return fail(...).
bool TMXMapParser::fail(std::string message) {
    if (_error.empty()) _error = std::move(message);
    return false;
}

std::unique_ptr<TMXMapInfo> TMXMapParser::parseFile(const std::string& mapName, const FileReader& read) {
    // Calling an empty std::function would throw, so a missing reader is treated as a file that
    // cannot be read. No parser exists yet to hold the message, hence the log right here.
    auto text = read ? read(mapName) : std::nullopt;
    if (!text) {
        engine::log("tmx: %s: cannot read the map file", mapName.c_str());
        return nullptr;
    }
    return parseString(*text, mapName, read);
}

std::unique_ptr<TMXMapInfo> TMXMapParser::parseString(const std::string& xml, const std::string& mapName,
                                                      const FileReader& read) {
    TMXMapParser parser(read);
    auto info = std::make_unique<TMXMapInfo>();
    // Set before parsing: tileset, image and template references are resolved against this path,
    // and the log line for a cut layer prints it.
    info->path = mapName;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        parser.fail(std::string("XML error: ") + result.description() + " at byte " +
                    std::to_string(result.offset));
    } else {
        // Without a map element child() gives a null node, which parseMap refuses.
        parser.parseMap(doc.child("map"), *info);
    }
    // The result of parseMap is not looked at; a non-empty _error is the sign of failure. A new
    // path that returns false must therefore call fail first, or a half-filled map would be handed
    // out.
    if (!parser._error.empty()) {
        engine::log("tmx: %s: %s", mapName.c_str(), parser._error.c_str());
        return nullptr;
    }
    return info;
}

TMXMapParser::FileReader TMXMapParser::directoryReader(const std::string& root) {
    // Captures the root by value, so the reader stays usable after the caller's string is gone.
    return [root](const std::string& name) -> std::optional<std::string> {
        // With no referring file the name is normalised against the root itself, and an empty
        // result means it was refused.
        std::string safe = TMXPath::resolve("", name);
        if (safe.empty() || safe.front() == '/') return std::nullopt;
        // Binary mode keeps the bytes as stored, without newline translation. An empty file gives
        // an empty string, not nullopt.
        std::ifstream in(root + "/" + safe, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream out;
        out << in.rdbuf();
        if (in.bad()) return std::nullopt;
        return out.str();
    };
}

bool TMXMapParser::parseMap(const pugi::xml_node& map, TMXMapInfo& info) {
    if (!map) return fail("no <map> element");
    std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") return fail("orientation \"" + orientation + "\" is not supported");
    auto infinite = boolAttr(map, "infinite", false);
    if (!infinite) return fail("bad \"infinite\" attribute");
    if (*infinite) return fail("infinite maps are not supported");

    auto width = numberAttr<int>(map, "width", 0), height = numberAttr<int>(map, "height", 0);
    auto tileWidth = numberAttr<int>(map, "tilewidth", 0), tileHeight = numberAttr<int>(map, "tileheight", 0);
    // A missing attribute falls back to 0 and so fails the same test as a zero or negative one.
    // Later code divides by the tile size and indexes by the map size, and counts on both being
    // positive.
    if (!width || !height || !tileWidth || !tileHeight || *width <= 0 || *height <= 0 || *tileWidth <= 0 ||
        *tileHeight <= 0)
        return fail("map size and tile size must be positive numbers");
    // Multiplied as size_t because the product of two valid ints can pass the range of int, as
    // 65536 x 65536 does.
    if (size_t(*width) * size_t(*height) > MAX_MAP_TILES)
        return fail("map is too large: " + std::to_string(*width) + " x " + std::to_string(*height) +
                    " tiles, at most " + std::to_string(MAX_MAP_TILES) + " may be loaded");
    info.width = *width;
    info.height = *height;
    info.tileSize = {float(*tileWidth), float(*tileHeight)};
    info.backgroundColor = map.attribute("backgroundcolor").value();
    if (!parseProperties(map, info.properties)) return false;

    for (const pugi::xml_node& child : map.children("tileset")) {
        TMXTilesetInfo tileset;
        if (!parseTilesetRef(child, info.path, tileset)) return false;
        info.tilesets.push_back(std::move(tileset));
    }
    // TMXMapInfo::tilesetForGid takes the last tileset whose firstGid is not above the gid, which
    // is right only in ascending order. Sorting also puts equal first gids side by side, so the
    // loop below need only compare neighbours.
    std::stable_sort(info.tilesets.begin(), info.tilesets.end(),
                     [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });
    for (size_t i = 1; i < info.tilesets.size(); ++i)
        if (info.tilesets[i].firstGid == info.tilesets[i - 1].firstGid)
            return fail("two tilesets share first gid " + std::to_string(info.tilesets[i].firstGid));

    // Refused before any tile data is decoded, so a short file cannot claim a huge allocation.
    size_t cells = 0;
    if (!countLayerTiles(map, info, cells)) return false;
    // Both walks over the layers share this counter, and parseLayers has to start again from the
    // map's own level.
    _depth = 0;
    return parseLayers(map, info.path, info, Inherited{});
}

// Walks groups the way parseLayers does but reads only sizes, adding to the one total in cells. A
// failure leaves _depth raised, which does no harm because the parse ends there.
bool TMXMapParser::countLayerTiles(const pugi::xml_node& parent, const TMXMapInfo& info, size_t& cells) {
    if (++_depth > MAX_GROUP_DEPTH) return fail("layer groups nest too deeply");
    for (const pugi::xml_node& child : parent.children()) {
        if (!std::strcmp(child.name(), "group")) {
            if (!countLayerTiles(child, info, cells)) return false;
        } else if (!std::strcmp(child.name(), "layer")) {
            // Layers beyond the map are cut to it (parseTileLayer), so the map bounds what each keeps.
            auto width = numberAttr<int>(child, "width", 0), height = numberAttr<int>(child, "height", 0);
            if (!width || !height || *width <= 0 || *height <= 0)
                return fail(std::string("layer \"") + child.attribute("name").value() + "\": bad size");
            // Counts what is kept after the cut: on a 100 x 100 map a 120 x 50 layer adds 100 * 50
            // = 5000. Testing the total after each layer stops the walk as soon as the limit is
            // passed.
            cells += size_t(std::min(*width, info.width)) * size_t(std::min(*height, info.height));
            if (cells > MAX_MAP_TILES)
                return fail("map is too large: its layers hold more than " + std::to_string(MAX_MAP_TILES) +
                            " tiles");
        }
    }
    --_depth;
    return true;
}

bool TMXMapParser::parseTilesetRef(const pugi::xml_node& node, const std::string& mapName, TMXTilesetInfo& out) {
    // The first gid is read from the map's own element even for an external tileset, since it
    // depends on where the map placed it. Zero is refused because gid 0 means an empty cell.
    auto firstGid = numberAttr<uint32_t>(node, "firstgid", 0);
    if (!firstGid || *firstGid == 0 || *firstGid > GID_MASK) return fail("tileset without a valid firstgid");
    pugi::xml_attribute source = node.attribute("source");
    if (!source) {
        // parseTileset checks tile ids against firstGid, so it is set before the call on both
        // paths.
        out.firstGid = *firstGid;
        return parseTileset(node, mapName, out);
    }
    std::string path = TMXPath::resolve(mapName, source.value());
    if (path.empty()) return fail(std::string("tileset source \"") + source.value() + "\" leaves the asset root");
    auto text = _read ? _read(path) : std::nullopt;
    if (!text) return fail("cannot read tileset \"" + path + "\"");
    // Nodes are handles into this document, so it has to live until parseTileset returns. What is
    // kept is copied into out.
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text->data(), text->size());
    if (!result) return fail("tileset \"" + path + "\": XML error: " + result.description());
    pugi::xml_node root = doc.child("tileset");
    if (!root) return fail("tileset \"" + path + "\" has no <tileset> element");
    // Set only for external tilesets. applyTemplate compares this path to find the tileset that a
    // template's tile belongs to.
    out.source = path;
    out.firstGid = *firstGid;
    // Images in an external tileset are relative to the tileset file, not the map: "grass.png"
    // named by "tiles/ground.tsx" is "tiles/grass.png".
    return parseTileset(root, path, out);
}

bool TMXMapParser::parseTileset(const pugi::xml_node& node, const std::string& fileName, TMXTilesetInfo& out) {
    out.name = node.attribute("name").value();
    auto tileWidth = numberAttr<int>(node, "tilewidth", 0), tileHeight = numberAttr<int>(node, "tileheight", 0);
    auto spacing = numberAttr<int>(node, "spacing", 0), margin = numberAttr<int>(node, "margin", 0);
    auto tileCount = numberAttr<int>(node, "tilecount", 0), columns = numberAttr<int>(node, "columns", 0);
    if (!tileWidth || !tileHeight || *tileWidth <= 0 || *tileHeight <= 0)
        return fail("tileset \"" + out.name + "\": tile size must be positive");
    if (!spacing || !margin || !tileCount || !columns || *spacing < 0 || *margin < 0 || *tileCount < 0 ||
        *columns < 0)
        return fail("tileset \"" + out.name + "\": bad spacing, margin, tilecount or columns");
    out.tileSize = {float(*tileWidth), float(*tileHeight)};
    out.spacing = *spacing;
    out.margin = *margin;
    out.tileCount = *tileCount;
    out.columns = *columns;
    if (pugi::xml_node offset = node.child("tileoffset")) {
        auto x = numberAttr<float>(offset, "x", 0.f), y = numberAttr<float>(offset, "y", 0.f);
        if (!x || !y) return fail("tileset \"" + out.name + "\": bad tile offset");
        out.tileOffset = {*x, *y};
    }
    if (!parseProperties(node, out.properties)) return false;
    if (pugi::xml_node image = node.child("image")) {
        engine::Size size;
        if (!parseImage(image, fileName, out.image, size, out.transparentColor)) return false;
        // When columns is 0 this works it out from the tile width, margin and spacing, so those
        // have to be stored in out before.
        out.setImageSize(size);
    }
    for (const pugi::xml_node& child : node.children("tile")) {
        TMXTileInfo tile;
        auto id = numberAttr<uint32_t>(child, "id", GID_MASK + 1);
        // Keeps firstGid + id within GID_MASK, clear of the flip flags. The subtraction cannot
        // wrap, as parseTilesetRef has refused a firstGid above the mask. A missing id falls back
        // to GID_MASK + 1 and fails here too.
        if (!id || *id > GID_MASK - out.firstGid) return fail("tileset \"" + out.name + "\": tile without a valid id");
        tile.id = *id;
        tile.type = typeOf(child);
        if (!parseProperties(child, tile.properties)) return false;
        if (pugi::xml_node image = child.child("image"))
            if (!parseImage(image, fileName, tile.image, tile.imageSize, tile.transparentColor)) return false;
        for (const pugi::xml_node& frame : child.child("animation").children("frame")) {
            // Frames name tiles by local id, so they get the same range test as the tile's own id.
            // A missing duration is kept as 0.
            auto tileId = numberAttr<uint32_t>(frame, "tileid", GID_MASK + 1);
            auto duration = numberAttr<uint32_t>(frame, "duration", 0);
            if (!tileId || *tileId > GID_MASK - out.firstGid || !duration)
                return fail("tileset \"" + out.name + "\": tile " + std::to_string(tile.id) +
                            " has a bad animation frame");
            tile.animation.push_back({*tileId, *duration});
        }
        // Newer editors let a collection tile show part of its image; the size defaults to the image's.
        if (child.attribute("x") || child.attribute("y") || child.attribute("width") || child.attribute("height")) {
            // Has to come after parseImage, whose size is the fallback for width and height. When
            // the image states no size, both must be written here or the test below refuses the
            // tile.
            auto x = numberAttr<int>(child, "x", 0), y = numberAttr<int>(child, "y", 0);
            auto w = numberAttr<int>(child, "width", int(tile.imageSize.width));
            auto h = numberAttr<int>(child, "height", int(tile.imageSize.height));
            if (!x || !y || !w || !h || *x < 0 || *y < 0 || *w <= 0 || *h <= 0)
                return fail("tileset \"" + out.name + "\": tile " + std::to_string(tile.id) +
                            " has a bad sub-rectangle");
            tile.imageRect = {float(*x), float(*y), float(*w), float(*h)};
        }
        // Keyed by local id, which is how tileForGid looks it up. Should an id appear twice, the
        // later element replaces the earlier one whole.
        out.tiles[tile.id] = std::move(tile);
    }
    return true;
}

bool TMXMapParser::parseImage(const pugi::xml_node& image, const std::string& fileName, std::string& path,
                              engine::Size& size, std::optional<engine::Color3B>& transparent) {
    pugi::xml_attribute source = image.attribute("source");
    if (!source) return fail("image without a source (embedded images are not supported)");
    // Resolved against the file that holds the element: the map for image layers and embedded
    // tilesets, the tileset file for external ones.
    path = TMXPath::resolve(fileName, source.value());
    if (path.empty()) return fail(std::string("image \"") + source.value() + "\" leaves the asset root");
    // The size is optional; a missing width or height is stored as 0.
    auto width = numberAttr<int>(image, "width", 0), height = numberAttr<int>(image, "height", 0);
    if (!width || !height || *width < 0 || *height < 0) return fail("image \"" + path + "\": bad size");
    size = {float(*width), float(*height)};
    if (pugi::xml_attribute trans = image.attribute("trans")) {
        // RRGGBB only: a key colour has no alpha.
        const std::string_view text = trans.value();
        auto color = parseColor(text);
        // parseColor accepts eight digits as well, so the length without the '#' is tested too:
        // "#FF00FF" gives 7 - 1 = 6. The colour test comes first because it rejects empty text, on
        // which front() may not be called.
        if (!color || text.size() - (text.front() == '#') != 6)
            return fail("image \"" + path + "\": bad transparent colour \"" + trans.value() + "\"");
        transparent = engine::Color3B(*color);
    }
    return true;
}

bool TMXMapParser::parseLayers(const pugi::xml_node& parent, const std::string& mapName, TMXMapInfo& info,
                               const Inherited& from) {
    if (++_depth > MAX_GROUP_DEPTH) return fail("layer groups nest too deeply");
    for (const pugi::xml_node& child : parent.children()) {
        std::string kind = child.name();
        // Other children, such as tilesets and properties, are passed over without an error.
        if (kind != "layer" && kind != "imagelayer" && kind != "objectgroup" && kind != "group") continue;
        auto offsetX = numberAttr<float>(child, "offsetx", 0.f), offsetY = numberAttr<float>(child, "offsety", 0.f);
        auto layerOpacity = numberAttr<float>(child, "opacity", 1.f);
        auto layerVisible = boolAttr(child, "visible", true);
        auto id = numberAttr<int>(child, "id", 0);
        std::string name = child.attribute("name").value();
        // White is neutral in multiply, so a layer without a tint keeps that of its groups.
        std::optional<engine::Color4B> tint = engine::Color4B::WHITE;
        if (pugi::xml_attribute tintAttr = child.attribute("tintcolor")) tint = parseColor(tintAttr.value());
        if (!offsetX || !offsetY || !layerOpacity || !layerVisible || !id || !tint)
            return fail(kind + " \"" + name + "\": bad id, offset, opacity, visibility or tint colour");
        // Offsets add up, opacities and tints multiply, and one hidden group hides all inside it.
        // A layer at offset (5, 0) with opacity 0.5, in a group at (10, 0) with 0.5, ends at (15,
        // 0) with 0.25. Offsets keep the sign they have in the file.
        const Inherited here{from.offset + engine::Vec2{*offsetX, *offsetY},
                             from.opacity * std::clamp(*layerOpacity, 0.f, 1.f), from.visible && *layerVisible,
                             multiply(from.tint, *tint)};

        if (kind == "group") {
            // A group leaves no entry in the map; it only shapes what its children inherit.
            // Recursing at this point keeps its layers at the group's place in the draw order.
            if (!parseLayers(child, mapName, info, here)) return false;
            continue;
        }
        if (kind == "layer") {
            TMXLayerInfo layer;
            layer.name = name;
            layer.id = *id;
            layer.offset = here.offset;
            layer.opacity = here.opacity;
            layer.visible = here.visible;
            layer.tint = here.tint;
            if (!parseProperties(child, layer.properties) || !parseTileLayer(child, info, layer)) return false;
            // The index is the size of the list before the push, so it names the layer added on
            // the next line. The other two kinds do the same with their own lists, and drawOrder
            // alone records how the three interleave.
            info.drawOrder.push_back({TMXDrawLayer::Kind::TILES, info.layers.size()});
            info.layers.push_back(std::move(layer));
        } else if (kind == "imagelayer") {
            TMXImageLayerInfo layer;
            layer.name = name;
            layer.id = *id;
            layer.offset = here.offset;
            layer.opacity = here.opacity;
            layer.visible = here.visible;
            layer.tint = here.tint;
            auto repeatX = boolAttr(child, "repeatx", false), repeatY = boolAttr(child, "repeaty", false);
            if (!repeatX || !repeatY) return fail("image layer \"" + name + "\": bad repeat flags");
            layer.repeatX = *repeatX;
            layer.repeatY = *repeatY;
            if (!parseProperties(child, layer.properties)) return false;
            // An image layer may be left without an image in the editor; it then draws nothing.
            if (pugi::xml_node image = child.child("image"); image && image.attribute("source").value()[0])
                if (!parseImage(image, mapName, layer.image, layer.imageSize, layer.transparentColor)) return false;
            info.drawOrder.push_back({TMXDrawLayer::Kind::IMAGE, info.imageLayers.size()});
            info.imageLayers.push_back(std::move(layer));
        } else {
            TMXObjectGroupInfo group;
            group.name = name;
            group.id = *id;
            group.offset = here.offset;
            group.opacity = here.opacity;
            group.visible = here.visible;
            group.tint = here.tint;
            // Any other value, or none, leaves this false.
            group.drawInFileOrder = std::string(child.attribute("draworder").value()) == "index";
            if (!parseObjectGroup(child, info, group)) return false;
            info.drawOrder.push_back({TMXDrawLayer::Kind::OBJECTS, info.objectGroups.size()});
            info.objectGroups.push_back(std::move(group));
        }
    }
    --_depth;
    return true;
}

bool TMXMapParser::parseTileLayer(const pugi::xml_node& node, const TMXMapInfo& info, TMXLayerInfo& out) {
    auto width = numberAttr<int>(node, "width", 0), height = numberAttr<int>(node, "height", 0);
    if (!width || !height || *width <= 0 || *height <= 0) return fail("layer \"" + out.name + "\": bad size");
    // A layer bigger than its map holds more cells than it may: its data must still be whole, but
    // only the part over the map is kept (all the editor shows). Bounded by the map's own limit.
    if (size_t(*width) * size_t(*height) > MAX_MAP_TILES) return fail("layer \"" + out.name + "\" is too large");
    out.width = *width;
    out.height = *height;
    const size_t count = size_t(*width) * size_t(*height);

    pugi::xml_node data = node.child("data");
    if (!data) return fail("layer \"" + out.name + "\" has no <data>");
    if (data.child("chunk")) return fail("layer \"" + out.name + "\" is stored in chunks (infinite map)");
    std::string encoding = data.attribute("encoding").value();
    std::string compression = data.attribute("compression").value();
    std::string error;
    std::optional<std::vector<uint32_t>> gids;
    if (encoding == "csv") {
        gids = TMXTileDecoder::decodeCsv(data.child_value(), count, error);
    } else if (encoding == "base64") {
        gids = TMXTileDecoder::decodeBase64(data.child_value(), compression, count, error);
    } else if (encoding.empty()) {
        // Without an encoding each cell is a tile element, and a missing gid means an empty cell.
        // The count is tested before each push, so the list never outgrows what was reserved.
        gids.emplace();
        gids->reserve(count);
        for (const pugi::xml_node& tile : data.children("tile")) {
            auto gid = numberAttr<uint32_t>(tile, "gid", 0);
            if (!gid) return fail("layer \"" + out.name + "\": bad tile gid");
            if (gids->size() == count) return fail("layer \"" + out.name + "\": more tiles than the layer holds");
            gids->push_back(*gid);
        }
        if (gids->size() != count) return fail("layer \"" + out.name + "\": fewer tiles than the layer holds");
    } else {
        return fail("layer \"" + out.name + "\": unknown encoding \"" + encoding + "\"");
    }
    // Only the decoders can leave gids empty, and they put the reason in error.
    if (!gids) return fail("layer \"" + out.name + "\": " + error);
    // The flip flags stay in the stored values; gidAt and flagsAt separate them on reading.
    out.tiles = std::move(*gids);
    if (out.width > info.width || out.height > info.height) {
        engine::log("tmx: %s: layer \"%s\" is %d x %d tiles, larger than the %d x %d map; cut to the map",
                    info.path.c_str(), out.name.c_str(), out.width, out.height, info.width, info.height);
        const int keptWidth = std::min(out.width, info.width), keptHeight = std::min(out.height, info.height);
        // Packs the kept rows together in place. Going from the top is what makes this work, since
        // a row's target never lies past its source: from width 4 to 3, row 1 moves from index 4
        // to 3 and row 2 from 8 to 6, so no row is overwritten before it is read.
        for (int row = 0; row < keptHeight; ++row)
            std::copy_n(out.tiles.begin() + ptrdiff_t(row) * out.width, keptWidth,
                        out.tiles.begin() + ptrdiff_t(row) * keptWidth);
        out.tiles.resize(size_t(keptWidth) * size_t(keptHeight));
        out.tiles.shrink_to_fit();
        // Changed only after the loop, which still steps through the source rows by the old width.
        out.width = keptWidth;
        out.height = keptHeight;
    }
    return true;
}

bool TMXMapParser::parseObjectGroup(const pugi::xml_node& node, const TMXMapInfo& info, TMXObjectGroupInfo& out) {
    if (!parseProperties(node, out.properties)) return false;
    const float mapHeight = info.getMapPixelSize().height;
    for (const pugi::xml_node& child : node.children("object")) {
        TMXObjectInfo object;
        // Declared outside the if because source may point into it and must stay valid through
        // parseObject.
        pugi::xml_document merged;
        pugi::xml_node source = child;
        if (child.attribute("template")) {
            if (!applyTemplate(child, info, merged)) return false;
            // applyTemplate appends the merged object as the only child of this document.
            source = merged.first_child();
        }
        if (!parseObject(source, mapHeight, object)) return false;
        out.objects.push_back(std::move(object));
    }
    return true;
}

const pugi::xml_document* TMXMapParser::templateDocument(const std::string& path) {
    // Keyed by the resolved path, so different spellings of one file share an entry. The documents
    // belong to _templates and the pointers hold for the life of the parser. Failures are not
    // stored, since the first one ends the parse.
    if (auto it = _templates.find(path); it != _templates.end()) return it->second.get();
    auto text = _read ? _read(path) : std::nullopt;
    if (!text) {
        fail("cannot read object template \"" + path + "\"");
        return nullptr;
    }
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result result = doc->load_buffer(text->data(), text->size());
    if (!result) {
        fail("object template \"" + path + "\": XML error: " + result.description());
        return nullptr;
    }
    return _templates.emplace(path, std::move(doc)).first->second.get();
}

// An object placed from a template stores only what differs from it: the template's object with
// the instance's attributes, shape and properties laid over it.
bool TMXMapParser::applyTemplate(const pugi::xml_node& instance, const TMXMapInfo& info, pugi::xml_document& merged) {
    const std::string reference = instance.attribute("template").value();
    const std::string path = TMXPath::resolve(info.path, reference);
    if (path.empty()) return fail("object template \"" + reference + "\" leaves the asset root");
    const pugi::xml_document* doc = templateDocument(path);
    if (!doc) return false;
    const pugi::xml_node root = doc->child("template");
    const pugi::xml_node base = root.child("object");
    if (!base) return fail("object template \"" + path + "\" has no <object>");
    // A deep copy: the cached template serves other objects too and must not change.
    pugi::xml_node object = merged.append_copy(base);

    // "type" and "class" are one attribute under two names.
    if (instance.attribute("type") || instance.attribute("class")) {
        // Both names go, because typeOf prefers "type": a template with type "door" would
        // otherwise hide an instance's class "gate".
        object.remove_attribute("type");
        object.remove_attribute("class");
    }
    for (const pugi::xml_attribute& attr : instance.attributes()) {
        // The merged object must not carry the reference. The instance's other attributes, such as
        // its id and position, replace the template's or are added.
        if (!std::strcmp(attr.name(), "template")) continue;
        pugi::xml_attribute target = object.attribute(attr.name());
        if (!target) target = object.append_attribute(attr.name());
        target.set_value(attr.value());
    }

    // A template's tile refers to the template's own tileset; find where the map put it.
    if (!instance.attribute("gid") && base.attribute("gid")) {
        // A gid on the instance itself already uses the map's numbering and is left alone. For the
        // template's, with gid 5 and firstgid 1 the local id is 4; if the map has that tileset at
        // 101, the object gets 105 with its flip flags put back.
        const pugi::xml_node tileset = root.child("tileset");
        auto gid = parseNumber<uint32_t>(base.attribute("gid").value());
        auto first = numberAttr<uint32_t>(tileset, "firstgid", 0);
        // Resolved against the template file, giving the same normalised form as
        // TMXTilesetInfo::source. Embedded tilesets have an empty source, so the loop below
        // refuses to match on an empty one.
        const std::string source = TMXPath::resolve(path, tileset.attribute("source").value());
        const TMXTilesetInfo* inMap = nullptr;
        for (const auto& candidate : info.tilesets)
            if (!source.empty() && candidate.source == source) inMap = &candidate;
        // The last test keeps the subtraction below from wrapping when the gid lies under the
        // template's first gid.
        if (!gid || !first || !inMap || (*gid & GID_MASK) < *first)
            return fail("object template \"" + path + "\": its tile's tileset is not in the map");
        const uint32_t local = (*gid & GID_MASK) - *first;
        object.attribute("gid").set_value(((inMap->firstGid + local) & GID_MASK) | (*gid & ~GID_MASK));
    }

    const char* shapes[] = {"point", "ellipse", "polygon", "polyline", "text"};
    // An instance without a shape element keeps the template's shape.
    bool instanceShape = false;
    for (const char* shape : shapes) instanceShape = instanceShape || instance.child(shape);
    if (instanceShape) {
        // The template's shapes have to go first: parseObject tests for a point before a polygon,
        // so a leftover point would win over the instance's polygon. remove_child takes one
        // element at a time, hence the inner loop.
        for (const char* shape : shapes)
            while (object.remove_child(shape)) {
            }
        for (const char* shape : shapes)
            if (pugi::xml_node own = instance.child(shape)) object.append_copy(own);
    }

    if (const pugi::xml_node own = instance.child("properties")) {
        pugi::xml_node target = object.child("properties");
        if (!target) target = object.prepend_child("properties");
        for (const pugi::xml_node& property : own.children("property")) {
            const char* name = property.attribute("name").value();
            // Drops the template's property of that name, so that the instance's value is the one
            // left; properties it does not name stay.
            while (pugi::xml_node old = target.find_child_by_attribute("property", "name", name))
                target.remove_child(old);
            target.append_copy(property);
        }
    }
    return true;
}

bool TMXMapParser::parseObject(const pugi::xml_node& node, float mapHeight, TMXObjectInfo& out) {
    auto id = numberAttr<int>(node, "id", 0);
    auto x = numberAttr<float>(node, "x", 0.f), y = numberAttr<float>(node, "y", 0.f);
    auto width = numberAttr<float>(node, "width", 0.f), height = numberAttr<float>(node, "height", 0.f);
    auto rotation = numberAttr<float>(node, "rotation", 0.f);
    auto gid = numberAttr<uint32_t>(node, "gid", 0);
    auto visible = boolAttr(node, "visible", true);
    // Read before the checks so that the error can name the object.
    out.name = node.attribute("name").value();
    if (!id || !x || !y || !width || !height || !rotation || !gid || !visible)
        return fail("object \"" + out.name + "\": bad attribute");
    out.id = *id;
    out.type = typeOf(node);
    out.x = *x;
    out.width = *width;
    out.height = *height;
    out.rotation = *rotation;
    out.gid = *gid;
    out.visible = *visible;

    // The editor measures y down from the top; tile objects hang from their bottom-left corner.
    float top = *y;
    // Tested first, so a gid decides the shape whatever child elements there are. On a map 320
    // pixels high, y 64 becomes 320 - 64 = 256; the height plays no part.
    if (out.gid) {
        out.shape = TMXObjectInfo::Shape::TILE;
        out.y = mapHeight - top;
    } else if (node.child("point")) {
        out.shape = TMXObjectInfo::Shape::POINT;
        out.y = mapHeight - top;
    } else if (pugi::xml_node poly = node.child("polygon") ? node.child("polygon") : node.child("polyline")) {
        out.shape = std::string(poly.name()) == "polygon" ? TMXObjectInfo::Shape::POLYGON
                                                          : TMXObjectInfo::Shape::POLYLINE;
        // The object's y is the origin of its points, so it is flipped without the height;
        // parsePoints flips the points themselves.
        auto points = parsePoints(poly.attribute("points").value());
        if (!points) return fail("object \"" + out.name + "\": bad points");
        out.points = std::move(*points);
        out.y = mapHeight - top;
    } else {
        if (node.child("ellipse")) out.shape = TMXObjectInfo::Shape::ELLIPSE;
        if (node.child("text")) out.shape = TMXObjectInfo::Shape::TEXT;
        // These are measured from their top edge in the file, and taking the height off as well
        // gives the bottom edge: on a 320 pixel map, y 32 with height 48 becomes 240.
        out.y = mapHeight - top - out.height;
    }
    return parseProperties(node, out.properties);
}

// Flattens nested classes into one map: a member "hp" of a class property "stats" is stored as
// "stats.hp". An owner without properties adds nothing and succeeds, and a repeated key keeps its
// last value.
bool TMXMapParser::parseProperties(const pugi::xml_node& owner, Properties& out, const std::string& prefix) {
    for (const pugi::xml_node& property : owner.child("properties").children("property")) {
        std::string name = property.attribute("name").value();
        if (name.empty()) return fail("property without a name");
        std::string key = prefix + name;
        std::string type = property.attribute("type").as_string("string");
        // Long strings are saved as the element's text instead of an attribute.
        pugi::xml_attribute valueAttr = property.attribute("value");
        const char* text = valueAttr ? valueAttr.value() : property.child_value();
        // An object property holds the id of another object, so it is stored as an int.
        if (type == "int" || type == "object") {
            auto v = parseNumber<int>(text);
            if (!v) return fail("property \"" + key + "\": bad " + type + " \"" + text + "\"");
            out[key] = *v;
        } else if (type == "float") {
            auto v = parseNumber<float>(text);
            if (!v) return fail("property \"" + key + "\": bad float \"" + text + "\"");
            out[key] = *v;
        } else if (type == "bool") {
            auto v = parseBool(text);
            if (!v) return fail("property \"" + key + "\": bad bool \"" + text + "\"");
            out[key] = *v;
        } else if (type == "class") {
            // The class itself gets no entry, only its members, which sit in a properties element
            // inside this one.
            if (!parseProperties(property, out, key + ".")) return false;
        } else {
            // Types not named above, such as colours and file names, keep their text as it is; a
            // file name is not resolved against the map.
            out[key] = std::string(text);
        }
    }
    return true;
}

}  // namespace tmx
