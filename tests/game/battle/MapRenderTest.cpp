// A level map loaded as the battle loads it: through the search paths, as a node that draws, with
// the same objects the parser reports. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "ContentAssets.h"
#include "RenderFixture.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "battle/Map.h"
#include "engine/GLContext.h"
#include "engine/TextureCache.h"
#include "tmx/TMXMapParser.h"
#include "tmx/TMXTiledMap.h"

namespace zol {
namespace {

class MapRenderTest : public RenderFixture {
protected:
    // The check for built maps comes first, so a skipped run never reaches the base set-up. The
    // asset root is in place before that set-up starts.
    void SetUp() override {
        root = test_support::builtAssetDir("map/map_1.tmx");
        if (root.empty()) GTEST_SKIP() << "no built maps in $ZOL_ASSET_DIR";
        assets.emplace(root, assetSearchPaths());
        RenderFixture::SetUp();
    }
    void TearDown() override {
        engine::TextureCache::instance().removeAllTextures();
        // gtest calls TearDown even when SetUp skipped, and then the base set-up never ran and
        // there is no context to take down.
        if (context) RenderFixture::TearDown();
    }

    std::string root;
    // Optional because the root is known only once SetUp has found it.
    std::optional<test_support::ScopedAssetRoot> assets;
};

TEST_F(MapRenderTest, EveryLevelMapLoadsByIdAndDraws) {
    for (const std::string& name : content_test::builtMaps(root)) {
        SCOPED_TRACE(name);
        // The number after the first underscore is the id. stoi stops at the dot, so map_12.tmx
        // gives 12.
        const int id = std::stoi(name.substr(name.find('_') + 1));
        auto parsed = tmx::TMXMapParser::parseFile(name, tmx::TMXMapParser::directoryReader(root));
        ASSERT_TRUE(parsed);
        // The reference is built straight from the parsed file, while the map below finds the same
        // file by its id. Comparing the two checks the path that the id leads to.
        const Map expected(*parsed);

        Map map(id);
        ASSERT_NE(map.getTMXMap(), nullptr);
        EXPECT_EQ(map.getActRect().size.width, expected.getActRect().size.width);
        EXPECT_EQ(map.getActRect().origin.y, expected.getActRect().origin.y);
        EXPECT_EQ(map.getHeroSpawnPoint().x, expected.getHeroSpawnPoint().x);
        EXPECT_EQ(map.getMobSpawnPoints().size(), expected.getMobSpawnPoints().size());
        EXPECT_EQ(map.getItemSpawnPoints().size(), expected.getItemSpawnPoints().size());

        // The first screen of the map covers the whole frame with something other than the clear colour.
        renderer->clear(engine::Color4F(1, 0, 1, 1));
        draw(map.getTMXMap());
        // Magenta is the clear colour, so pixels near it were left undrawn. Fewer than one in a
        // hundred may remain.
        EXPECT_LT(countNear(0, 0, W, H, engine::Color4B{255, 0, 255, 255}, 2), W * H / 100);
    }
}

TEST_F(MapRenderTest, EveryLevelMapDrawsFromChunkTexturesWhatItDrawsTileByTile) {
    for (const std::string& name : content_test::builtMaps(root)) {
        SCOPED_TRACE(name);
        Map map(std::stoi(name.substr(name.find('_') + 1)));
        tmx::TMXTiledMap* node = map.getTMXMap();
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->bakesChunks()) << "the battle draws its map from chunk textures";
        // Scrolled part way, as the camera leaves it.
        node->setPosition({-std::min(node->getContentSize().width - W, 700.f), 0.f});
        std::vector<uint8_t> pictures[2];
        // The flag doubles as the index: picture 0 is drawn tile by tile, picture 1 from chunks.
        // Baking comes last, so the chunk count below is read with it switched on.
        for (const bool bake : {false, true}) {
            node->setBakesChunks(bake);
            renderer->clear(engine::Color4F(1, 0, 1, 1));
            draw(node);
            pictures[bake] = engine::GLContext::readPixels(0, 0, W, H);
        }
        // Without any baked chunk the two pictures could match simply because both were drawn tile
        // by tile.
        EXPECT_GT(node->getBakedChunkCount(), 0u) << "its tiles fit their cells";
        EXPECT_TRUE(pictures[0] == pictures[1]);
    }
}

TEST_F(MapRenderTest, AMapThatIsNotThereHasNoNodeAndNoPoints) {
    // Constructing a map for an id without a file must still give a usable object with empty
    // lists.
    Map map(987);
    EXPECT_EQ(map.getTMXMap(), nullptr);
    EXPECT_TRUE(map.getMobSpawnPoints().empty());
    EXPECT_EQ(map.getMobSpawnPoint(0), nullptr);
}

}  // namespace
}  // namespace zol
