/*
 * Parses every built level map and checks that it holds what the level code expects. The fixture
 * collects the map names once per test, and parse reads each file through a reader rooted at the
 * asset folder. One test looks at the object groups and whether their points lie on the floor, one
 * at the order and place of those points within each section, and one at the tile layers and the
 * images behind them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "ContentAssets.h"
#include "engine/Image.h"
#include "tmx/TMXMapParser.h"

using tmx::TMXMapInfo;
using tmx::TMXMapParser;
using tmx::TMXObjectInfo;

namespace {

// Section width in pixels. The tests expect three sections side by side, counted from the left
// edge of the act area.
constexpr float SECTION = 896.f;
constexpr size_t POINTS_PER_SECTION = 5;
constexpr size_t ITEMS_PER_SECTION = 2;

class BuiltMaps : public testing::Test {
protected:
    void SetUp() override {
        _dir = content_test::builtAssetDir("map");
        if (_dir.empty())
            GTEST_SKIP() << "level maps are not built (ZOL_ASSET_DIR/map is missing)";
        // A missing folder skips the tests, but a folder without maps fails them.
        _maps = content_test::builtMaps(_dir);
        ASSERT_FALSE(_maps.empty()) << "no map_*.tmx under " << _dir << "/map";
    }

    std::unique_ptr<TMXMapInfo> parse(const std::string& name) const {
        return TMXMapParser::parseFile(name, TMXMapParser::directoryReader(_dir));
    }

    std::string _dir;
    std::vector<std::string> _maps;
};

// Edges count as inside, so a point on the border passes.
bool inside(const TMXObjectInfo& point, const TMXObjectInfo& area) {
    return point.x >= area.x && point.x <= area.x + area.width && point.y >= area.y && point.y <= area.y + area.height;
}

// Keeps the objects in their group's order, which the layout test indexes by. The pointers refer
// into spawns, which must outlive the result.
std::vector<const TMXObjectInfo*> mobPoints(const tmx::TMXObjectGroupInfo& spawns) {
    std::vector<const TMXObjectInfo*> out;
    for (const auto& o : spawns.objects)
        if (o.name != "heroSpawn")
            out.push_back(&o);
    return out;
}

}  // namespace

TEST_F(BuiltMaps, HoldTheObjectGroupsTheGameReadsWithEveryPointOnTheFloor) {
    for (const auto& name : _maps) {
        SCOPED_TRACE(name);
        auto info = parse(name);
        // ASSERT_ ends the whole test at the first map that does not parse, as the code below
        // dereferences info; EXPECT_ failures let the loop go on.
        ASSERT_TRUE(info);
        const engine::Size size = info->getMapPixelSize();
        // The camera never moves vertically: the map is exactly the design height.
        EXPECT_EQ(size.height, 480.f);

        const auto* actGroup = info->getObjectGroup("actArea");
        ASSERT_TRUE(actGroup);
        const TMXObjectInfo* act = actGroup->getObject("actArea");
        ASSERT_TRUE(act);
        EXPECT_EQ(act->shape, TMXObjectInfo::Shape::RECTANGLE);
        EXPECT_GE(act->width, 3 * SECTION);
        EXPECT_GE(act->x, 0.f);
        EXPECT_LE(act->x + act->width, size.width);
        EXPECT_GT(act->y, 0.f);
        EXPECT_GT(act->height, 100.f);
        // y grows upwards, so low values are the bottom of the picture: at height 480 the strip
        // must end at 240 or lower.
        EXPECT_LE(act->y + act->height, size.height / 2) << "the floor strip is the lower part of the picture";

        const auto* spawns = info->getObjectGroup("spawnInfo");
        ASSERT_TRUE(spawns);
        const TMXObjectInfo* hero = spawns->getObject("heroSpawn");
        ASSERT_TRUE(hero);
        EXPECT_TRUE(inside(*hero, *act));
        EXPECT_LT(hero->x, act->x + SECTION / 2) << "the hero starts near the left of the first section";

        const auto mobs = mobPoints(*spawns);
        // Exactly 15, because a missing or extra point would shift the index of those after it.
        ASSERT_EQ(mobs.size(), 3 * POINTS_PER_SECTION);
        for (const auto* p : mobs) {
            EXPECT_EQ(p->shape, TMXObjectInfo::Shape::POINT) << p->name;
            EXPECT_TRUE(inside(*p, *act)) << p->name << " at " << p->x << "," << p->y;
        }

        const auto* items = info->getObjectGroup("item");
        ASSERT_TRUE(items);
        ASSERT_EQ(items->objects.size(), 3 * ITEMS_PER_SECTION);
        for (const auto& p : items->objects)
            EXPECT_TRUE(inside(p, *act)) << p.name << " at " << p.x << "," << p.y;
    }
}

// The level tables place mobs by index: five per section k at 5k right-back, 5k+1 right-front,
// 5k+2 left-back, 5k+3 left-front, 5k+4 the centre; props at a third and two thirds of each section.
TEST_F(BuiltMaps, NumberTheirSpawnPointsByTheSectionLayoutTheLevelsUse) {
    for (const auto& name : _maps) {
        SCOPED_TRACE(name);
        auto info = parse(name);
        ASSERT_TRUE(info);
        const auto* spawns = info->getObjectGroup("spawnInfo");
        const auto* items = info->getObjectGroup("item");
        const auto* act = info->getObjectGroup("actArea") ? info->getObjectGroup("actArea")->getObject("actArea")
                                                           : nullptr;
        ASSERT_TRUE(spawns && items && act);
        const auto mobs = mobPoints(*spawns);
        ASSERT_EQ(mobs.size(), 3 * POINTS_PER_SECTION);
        for (size_t k = 0; k < 3; ++k) {
            // With the act area at x 0, section 1 runs from 896 to 1792 and its centre is 1344.
            const float left = act->x + SECTION * float(k), right = left + SECTION, centre = left + SECTION / 2;
            const TMXObjectInfo &rb = *mobs[5 * k], &rf = *mobs[5 * k + 1], &lb = *mobs[5 * k + 2],
                                &lf = *mobs[5 * k + 3], &c = *mobs[5 * k + 4];
            for (const auto* p : {&rb, &rf, &lb, &lf, &c}) {
                EXPECT_GT(p->x, left) << "section " << k << " " << p->name;
                EXPECT_LT(p->x, right) << "section " << k << " " << p->name;
            }
            // A quarter section is 224 pixels, so right points fall in the section's last quarter
            // and left points in its first.
            EXPECT_GT(rb.x, centre + SECTION / 4);
            EXPECT_GT(rf.x, centre + SECTION / 4);
            EXPECT_LT(lb.x, centre - SECTION / 4);
            EXPECT_LT(lf.x, centre - SECTION / 4);
            EXPECT_NEAR(c.x, centre, SECTION / 8);
            // Back is deeper (higher on the picture) than front.
            EXPECT_GT(rb.y, rf.y);
            EXPECT_GT(lb.y, lf.y);
            // The centre point has to be above the lower front point and below the higher back
            // point, not clear of both pairs.
            EXPECT_GT(c.y, std::min(rf.y, lf.y));
            EXPECT_LT(c.y, std::max(rb.y, lb.y));

            const auto& first = items->objects[2 * k];
            const auto& second = items->objects[2 * k + 1];
            // A third of a section is about 298.7 pixels, not a whole number; the tolerance leaves
            // 16 either way.
            EXPECT_NEAR(first.x, left + SECTION / 3, 16.f);
            EXPECT_NEAR(second.x, left + 2 * SECTION / 3, 16.f);
        }
    }
}

TEST_F(BuiltMaps, CoverEveryCellWithTilesOfTheirOwnTilesetWhoseSheetsDecode) {
    for (const auto& name : _maps) {
        SCOPED_TRACE(name);
        auto info = parse(name);
        ASSERT_TRUE(info);
        ASSERT_FALSE(info->tilesets.empty());
        ASSERT_FALSE(info->layers.empty());
        for (const auto& ts : info->tilesets) {
            ASSERT_FALSE(ts.image.empty()) << ts.name;
            std::ifstream file(std::filesystem::path(_dir) / ts.image, std::ios::binary);
            ASSERT_TRUE(file) << ts.image;
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            engine::Image image;
            ASSERT_TRUE(image.initWithData(bytes.data(), bytes.size())) << ts.image;
            EXPECT_EQ(float(image.width()), ts.imageSize.width);
            EXPECT_EQ(float(image.height()), ts.imageSize.height);
            // Phones guarantee 2048 px textures.
            EXPECT_LE(image.width(), 2048);
            EXPECT_LE(image.height(), 2048);
            EXPECT_GT(ts.tileCount, 0);
        }
        // One flag per cell, shared by all layers: a cell passes when at least one layer fills it,
        // so single layers may have gaps.
        std::vector<bool> covered(size_t(info->width) * size_t(info->height), false);
        for (const auto& layer : info->layers) {
            // Equal sizes keep the index into covered within bounds.
            ASSERT_EQ(layer.width, info->width) << layer.name;
            ASSERT_EQ(layer.height, info->height) << layer.name;
            for (int y = 0; y < layer.height; ++y)
                for (int x = 0; x < layer.width; ++x) {
                    const uint32_t gid = layer.gidAt(x, y);
                    // In TMX a gid of 0 marks an empty cell.
                    if (gid == 0)
                        continue;
                    const auto* ts = info->tilesetForGid(gid);
                    ASSERT_TRUE(ts) << layer.name << " gid " << gid;
                    // With firstGid 1 and 20 tiles, gids 1 to 20 pass and 21 fails. The
                    // subtraction is unsigned, so a gid below firstGid would wrap to a huge value
                    // and fail as well.
                    ASSERT_LT(gid - ts->firstGid, uint32_t(ts->tileCount)) << layer.name << " gid " << gid;
                    covered[size_t(y) * size_t(info->width) + size_t(x)] = true;
                }
        }
        const auto holes = std::count(covered.begin(), covered.end(), false);
        EXPECT_EQ(holes, 0) << "cells without any tile";
    }
}
