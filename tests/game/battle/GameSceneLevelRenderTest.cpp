// A game scene made from a level id alone, as the battle scene makes it: the record (following its
// link) picks the map, which loads through the search paths as a drawing node and goes to the
// screen, and the time limit. Levels whose record or map is missing are refused.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "LogCapture.h"
#include "RenderFixture.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "battle/BattleScreen.h"
#include "battle/GameScene.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/TextureCache.h"
#include "tmx/TMXTiledMap.h"

namespace zol {
namespace {

// Keeps the last map node and the number of calls, so a refused level shows as zero calls. The
// node is not owned here, and the tests only compare the pointer.
class MapScreen : public BattleScreen {
public:
    void setMap(engine::Node* mapNode) override {
        map = mapNode;
        ++calls;
    }
    engine::Node* map = nullptr;
    int calls = 0;
};

class GameSceneLevelRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        // The skip comes before the render fixture is set up. GoogleTest still runs TearDown after
        // a skip, which is why TearDown checks the context first.
        const std::string root = test_support::builtAssetDir("map/map_1.tmx");
        if (root.empty()) GTEST_SKIP() << "no built maps in $ZOL_ASSET_DIR";
        assets.emplace(root, assetSearchPaths());
        RenderFixture::SetUp();
        ResourceManager& tables = ResourceManager::instance();
        // Level 3 has a limit of its own, 5, that must lose to the 90 of the level it links to.
        // Level 2 has a record but no map, and level 4 links to an id that has no record.
        tables.loadConfigData("level.json", R"([{"id":1,"name":"One","mapID":1,"timeLimit":90},
            {"id":2,"name":"Lost map","mapID":987},{"id":3,"name":"Borrowed","link":1,"timeLimit":5},
            {"id":4,"name":"Broken link","link":404}])");
        tables.loadConfigData("dungeon.json", "[]");
        tables.loadLevelData();
        tables.loadDungeonData();
    }
    void TearDown() override {
        // Pooled nodes can still hold textures, so the pool is emptied before the cache, and both
        // before the render fixture goes down.
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::instance().removeAllTextures();
        if (context) RenderFixture::TearDown();
    }

    // Optional because the asset root is known only once SetUp has found the built maps.
    std::optional<test_support::ScopedAssetRoot> assets;
    MapScreen screen;
};

TEST_F(GameSceneLevelRenderTest, ALevelIdGivesItsMapToTheScreenAndItsTimeLimit) {
    std::unique_ptr<GameScene> scene = GameScene::create(1, &screen);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getMap().getTMXMap(), nullptr);
    EXPECT_EQ(screen.calls, 1);
    EXPECT_EQ(screen.map, scene->getMap().getTMXMap());
    EXPECT_FLOAT_EQ(scene->getMap().getActRect().size.width, 2688.f);
    EXPECT_FLOAT_EQ(scene->getTimeLimit(), 90.f);
    EXPECT_EQ(scene->getState(), GameScene::SCENE_IDLE);
}

TEST_F(GameSceneLevelRenderTest, ALinkedLevelPlaysTheMapAndLimitOfTheLevelItLinksTo) {
    std::unique_ptr<GameScene> scene = GameScene::create(3, &screen);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(screen.map, scene->getMap().getTMXMap());
    EXPECT_FLOAT_EQ(scene->getMap().getActRect().size.width, 2688.f);
    EXPECT_FLOAT_EQ(scene->getTimeLimit(), 90.f);
}

TEST_F(GameSceneLevelRenderTest, AMissingRecordLinkOrMapIsRefusedWithOneLine) {
    // The three ids fail at different stages: 404 has no record, 2 has no map file, 4 has a dead
    // link. Each must log exactly one line, and none may reach the screen first.
    for (int id : {404, 2, 4}) {
        SCOPED_TRACE(id);
        test_support::LogCapture logs;
        EXPECT_EQ(GameScene::create(id, &screen), nullptr);
        EXPECT_EQ(logs.count(), 1u) << logs.text();
    }
    EXPECT_EQ(screen.calls, 0);
}

}  // namespace
}  // namespace zol
