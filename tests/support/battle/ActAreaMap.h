#pragma once

// A small level map for battle tests and benchmarks: an act area and its spawn points, parsed
// through the real TMX loader into the game's Map.
#include <memory>
#include <string>
#include <vector>

#include "battle/Map.h"
#include "tmx/TMXMapParser.h"

namespace zol::test {

struct MapPoint {
    std::string name;  // e.g. "heroSpawn", "mob0"; empty for an unnamed point
    float x = 0.f, y = 0.f;
};

// The act area spans x .. x + width along the scroll and y .. y + height in map depth.
inline std::unique_ptr<Map> actAreaMap(float x, float y, float width, float height,
                                       const std::vector<MapPoint>& spawns = {}) {
    auto prop = [](const char* name, float value) {
        return std::string("<property name=\"") + name + "\" type=\"float\" value=\"" + std::to_string(value) +
               "\"/>";
    };
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.10" orientation="orthogonal" renderorder="right-down")"
        R"( width="4" height="2" tilewidth="32" tileheight="32" infinite="0"><objectgroup id="1" name="actArea">)"
        R"(<object id="1" name="actArea" x="0" y="0" width="10" height="10"><properties>)" +
        prop("x", x) + prop("y", y) + prop("width", width) + prop("height", height) +
        "</properties></object></objectgroup>";
    if (!spawns.empty()) {
        xml += R"(<objectgroup id="2" name="spawnInfo">)";
        int id = 2;
        for (const MapPoint& p : spawns) {
            xml += "<object id=\"" + std::to_string(id++) + "\" x=\"0\" y=\"0\"><properties>";
            if (!p.name.empty()) xml += "<property name=\"name\" value=\"" + p.name + "\"/>";
            xml += prop("x", p.x) + prop("y", p.y) + "</properties></object>";
        }
        xml += "</objectgroup>";
    }
    xml += "</map>";
    auto info = tmx::TMXMapParser::parseString(xml, "map/test.tmx", [](const std::string&) { return std::nullopt; });
    return info ? std::make_unique<Map>(*info) : nullptr;
}

}  // namespace zol::test
