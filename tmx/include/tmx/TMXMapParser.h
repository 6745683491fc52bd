#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tmx/TMXMapInfo.h"

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

namespace tmx {

// Reads a map as the editor saves it (orthogonal, XML). Returns null on any fault, after logging
// one line that names the file and the reason; maps holding more than MAX_MAP_TILES cells are such a
// fault. A tile layer larger than the map is cut to it with one log line. Names the map refers to (external tilesets, object
// templates) are resolved against the map with TMXPath and read through `read`.
class TMXMapParser {
public:
    // Contents of a file named relative to the asset root, or nullopt when it cannot be read.
    using FileReader = std::function<std::optional<std::string>(const std::string& name)>;

    static std::unique_ptr<TMXMapInfo> parseFile(const std::string& mapName, const FileReader& read);
    static std::unique_ptr<TMXMapInfo> parseString(const std::string& xml, const std::string& mapName,
                                                   const FileReader& read);

    // A reader for files under a folder on disk; refuses names that leave it.
    static FileReader directoryReader(const std::string& root);

private:
    explicit TMXMapParser(const FileReader& read);
    ~TMXMapParser();

    bool parseMap(const pugi::xml_node& map, TMXMapInfo& info);
    bool parseTilesetRef(const pugi::xml_node& node, const std::string& mapName, TMXTilesetInfo& out);
    bool parseTileset(const pugi::xml_node& node, const std::string& fileName, TMXTilesetInfo& out);
    // What a layer takes from the groups around it.
    struct Inherited {
        engine::Vec2 offset;
        float opacity = 1.f;
        bool visible = true;
        engine::Color4B tint{255, 255, 255, 255};
    };
    bool countLayerTiles(const pugi::xml_node& parent, const TMXMapInfo& info, size_t& cells);
    bool parseLayers(const pugi::xml_node& parent, const std::string& mapName, TMXMapInfo& info,
                     const Inherited& from);
    bool parseTileLayer(const pugi::xml_node& node, const TMXMapInfo& info, TMXLayerInfo& out);
    bool parseObjectGroup(const pugi::xml_node& node, const TMXMapInfo& info, TMXObjectGroupInfo& out);
    bool parseObject(const pugi::xml_node& node, float mapPixelHeight, TMXObjectInfo& out);
    bool applyTemplate(const pugi::xml_node& instance, const TMXMapInfo& info, pugi::xml_document& merged);
    // The template file, read once per map; null (after fail) when it cannot be read or parsed.
    const pugi::xml_document* templateDocument(const std::string& path);
    bool parseProperties(const pugi::xml_node& owner, Properties& out, const std::string& prefix = "");
    bool parseImage(const pugi::xml_node& image, const std::string& fileName, std::string& path,
                    engine::Size& size, std::optional<engine::Color3B>& transparent);

    bool fail(std::string message);

    const FileReader& _read;
    std::string _error;
    int _depth = 0;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> _templates;
};

}  // namespace tmx
