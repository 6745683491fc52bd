// libFuzzer target for the map reader: the input is the map's XML. External tilesets and
// templates it names read as one fixed tileset, so their paths and references are exercised too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "tmx/TMXMapParser.h"

namespace {

constexpr const char* TILESET = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="t" tilewidth="16" tileheight="16" tilecount="4" columns="2">
 <image source="t.png" width="32" height="32"/>
</tileset>
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    auto read = [](const std::string& name) -> std::optional<std::string> {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tsx") == 0) return std::string(TILESET);
        return std::nullopt;
    };
    tmx::TMXMapParser::parseString(xml, "maps/fuzz.tmx", read);
    return 0;
}
