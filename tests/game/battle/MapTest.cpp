// The map's object groups: act area, hero and mob spawn points, item points, from the built level
// maps and from small maps that leave groups out.
#include <gtest/gtest.h>

#include "ContentAssets.h"
#include "battle/Map.h"
#include "tmx/TMXMapParser.h"

namespace zol {
namespace {

// Wraps the object groups in a map of 4 by 2 tiles of 32, so it is 64 high and a point at editor
// height y is reported at 64 - y. The reader finds no file at all, so the text must not depend on
// external ones.
std::unique_ptr<tmx::TMXMapInfo> parse(const std::string& objectGroups) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="2" tilewidth="32"
     tileheight="32" infinite="0">)" +
                            objectGroups + "</map>";
    return tmx::TMXMapParser::parseString(xml, "map/test.tmx",
                                          [](const std::string&) { return std::nullopt; });
}

TEST(MapTest, FileNameFollowsTheMapId) {
    EXPECT_EQ(Map::fileName(7), "map_7.tmx");
}

TEST(MapTest, BuiltMapOneHasItsAreaAndPointsInLayerSpace) {
    const std::string root = content_test::builtAssetDir("map/map_1.tmx");
    if (root.empty()) GTEST_SKIP() << "no built maps in $ZOL_ASSET_DIR";
    auto info = tmx::TMXMapParser::parseFile("map/map_1.tmx", tmx::TMXMapParser::directoryReader(root));
    ASSERT_TRUE(info);
    Map map(*info);
    // A map built from parsed data has no node to draw. Only its rectangle and points are filled,
    // so these tests need no graphics context.
    EXPECT_EQ(map.getTMXMap(), nullptr);
    // The editor's boxes are top-down in a 480 high map; the loader reports them bottom-up.
    const engine::Rect act = map.getActRect();
    EXPECT_FLOAT_EQ(act.origin.x, 0.f);
    // A box is reported by its lower edge: 40 plus the height of 150 puts the upper edge at 190,
    // which is 290 from the top in the editor.
    EXPECT_FLOAT_EQ(act.origin.y, 40.f);
    EXPECT_FLOAT_EQ(act.size.width, 2688.f);
    EXPECT_FLOAT_EQ(act.size.height, 150.f);
    EXPECT_FLOAT_EQ(map.getHeroSpawnPoint().x, 150.f);
    EXPECT_FLOAT_EQ(map.getHeroSpawnPoint().y, 110.f);
    ASSERT_EQ(map.getMobSpawnPoints().size(), 15u);
    EXPECT_FLOAT_EQ(map.getMobSpawnPoints()[0].x, 826.f);
    EXPECT_FLOAT_EQ(map.getMobSpawnPoints()[0].y, 165.f);
    EXPECT_FLOAT_EQ(map.getMobSpawnPoints()[2].x, 70.f);  // file order
    ASSERT_EQ(map.getItemSpawnPoints().size(), 6u);
    EXPECT_FLOAT_EQ(map.getItemSpawnPoints()[0].x, 298.f);
    EXPECT_FLOAT_EQ(map.getItemSpawnPoints()[0].y, 140.f);
}

TEST(MapTest, EveryBuiltMapKeepsItsPointsOnTheWalkableFloor) {
    const std::string root = content_test::builtAssetDir("map");
    // With an empty root the listing is not called. No root and no maps both end in the skip
    // below, so the loop cannot pass by having nothing to check.
    const auto names = root.empty() ? std::vector<std::string>() : content_test::builtMaps(root);
    if (names.empty()) GTEST_SKIP() << "no built maps in $ZOL_ASSET_DIR";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto info = tmx::TMXMapParser::parseFile(name, tmx::TMXMapParser::directoryReader(root));
        ASSERT_TRUE(info);
        Map map(*info);
        const engine::Rect act = map.getActRect();
        // The floor test includes its edges, so an area of no size would still accept a point
        // lying exactly on its origin. Both sides must therefore be positive.
        EXPECT_GT(act.size.width, 0.f);
        EXPECT_GT(act.size.height, 0.f);
        auto onFloor = [&](const engine::Vec2& p) {
            return p.x >= act.origin.x && p.x <= act.origin.x + act.size.width && p.y >= act.origin.y &&
                   p.y <= act.origin.y + act.size.height;
        };
        EXPECT_TRUE(onFloor(map.getHeroSpawnPoint()));
        // Each map needs at least one mob point. Item points may be missing, and the loop over
        // them then checks nothing.
        EXPECT_FALSE(map.getMobSpawnPoints().empty());
        for (const engine::Vec2& p : map.getMobSpawnPoints()) EXPECT_TRUE(onFloor(p)) << p.x << "," << p.y;
        for (const engine::Vec2& p : map.getItemSpawnPoints()) EXPECT_TRUE(onFloor(p)) << p.x << "," << p.y;
    }
}

TEST(MapTest, SpawnPointLookupsOutsideTheListAreNull) {
    // The hero's object sits between the two mobs on purpose, to show that mob indices count the
    // mob points and not the objects of the group.
    auto info = parse(R"(<objectgroup id="1" name="spawnInfo">
        <object id="1" name="mob0" x="10" y="20"><point/></object>
        <object id="2" name="heroSpawn" x="5" y="60"><point/></object>
        <object id="3" name="mob1" x="30" y="40"><point/></object></objectgroup>
      <objectgroup id="2" name="item"><object id="4" name="item0" x="50" y="0"><point/></object></objectgroup>)");
    ASSERT_TRUE(info);
    Map map(*info);
    ASSERT_EQ(map.getMobSpawnPoints().size(), 2u);
    ASSERT_NE(map.getMobSpawnPoint(0), nullptr);
    // 64 - 20 = 44.
    EXPECT_FLOAT_EQ(map.getMobSpawnPoint(0)->y, 44.f);
    ASSERT_NE(map.getMobSpawnPoint(1), nullptr);
    EXPECT_FLOAT_EQ(map.getMobSpawnPoint(1)->x, 30.f);  // the hero's object takes no index
    // Both ends of the range are tried: -1 lies before the list, and 2 equals its size and so is
    // the first index past it.
    EXPECT_EQ(map.getMobSpawnPoint(-1), nullptr);
    EXPECT_EQ(map.getMobSpawnPoint(2), nullptr);
    // The editor's 60 is close to the bottom of the map, and 64 - 60 leaves 4.
    EXPECT_FLOAT_EQ(map.getHeroSpawnPoint().y, 4.f);
    ASSERT_NE(map.getItemSpawnPoint(0), nullptr);
    // An object on the top edge, at 0 in the editor, is reported at the full height of 64.
    EXPECT_FLOAT_EQ(map.getItemSpawnPoint(0)->y, 64.f);
    EXPECT_EQ(map.getItemSpawnPoint(1), nullptr);
    EXPECT_EQ(map.getItemSpawnPoint(-1), nullptr);
}

TEST(MapTest, MissingGroupsAndObjectsLeaveTheirPointsAbsent) {
    // Three kinds of absence at once: an actArea group whose only object has another name, a
    // spawnInfo group without objects, and no item group at all.
    auto info = parse(R"(<objectgroup id="1" name="actArea"><object id="1" name="other" x="1" y="1"
        width="10" height="10"/></objectgroup><objectgroup id="2" name="spawnInfo"/>)");
    ASSERT_TRUE(info);
    Map map(*info);
    // The box of the other object is 10 wide, so a width of 0 shows that the object's name has to
    // match as well as the group's.
    EXPECT_FLOAT_EQ(map.getActRect().size.width, 0.f);
    EXPECT_FLOAT_EQ(map.getHeroSpawnPoint().x, 0.f);
    EXPECT_TRUE(map.getMobSpawnPoints().empty());
    EXPECT_TRUE(map.getItemSpawnPoints().empty());
    EXPECT_EQ(map.getMobSpawnPoint(0), nullptr);
    EXPECT_EQ(map.getItemSpawnPoint(0), nullptr);
}

TEST(MapTest, ActAreaCustomPropertiesWinOverTheBox) {
    // Only the width has a custom property here, so the two sides can be told apart.
    auto info = parse(R"(<objectgroup id="1" name="actArea"><object id="1" name="actArea" x="0" y="0"
        width="10" height="10"><properties><property name="width" type="float" value="2688"/></properties>
        </object></objectgroup>)");
    ASSERT_TRUE(info);
    Map map(*info);
    EXPECT_FLOAT_EQ(map.getActRect().size.width, 2688.f);
    // The height has no property and keeps the 10 of the box, so each side falls back on its own.
    EXPECT_FLOAT_EQ(map.getActRect().size.height, 10.f);
}

}  // namespace
}  // namespace zol
