/*
 * Checks the TMX parser's results, error reports and resilience against fixture maps on disk and
 * against small maps built as strings. The parser takes map text, a map name that anchors relative
 * references, and a reader callback that supplies other files by root-relative name. It answers
 * with a map description, or with null plus one line on stderr, and most failure tests check both
 * halves through parseLogged. memoryReader stands in for the disk and can record what was
 * requested, while mapWith and SHEET supply a valid frame into which a test puts a single fault.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "tmx/TMXMapParser.h"

using engine::Value;
using tmx::TMXMapInfo;
using tmx::TMXMapParser;
using tmx::TMXObjectInfo;

namespace {

// Asset root for the fixtures, supplied by the build as a macro. Names such as "maps/level.tmx"
// are relative to it, both here and in directoryReader.
const std::string DATA = TMX_TEST_DATA;

// Reads a whole fixture into memory. A file that cannot be opened is not reported here: the result
// is then an empty string, so callers have to notice that themselves.
std::string readData(const std::string& name) {
    // Binary mode keeps line endings untouched, so offsets into the string are the file's own byte
    // offsets.
    std::ifstream in(DATA + "/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Parses and returns what was logged alongside.
std::unique_ptr<TMXMapInfo> parseLogged(const std::string& xml, const std::string& name,
                                        const TMXMapParser::FileReader& read, std::string& logged) {
    // GoogleTest allows one stderr capture at a time, so every capture has to be read back before
    // the next starts. Tests that capture for themselves must therefore not call this function in
    // between.
    testing::internal::CaptureStderr();
    auto info = TMXMapParser::parseString(xml, name, read);
    logged = testing::internal::GetCapturedStderr();
    return info;
}

// Counts newline characters, not text, so a message without its trailing newline would count as 0
// and an empty log gives 0 as well.
size_t lineCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// Builds a reader over an in-memory file set. The files move into the closure, but asked remains a
// pointer to the caller's vector, which must outlive the reader; pass nullptr when requests don't
// matter.
TMXMapParser::FileReader memoryReader(std::map<std::string, std::string> files, std::vector<std::string>* asked) {
    return [files = std::move(files), asked](const std::string& name) -> std::optional<std::string> {
        // Recorded before the lookup, so requests for absent files show up too. The test for
        // refused references relies on this to show that nothing was requested at all.
        if (asked) asked->push_back(name);
        auto it = files.find(name);
        // An absent file is nullopt, which differs from a file that exists and is empty.
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// Wraps body in a valid 2 x 1 orthogonal map of 8 px tiles, so a fitting layer holds exactly two
// gids. mapAttrs is pasted straight after the infinite attribute and must start with a space.
std::string mapWith(const std::string& body, const std::string& mapAttrs = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\"" +
           mapAttrs + ">\n" + body + "\n</map>\n";
}

// A one-tile sheet that provides gid 1. Maps using it must give any further tileset another
// firstgid, since two equal ones are refused.
const char* SHEET = R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="1" columns="1">
  <image source="t.png" width="8" height="8"/></tileset>)";

}  // namespace

// The same map is stored in six encodings and held against one set of expectations, so a decoder
// that swaps bytes, drops a cell or loses flip bits differs from the others here.
TEST(TMXMapParser, EveryLayerEncodingGivesTheSameTilesAndFlips) {
    const uint32_t H = tmx::FLIPPED_HORIZONTALLY, V = tmx::FLIPPED_VERTICALLY, D = tmx::FLIPPED_DIAGONALLY;
    // Indexed [y][x], row by row as the file stores them. Row 1 repeats gid 4 under four flag
    // combinations, and row 2 uses 5 and 6, which belong to the second tileset.
    const uint32_t gids[3][4] = {{1, 2, 0, 4}, {4, 4, 4, 4}, {3, 0, 5, 6}};
    const uint32_t flags[3][4] = {{0, 0, 0, 0}, {H, V, D, H | V}, {0, 0, 0, 0}};
    auto read = TMXMapParser::directoryReader(DATA);
    for (const char* name :
         {"maps/csv-plain.tmx", "maps/xml.tmx", "maps/base64.tmx", "maps/zlib.tmx", "maps/gzip.tmx", "maps/zstd.tmx"}) {
        // Adds the file name to failure messages from the loop body. A failing ASSERT still leaves
        // the whole test, so the encodings after it are not tried.
        SCOPED_TRACE(name);
        auto info = TMXMapParser::parseFile(name, read);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->width, 4);
        EXPECT_EQ(info->height, 3);
        EXPECT_EQ(info->tileSize, engine::Size(16, 16));
        ASSERT_EQ(info->layers.size(), 1u);
        const auto& layer = info->layers[0];
        EXPECT_EQ(layer.name, "ground");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // A stored cell combines tile number and flip bits. gidAt returns the number with
                // the bits removed and flagsAt the bits alone, so cell (3, 1) reads as 4 and H |
                // V.
                EXPECT_EQ(layer.gidAt(x, y), gids[y][x]) << x << "," << y;
                EXPECT_EQ(layer.flagsAt(x, y), flags[y][x]) << x << "," << y;
            }
        // Outside the layer the answer is 0, meaning no tile. Without a check on x, (4, 0) would
        // run on into the next row and return the 4 stored at (0, 1).
        EXPECT_EQ(layer.gidAt(-1, 0), 0u);
        EXPECT_EQ(layer.gidAt(4, 0), 0u);
        EXPECT_EQ(layer.gidAt(0, 3), 0u);

        ASSERT_EQ(info->tilesets.size(), 2u);
        const auto& sheet = info->tilesets[0];
        EXPECT_EQ(sheet.name, "terrain");
        EXPECT_EQ(sheet.firstGid, 1u);
        EXPECT_EQ(sheet.image, "images/tiles.png");
        EXPECT_EQ(sheet.imageSize, engine::Size(38, 38));
        EXPECT_EQ(sheet.margin, 2);
        EXPECT_EQ(sheet.spacing, 2);
        EXPECT_EQ(sheet.columns, 2);
        // Offsets are margin + index * (tile + spacing). Gid 2 is column 1, so x = 2 + 1 * (16 +
        // 2) = 20; gid 3 is column 0 of row 1, so y = 20. Two tiles fill the 38 px image: 2 + 16 +
        // 2 + 16 + 2.
        EXPECT_EQ(sheet.rectForGid(1), engine::Rect(2, 2, 16, 16));
        EXPECT_EQ(sheet.rectForGid(2), engine::Rect(20, 2, 16, 16));
        EXPECT_EQ(sheet.rectForGid(3), engine::Rect(2, 20, 16, 16));
        // Flip bits must be removed before the cell is computed, otherwise a flipped gid would lie
        // far beyond the sheet.
        EXPECT_EQ(sheet.rectForGid(4 | H), engine::Rect(20, 20, 16, 16));
        // Gid 5 is the first tile of the next tileset. The sheet answers with an empty rectangle
        // instead of computing a third row outside its image.
        EXPECT_EQ(sheet.rectForGid(5), engine::Rect::ZERO);

        const auto& props = info->tilesets[1];
        EXPECT_TRUE(props.isImageCollection());
        // The owner is found by gid with the flip bits ignored: 4 is the last tile of the sheet, 6
        // lies in the collection that starts at 5, and 0 belongs to no tileset.
        EXPECT_EQ(info->tilesetForGid(4), &sheet);
        EXPECT_EQ(info->tilesetForGid(6 | V), &props);
        EXPECT_EQ(info->tilesetForGid(0), nullptr);
        // tileForGid takes the map-wide gid, not the tileset's local id, and returns null for a
        // number without a tile entry, such as 7 below.
        ASSERT_TRUE(props.tileForGid(5));
        EXPECT_EQ(props.tileForGid(5)->image, "images/crate.png");
        EXPECT_EQ(props.tileForGid(5)->imageSize, engine::Size(16, 32));
        EXPECT_EQ(props.tileForGid(5)->type, "crate");
        EXPECT_EQ(props.tileForGid(6)->image, "images/lamp.png");
        EXPECT_EQ(props.tileForGid(7), nullptr);

        const auto* spawn = info->getObjectGroup("spawnInfo");
        ASSERT_TRUE(spawn);
        ASSERT_EQ(spawn->objects.size(), 2u);
        EXPECT_EQ(spawn->objects[0].name, "heroSpawn");
        EXPECT_FLOAT_EQ(spawn->objects[0].x, 8);
        EXPECT_FLOAT_EQ(spawn->objects[0].y, 8);
    }
}

TEST(TMXMapParser, ExternalTilesetResolvesBesideItsOwnFile) {
    auto info = TMXMapParser::parseFile("maps/level.tmx", TMXMapParser::directoryReader(DATA));
    ASSERT_TRUE(info);
    const auto& terrain = info->tilesets[0];
    // Both paths come out relative to the asset root, not to the map's folder, so either can be
    // handed to a reader as it stands.
    EXPECT_EQ(terrain.source, "tilesets/terrain.tsx");
    EXPECT_EQ(terrain.image, "images/tiles.png");
    EXPECT_EQ(terrain.properties.at("material"), Value("stone"));
    ASSERT_TRUE(terrain.tileForGid(4));
    EXPECT_EQ(terrain.tileForGid(4)->type, "marker");
    EXPECT_EQ(terrain.tileForGid(4)->properties.at("solid"), Value(true));
    EXPECT_EQ(info->tilesets[1].tileForGid(5)->properties.at("breakable"), Value(true));
}

TEST(TMXMapParser, CollectionTilesMayShowPartOfTheirImage) {
    auto info = TMXMapParser::parseFile("maps/subrect.tmx", TMXMapParser::directoryReader(DATA));
    ASSERT_TRUE(info);
    // at() throws on an empty list, which fails the test, where operator[] would be undefined
    // behaviour.
    const auto& parts = info->tilesets.at(0);
    ASSERT_TRUE(parts.isImageCollection());
    EXPECT_EQ(parts.tileForGid(1)->imageRect, engine::Rect(0, 16, 16, 16));
    EXPECT_EQ(parts.tileForGid(2)->imageRect, engine::Rect(0, 0, 16, 16));
    // Without a sub-rectangle the whole image is the tile.
    auto level = TMXMapParser::parseFile("maps/level.tmx", TMXMapParser::directoryReader(DATA));
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->tilesets.at(1).tileForGid(5)->imageRect.size.isEmpty());
}

TEST(TMXMapParser, LayersKeepDrawOrderOffsetsOpacityAndVisibility) {
    auto info = TMXMapParser::parseFile("maps/level.tmx", TMXMapParser::directoryReader(DATA));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->backgroundColor, "#202830");
    EXPECT_EQ(info->properties.at("music"), Value("bgm_1"));
    // 9.5 has an exact binary form, so plain equality works here. A value like 0.1 would match
    // only if both sides rounded alike.
    EXPECT_EQ(info->properties.at("gravity"), Value(9.5f));
    EXPECT_EQ(info->getMapPixelSize(), engine::Size(64, 48));

    using Kind = tmx::TMXDrawLayer::Kind;
    // Object groups take their place among the layers: tile objects draw there.
    ASSERT_EQ(info->drawOrder.size(), 7u);
    EXPECT_EQ(info->drawOrder[0].kind, Kind::IMAGE);
    EXPECT_EQ(info->drawOrder[1].kind, Kind::TILES);
    // index counts within the list for the entry's own kind, not within drawOrder. Entry 0 is the
    // image layer, so entry 1 is layers[0] and entry 3 is layers[2].
    EXPECT_EQ(info->drawOrder[1].index, 0u);
    EXPECT_EQ(info->drawOrder[3].index, 2u);
    for (size_t i = 4; i < 7; ++i) {
        EXPECT_EQ(info->drawOrder[i].kind, Kind::OBJECTS);
        // The last three entries are object groups, so entry 4 points to objectGroups[0] and entry
        // 6 to objectGroups[2].
        EXPECT_EQ(info->drawOrder[i].index, i - 4);
    }

    ASSERT_EQ(info->imageLayers.size(), 1u);
    const auto& backdrop = info->imageLayers[0];
    EXPECT_EQ(backdrop.name, "backdrop");
    EXPECT_EQ(backdrop.image, "images/backdrop.png");
    EXPECT_EQ(backdrop.imageSize, engine::Size(64, 48));
    EXPECT_EQ(backdrop.offset, engine::Vec2(4, -2));
    EXPECT_FLOAT_EQ(backdrop.opacity, 0.5f);

    const auto* ground = info->getLayer("ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->properties.at("collides"), Value(false));
    // A layer inside a group carries the group's offset and opacity.
    const auto* decor = info->getLayer("decor");
    ASSERT_TRUE(decor);
    EXPECT_EQ(decor->offset, engine::Vec2(16, 0));
    EXPECT_FLOAT_EQ(decor->opacity, 0.25f);
    EXPECT_EQ(decor->gidAt(1, 2), 6u);
    EXPECT_TRUE(decor->visible);
    // Hidden layers are loaded and marked, not dropped; leaving them out would also shift the
    // indices used by drawOrder.
    EXPECT_FALSE(info->getLayer("hidden")->visible);
    EXPECT_EQ(info->getLayer("nope"), nullptr);
}

TEST(TMXMapParser, ObjectsAreReportedInLayerSpaceWithTheirProperties) {
    auto info = TMXMapParser::parseFile("maps/level.tmx", TMXMapParser::directoryReader(DATA));
    ASSERT_TRUE(info);
    ASSERT_EQ(info->objectGroups.size(), 3u);
    EXPECT_EQ(info->getObjectGroup("missing"), nullptr);

    const auto* act = info->getObjectGroup("actArea")->getObject("actArea");
    ASSERT_TRUE(act);
    // 48 px tall map: the box's top at 8 from the top puts its bottom 8 above the map's bottom.
    EXPECT_EQ(act->getProperty("x"), Value(0.f));
    EXPECT_EQ(act->getProperty("y"), Value(8.f));
    EXPECT_EQ(act->getProperty("width"), Value(64.f));
    EXPECT_EQ(act->getProperty("height"), Value(32.f));
    EXPECT_EQ(act->getProperty("name"), Value("actArea"));
    // getProperty also covers built-in fields such as x, width and name, as above. An unknown key
    // gives a null Value, so callers can probe without testing for presence first.
    EXPECT_TRUE(act->getProperty("nothing").isNull());

    const auto& spawns = info->getObjectGroup("spawnInfo")->objects;
    ASSERT_EQ(spawns.size(), 3u);
    struct Expected {
        const char* name;
        const char* type;
        float x, y;
    };
    // Two objects share the name "mob". Both are kept, in file order, so a name is not a unique
    // key within a group.
    const Expected expected[] = {{"heroSpawn", "", 8, 8}, {"mob", "spawn", 40, 12}, {"mob", "spawn", 56, 4}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(spawns[i].name, expected[i].name);
        EXPECT_EQ(spawns[i].type, expected[i].type) << "type or class, object " << i;
        EXPECT_EQ(spawns[i].shape, TMXObjectInfo::Shape::POINT);
        EXPECT_FLOAT_EQ(spawns[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(spawns[i].y, expected[i].y);
    }

    const auto* items = info->getObjectGroup("item");
    ASSERT_EQ(items->objects.size(), 6u);
    const auto& chest = items->objects[0];
    EXPECT_EQ(chest.id, 5);
    EXPECT_EQ(chest.type, "loot");
    EXPECT_FLOAT_EQ(chest.x, 12.5f);
    EXPECT_FLOAT_EQ(chest.y, 22.f);
    EXPECT_FLOAT_EQ(chest.rotation, 30.f);
    // Compared as a complete map, so a surplus or missing property fails as well as a wrong one.
    // The script path keeps its "..": property values are not resolved against the root the way
    // tileset and image references are.
    const std::map<std::string, Value> props = {
        {"label", Value("Old chest")},      {"count", Value(-3)},
        {"weight", Value(2.25f)},           {"locked", Value(true)},
        {"tint", Value("#ff336699")},       {"script", Value("../scripts/chest.lua")},
        {"key", Value(9)},                  {"note", Value("first line\nsecond line")},
        {"drop.item", Value(2200)},         {"drop.chance", Value(0.5f)},
    };
    EXPECT_EQ(chest.properties, props);
    // Merges the built-in fields with the custom properties into one map, so count and id can be
    // looked up side by side.
    auto all = chest.toValueMap();
    EXPECT_EQ(all.at("count"), Value(-3));
    EXPECT_EQ(all.at("id"), Value(5));
    EXPECT_EQ(all.at("type"), Value("loot"));
    EXPECT_EQ(all.at("y"), Value(22.f));

    const auto& pool = items->objects[1];
    EXPECT_EQ(pool.shape, TMXObjectInfo::Shape::ELLIPSE);
    EXPECT_FLOAT_EQ(pool.y, 38.f);
    const auto& fence = items->objects[2];
    EXPECT_EQ(fence.shape, TMXObjectInfo::Shape::POLYGON);
    EXPECT_FLOAT_EQ(fence.y, 18.f);
    // Points are relative to the object's own x and y, which is why the first is {0, 0} although
    // the fence itself sits at y = 18.
    EXPECT_EQ(fence.points, (std::vector<engine::Vec2>{{0, 0}, {10, 0}, {10, 4}}));
    EXPECT_EQ(items->objects[3].shape, TMXObjectInfo::Shape::POLYLINE);
    EXPECT_EQ(items->objects[3].points, (std::vector<engine::Vec2>{{0, 0}, {6, -6}}));
    const auto& barrel = items->objects[4];
    EXPECT_EQ(barrel.shape, TMXObjectInfo::Shape::TILE);
    // The gid field keeps the flip bit: 0x80000005 is the horizontal flag, 0x80000000, plus tile
    // 5. getProperty("gid") gives the bare 5, so code that draws the object needs the field.
    EXPECT_EQ(barrel.gid, 0x80000005u);
    EXPECT_EQ(barrel.getProperty("gid"), Value(5));
    EXPECT_FLOAT_EQ(barrel.y, 0.f);
    const auto& sign = items->objects[5];
    EXPECT_EQ(sign.shape, TMXObjectInfo::Shape::TEXT);
    // Like hidden layers, hidden objects stay in the list and only carry visible = false.
    EXPECT_FALSE(sign.visible);
    EXPECT_FLOAT_EQ(sign.y, 38.f);
}

TEST(TMXMapParser, ObjectsPlacedFromTemplatesTakeWhatTheyDoNotOverride) {
    std::vector<std::string> asked;
    auto files = TMXMapParser::directoryReader(DATA);
    // Wraps the directory reader to note every requested name. The captures by reference are fine
    // because the callback is used during this call, while asked and files are both alive.
    auto info = TMXMapParser::parseFile("maps/templates.tmx", [&](const std::string& name) {
        asked.push_back(name);
        return files(name);
    });
    ASSERT_TRUE(info);
    // Each template file is read once however many objects use it.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "templates/chest.tx"), 1);
    const auto& objects = info->getObjectGroup("item")->objects;
    ASSERT_EQ(objects.size(), 4u);

    const auto& chest = objects[0];
    EXPECT_EQ(chest.id, 1);
    EXPECT_EQ(chest.name, "chest");
    EXPECT_EQ(chest.type, "loot");
    EXPECT_EQ(chest.shape, TMXObjectInfo::Shape::TILE);
    // The template's tile 2 of the terrain sheet (first gid 1 there) is gid 4 in this map, still flipped.
    EXPECT_EQ(chest.gid, tmx::FLIPPED_HORIZONTALLY | 4u);
    EXPECT_FLOAT_EQ(chest.x, 16.f);
    EXPECT_FLOAT_EQ(chest.y, 0.f);
    EXPECT_FLOAT_EQ(chest.width, 16.f);
    EXPECT_EQ(chest.properties, (tmx::Properties{{"count", Value(1)}, {"locked", Value(true)}}));

    const auto& big = objects[1];
    EXPECT_EQ(big.name, "bigChest");
    EXPECT_EQ(big.type, "loot");
    EXPECT_FLOAT_EQ(big.width, 32.f);
    EXPECT_EQ(big.gid, tmx::FLIPPED_HORIZONTALLY | 4u);
    // Properties merge key by key. This object's count is 5 where the first chest has 1, yet
    // locked is still there, so overriding one property does not discard the rest.
    EXPECT_EQ(big.properties, (tmx::Properties{{"count", Value(5)}, {"locked", Value(true)}}));

    const auto& mob = objects[2];
    EXPECT_EQ(mob.name, "mob");
    EXPECT_EQ(mob.type, "spawn");
    EXPECT_EQ(mob.shape, TMXObjectInfo::Shape::POINT);
    EXPECT_FLOAT_EQ(mob.y, 8.f);
    EXPECT_EQ(mob.getProperty("mobId"), Value(101));

    // The instance's own class and shape replace the template's.
    const auto& boss = objects[3];
    EXPECT_EQ(boss.type, "boss");
    EXPECT_EQ(boss.shape, TMXObjectInfo::Shape::ELLIPSE);
    EXPECT_FLOAT_EQ(boss.y, 24.f);
    // Replacing class and shape leaves the template's properties in place: mobId is 101, as for
    // the plain mob above.
    EXPECT_EQ(boss.getProperty("mobId"), Value(101));
}

TEST(TMXMapParser, BrokenTemplatesFailTheMapWithOneLogLine) {
    const std::string tile = R"(<template><tileset firstgid="1" source="t.tsx"/>
        <object name="c" gid="1" width="8" height="8"/></template>)";
    // Each row puts its attributes on one object and may supply a template file. The map must then
    // fail with a single line containing reason, so that text has to stay a substring of the
    // parser's message.
    const struct {
        const char* what;
        std::string objectAttrs;
        std::string templateText;  // empty: no such file
        const char* reason;
    } cases[] = {
        {"missing file", R"(template="gone.tx")", "", "cannot read object template"},
        {"outside the root", R"(template="../../x.tx")", "", "leaves the asset root"},
        {"not xml", R"(template="t.tx")", "<template><object", "XML error"},
        {"no object", R"(template="t.tx")", "<template/>", "has no <object>"},
        {"tileset not in the map", R"(template="t.tx")", tile, "tileset is not in the map"},
        {"bad merged attribute", R"(template="t.tx" x="left")", "<template><object/></template>", "bad attribute"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files;
        // The key is "maps/t.tx" because template="t.tx" resolves beside the map, maps/m.tmx. An
        // empty text adds no entry, so the reader reports the file as missing.
        if (!c.templateText.empty()) files["maps/t.tx"] = c.templateText;
        const std::string xml =
            mapWith("<objectgroup id=\"1\" name=\"g\"><object id=\"1\" " + c.objectAttrs + "/></objectgroup>");
        std::string logged;
        auto info = parseLogged(xml, "maps/m.tmx", memoryReader(files, nullptr), logged);
        EXPECT_FALSE(info) << c.what;
        EXPECT_EQ(lineCount(logged), 1u) << c.what << ": " << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << c.what << ": " << logged;
    }
}

TEST(TMXMapParser, ReferencesThatLeaveTheRootAreRefusedUnread) {
    // The map lies in maps/, so one ".." reaches the root and a second passes it. The inline
    // tileset's image and the image layer are held to the same rule as external tilesets.
    const char* refs[] = {R"(<tileset firstgid="1" source="../../outside.tsx"/>)",
                          R"(<tileset firstgid="1" source="/etc/tiles.tsx"/>)",
                          R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8">
                               <image source="../../../x.png" width="8" height="8"/></tileset>)",
                          R"(<imagelayer id="1" name="i"><image source="../../x.png"/></imagelayer>)"};
    for (const char* ref : refs) {
        std::vector<std::string> asked;
        std::string logged;
        auto info = parseLogged(mapWith(ref), "maps/m.tmx", memoryReader({}, &asked), logged);
        EXPECT_FALSE(info) << ref;
        // An empty list shows that the refusal comes before the reader is called, not after a
        // failed read.
        EXPECT_TRUE(asked.empty()) << ref;
        EXPECT_NE(logged.find("leaves the asset root"), std::string::npos) << logged;
        EXPECT_EQ(lineCount(logged), 1u) << logged;
    }
    // The counterpart that must load: from maps/, "../tiles/t.tsx" is tiles/t.tsx, and from
    // tiles/, "../img/t.png" is img/t.png.
    std::vector<std::string> asked;
    auto reader = memoryReader({{"tiles/t.tsx", std::string(R"(<tileset name="t" tilewidth="8" tileheight="8"
        tilecount="1" columns="1"><image source="../img/t.png" width="8" height="8"/></tileset>)")}},
                               &asked);
    auto info = TMXMapParser::parseString(mapWith(R"(<tileset firstgid="1" source="../tiles/t.tsx"/>)"), "maps/m.tmx",
                                          reader);
    ASSERT_TRUE(info);
    // One request in total. The image path is recorded but the image itself is not read while
    // parsing.
    EXPECT_EQ(asked, std::vector<std::string>{"tiles/t.tsx"});
    EXPECT_EQ(info->tilesets[0].image, "img/t.png");
}

TEST(TMXMapParser, MalformedMapsFailWithOneLogLine) {
    // A valid layer for two cells of gid 1. Some cases insert an attribute by splitting at offset
    // 6, the length of "<layer", so the text has to begin with that tag.
    const std::string layer2 = R"(<layer id="1" name="l" width="2" height="1"><data encoding="csv">1,1</data></layer>)";
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    };
    // Two cases edit the frame in place: "orthogonal" is 10 characters and infinite="0" is 12. The
    // position found in the plain frame also holds with extra attributes, because those are
    // appended later. For the size limit, a 2048 x 2048 layer has 4,194,304 cells and the pair
    // 8,388,608, the count that must be refused.
    const Case cases[] = {
        {"empty file", "", "XML error"},
        {"not xml", "hello", "XML error"},
        {"wrong root", "<tileset/>", "no <map>"},
        {"unclosed", "<map width=\"2\"", "XML error"},
        {"isometric", mapWith("", " renderorder=\"x\"").replace(mapWith("").find("orthogonal"), 10, "isometric"),
         "isometric"},
        {"infinite", mapWith("").replace(mapWith("").find("infinite=\"0\""), 12, "infinite=\"1\""), "infinite"},
        {"zero width", "<map orientation=\"orthogonal\" width=\"0\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>",
         "positive"},
        {"bad tile size", "<map width=\"1\" height=\"1\" tilewidth=\"8px\" tileheight=\"8\"/>", "positive"},
        {"huge map", "<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"/>", "too large"},
        {"missing tsx", mapWith(R"(<tileset firstgid="1" source="gone.tsx"/>)"), "cannot read tileset"},
        {"no firstgid", mapWith(R"(<tileset name="t" tilewidth="8" tileheight="8"/>)"), "firstgid"},
        {"same firstgid", mapWith(std::string(SHEET) + SHEET), "share first gid"},
        {"negative spacing",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8" spacing="-1"/>)"), "spacing"},
        {"tile without id", mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><tile/></tileset>)"),
         "valid id"},
        {"bad sub-rectangle",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><tile id="0" x="-2" width="4"
            height="4"><image source="t.png" width="8" height="8"/></tile></tileset>)"),
         "bad sub-rectangle"},
        {"image without source",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image width="8"/></tileset>)"),
         "embedded images"},
        {"short csv", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="csv">1</data></layer>)"), "expected 2"},
        {"bad csv", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="csv">1,a</data></layer>)"), "bad number"},
        {"long xml data", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data><tile/><tile/><tile/></data></layer>)"), "more tiles"},
        {"bad xml gid", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data><tile gid="-1"/><tile/></data></layer>)"), "bad tile gid"},
        {"bad base64", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="base64">AQAA*AAB</data></layer>)"), "bad base64"},
        {"broken zlib", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="base64" compression="zlib">eJxjZGBgYGKA</data></layer>)"), "bad zlib"},
        {"broken zstd", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="base64" compression="zstd">AQAAAAEAAAA=</data></layer>)"), "bad zstd"},
        {"4096 x 4096 map", "<map width=\"4096\" height=\"4096\" tilewidth=\"8\" tileheight=\"8\"/>", "too large"},
        // Each layer within the limit, together beyond it: refused before any data is read.
        {"layers beyond the limit together",
         R"(<map width="2048" height="2048" tilewidth="8" tileheight="8">
            <layer id="1" name="a" width="2048" height="2048"><data encoding="csv"/></layer>
            <group id="2"><layer id="3" name="b" width="2048" height="2048"><data encoding="csv"/></layer></group></map>)",
         "too large"},
        {"bad tint", mapWith(std::string(SHEET) + layer2.substr(0, 6) + " tintcolor=\"#ff00\"" + layer2.substr(6)),
         "tint colour"},
        {"bad group tint", mapWith(R"(<group id="1" tintcolor="red"></group>)"), "tint colour"},
        {"bad transparent colour",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image source="t.png" trans="#ff00ff00"/>
            </tileset>)"), "transparent colour"},
        {"bad animation frame",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><tile id="0"><animation>
            <frame tileid="x" duration="100"/></animation></tile></tileset>)"), "animation frame"},
        {"negative frame duration",
         mapWith(R"(<tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><tile id="0"><animation>
            <frame tileid="0" duration="-5"/></animation></tile></tileset>)"), "animation frame"},
        {"unknown encoding", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
            <data encoding="hex">01</data></layer>)"), "unknown encoding"},
        {"no data", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1"/>)"), "no <data>"},
        {"chunks", mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1"><data encoding="csv">
            <chunk x="0" y="0" width="2" height="1">1,1</chunk></data></layer>)"), "chunks"},
        {"bad opacity", mapWith(std::string(SHEET) + layer2.substr(0, 6) + " opacity=\"half\"" + layer2.substr(6)),
         "opacity"},
        {"bad object", mapWith(R"(<objectgroup id="1" name="g"><object id="1" x="1e"/></objectgroup>)"),
         "bad attribute"},
        {"bad points", mapWith(R"(<objectgroup id="1" name="g"><object id="1"><polygon points="0,0 4"/></object>
            </objectgroup>)"), "bad points"},
        {"bad int property", mapWith(R"(<properties><property name="n" type="int" value="4.5"/></properties>)"),
         "bad int"},
        {"bad bool property", mapWith(R"(<properties><property name="b" type="bool" value="yes"/></properties>)"),
         "bad bool"},
        {"unnamed property", mapWith(R"(<properties><property value="1"/></properties>)"), "without a name"},
    };
    for (const auto& c : cases) {
        std::string logged;
        // The reader has no files, which makes "gone.tsx" unreadable; the other rows fail on the
        // map text itself.
        auto info = parseLogged(c.xml, "maps/bad.tmx", memoryReader({}, nullptr), logged);
        EXPECT_FALSE(info) << c.what;
        // Exactly one line means that callers further up must not report an error again after the
        // place that found it.
        EXPECT_EQ(lineCount(logged), 1u) << c.what << ": " << logged;
        EXPECT_NE(logged.find("maps/bad.tmx"), std::string::npos) << c.what << ": " << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << c.what << ": " << logged;
    }
    // The same small map without the fault loads, so the cases above fail for their own reason.
    EXPECT_TRUE(TMXMapParser::parseString(mapWith(std::string(SHEET) + layer2), "maps/ok.tmx", nullptr));
}

TEST(TMXMapParser, TintsTransparentColoursAnimationsAndObjectDrawOrderAreRead) {
    const std::string xml = mapWith(R"(
 <tileset firstgid="1" name="keyed" tilewidth="8" tileheight="8" tilecount="2">
  <image source="t.png" trans="FF00ff"/>
  <tile id="1"><animation><frame tileid="0" duration="100"/><frame tileid="1" duration="0"/></animation></tile>
 </tileset>
 <tileset firstgid="3" name="hashed" tilewidth="8" tileheight="8"><image source="u.png" trans="#102030"/></tileset>
 <group id="1" tintcolor="#80ff8000">
  <group id="2" tintcolor="#ffffff">
   <layer id="3" name="inner" width="2" height="1" tintcolor="#ffff0000"><data encoding="csv">1,2</data></layer>
  </group>
  <objectgroup id="4" name="things" draworder="index"/>
 </group>
 <layer id="5" name="plain" width="2" height="1"><data encoding="csv">0,0</data></layer>
 <imagelayer id="6" name="sky" tintcolor="#00ff00"><image source="t.png" trans="000000"/></imagelayer>
 <objectgroup id="7" name="default order"/>)");
    // A null reader is accepted because nothing here refers to an external tileset or template;
    // image files are only named.
    auto info = TMXMapParser::parseString(xml, "maps/m.tmx", nullptr);
    ASSERT_TRUE(info);
    const auto& keyed = info->tilesets[0];
    // No size written: known only once the picture is decoded.
    EXPECT_EQ(keyed.imageSize, engine::Size(0, 0));
    EXPECT_EQ(keyed.columns, 0);
    // The key colour is read with or without a leading '#' and in either letter case.
    EXPECT_EQ(keyed.transparentColor, engine::Color3B(255, 0, 255));
    EXPECT_EQ(info->tilesets[1].transparentColor, engine::Color3B(0x10, 0x20, 0x30));
    // The tile's local id is 1 and the tileset starts at gid 1, so it is found under gid 2. The
    // frames below keep local ids, 0 and 1, and need firstGid added before use as gids.
    ASSERT_TRUE(keyed.tileForGid(2));
    const auto& frames = keyed.tileForGid(2)->animation;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].tileId, 0u);
    EXPECT_EQ(frames[0].durationMs, 100u);
    EXPECT_EQ(frames[1].tileId, 1u);
    // A duration of 0 is accepted, while a negative one is refused among the malformed maps.
    EXPECT_EQ(frames[1].durationMs, 0u);
    // Tints multiply down through the groups, alpha too; #RRGGBB is opaque.
    EXPECT_EQ(info->getLayer("inner")->tint, engine::Color4B(255, 0, 0, 128));
    EXPECT_EQ(info->getLayer("plain")->tint, engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(info->imageLayers[0].tint, engine::Color4B(0, 255, 0, 255));
    EXPECT_EQ(info->imageLayers[0].transparentColor, engine::Color3B(0, 0, 0));
    // The group has no tint of its own, so it ends up with the outer group's colour unchanged.
    EXPECT_EQ(info->getObjectGroup("things")->tint, engine::Color4B(255, 128, 0, 128));
    // draworder="index" sets the flag; leaving the attribute out means the format's default,
    // top-down order, and the flag stays false.
    EXPECT_TRUE(info->getObjectGroup("things")->drawInFileOrder);
    EXPECT_FALSE(info->getObjectGroup("default order")->drawInFileOrder);
}

TEST(TMXMapParser, LayersLargerThanTheMapAreCutToItWithOneLogLine) {
    struct Case {
        const char* what;
        int width, height;
        const char* csv;
        std::vector<uint32_t> kept;  // the 2 x 1 map's cells
    };
    // Cells are cut by column and row, not by taking the first two numbers of a flat list. In the
    // 3 x 2 case the 3 falls off the right edge and 4, 5, 6 off the bottom. SHEET has one tile
    // only, yet gids up to 7 load, so a gid without a tileset is not an error here.
    const Case cases[] = {
        {"wider", 3, 1, "1,2,3", {1, 2}},
        {"taller", 2, 2, "4,5,6,7", {4, 5}},
        {"both", 3, 2, "1,2,3,4,5,6", {1, 2}},
    };
    for (const auto& c : cases) {
        const std::string xml = mapWith(std::string(SHEET) + "<layer id=\"1\" name=\"big\" width=\"" +
                                        std::to_string(c.width) + "\" height=\"" + std::to_string(c.height) +
                                        "\"><data encoding=\"csv\">" + c.csv + "</data></layer>");
        std::string logged;
        auto info = parseLogged(xml, "maps/big.tmx", nullptr, logged);
        ASSERT_TRUE(info) << c.what << ": " << logged;
        // Here the line is a warning beside a map that loads, so a logged line alone does not mean
        // failure; the returned pointer decides.
        EXPECT_EQ(lineCount(logged), 1u) << c.what << ": " << logged;
        EXPECT_NE(logged.find("maps/big.tmx"), std::string::npos) << logged;
        EXPECT_NE(logged.find("\"big\""), std::string::npos) << logged;
        const auto& layer = info->layers.at(0);
        EXPECT_EQ(layer.width, 2) << c.what;
        EXPECT_EQ(layer.height, 1) << c.what;
        // tiles is rebuilt for the new width. Keeping the old row length would break lookups by x
        // and y on layers of several rows.
        EXPECT_EQ(layer.tiles, c.kept) << c.what;
    }
    // A layer of the map's own size says nothing.
    std::string logged;
    EXPECT_TRUE(parseLogged(mapWith(std::string(SHEET) + R"(<layer id="1" name="l" width="2" height="1">
        <data encoding="csv">1,1</data></layer>)"), "maps/ok.tmx", nullptr, logged));
    EXPECT_EQ(logged, "");
}

TEST(TMXMapParser, MissingMapFileIsOneLogLine) {
    // One capture spans both calls, hence two lines in total: one for a file that does not exist
    // and one for a name that climbs above the root.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TMXMapParser::parseFile("maps/none.tmx", TMXMapParser::directoryReader(DATA)));
    EXPECT_FALSE(TMXMapParser::parseFile("../tmx/data/maps/level.tmx", TMXMapParser::directoryReader(DATA)));
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(logged), 2u) << logged;
}

TEST(TMXMapParser, EveryTruncationFailsCleanlyUntilTheMapIsComplete) {
    auto read = TMXMapParser::directoryReader(DATA);
    for (const char* name : {"maps/level.tmx", "maps/zlib.tmx", "maps/xml.tmx"}) {
        const std::string full = readData(name);
        // Offset just past the closing tag, whose six characters are the 6 added. A prefix of at
        // least this length holds the complete map and has to load.
        const size_t complete = full.rfind("</map>") + 6;
        // If the tag is not found, rfind gives npos and adding 6 wraps round to 5. This check then
        // stops the test, which also catches a fixture that could not be read.
        ASSERT_GT(complete, 6u);
        // n is the length kept, starting at 0 for an empty document. The complete file is not
        // among the prefixes, since n stops one short of its size.
        for (size_t n = 0; n < full.size(); ++n) {
            std::string logged;
            auto info = parseLogged(full.substr(0, n), name, read, logged);
            if (n < complete) {
                // ASSERT ends the test at the first bad cut; EXPECT would repeat a similar message
                // for thousands of lengths.
                ASSERT_FALSE(info) << name << " cut at " << n;
                ASSERT_EQ(lineCount(logged), 1u) << name << " cut at " << n << ": " << logged;
            } else {
                ASSERT_TRUE(info) << name << " cut at " << n << ": " << logged;
            }
        }
    }
}

TEST(TMXMapParser, CorruptedBytesNeverCrash) {
    auto read = TMXMapParser::directoryReader(DATA);
    // The fixed seed repeats the same damage on every run. The engine's output is set by the
    // standard but the distributions' is not, so another standard library may damage other bytes.
    std::mt19937 random(1234);
    int loaded = 0, refused = 0;
    for (const char* name : {"maps/level.tmx", "maps/gzip.tmx", "maps/base64.tmx"}) {
        const std::string full = readData(name);
        // The bounds are inclusive, so the last valid index is size() - 1.
        std::uniform_int_distribution<size_t> position(0, full.size() - 1);
        // Drawn as int because the standard does not allow character types for this distribution;
        // the result is narrowed to char on use.
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 400; ++round) {
            std::string broken = full;
            // Changes one to four bytes: round 0 one, round 3 four, round 4 one again. Since C++17
            // the right side of an assignment is evaluated first, so the byte is drawn before its
            // position. A draw may repeat a position or the old value.
            for (int k = 0; k < 1 + round % 4; ++k) broken[position(random)] = char(byte(random));
            std::string logged;
            auto info = parseLogged(broken, name, read, logged);
            // Either outcome is allowed for damaged input. A loaded map may have logged a line,
            // for example for a cut layer, so the line count is checked only on refusal.
            if (info) {
                ++loaded;
                // Whatever loads is still self-consistent.
                for (const auto& layer : info->layers)
                    ASSERT_EQ(layer.tiles.size(), size_t(layer.width) * size_t(layer.height));
            } else {
                ++refused;
                ASSERT_EQ(lineCount(logged), 1u) << logged;
            }
        }
    }
    // Both counters must move: with no refusals the damage would have tested nothing, and with no
    // loads the consistency check above would never have run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
