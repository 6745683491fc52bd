// What the game context loads ahead of a battle and of the menu, on the built assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "app/GameContext.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/SpriteFrameCache.h"

namespace {

class GameContextRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string assets = test_support::builtAssetDir("data/data.zol");
        if (assets.empty()) GTEST_SKIP() << "no built assets";
        gl = std::make_unique<test_support::HeadlessGL>(64, 64);
        // The HeadlessGL object exists even when no context could be made, so its context member
        // has to be tested.
        if (!gl->context) GTEST_SKIP() << "no headless GL";
        root = std::make_unique<test_support::ScopedAssetRoot>(assets, zol::assetSearchPaths());
        ASSERT_TRUE(zol::PackageLoader::instance().loadTables(tables));
    }
    // The frame cache is a singleton and would keep its frames into the next test. They are
    // removed here, while the GL context still exists, because the members are destroyed only
    // after TearDown.
    void TearDown() override { engine::SpriteFrameCache::instance().removeSpriteFrames(); }

    // Declared first and so destroyed last: the tables and the asset root go while the context is
    // still there.
    std::unique_ptr<test_support::HeadlessGL> gl;
    std::unique_ptr<test_support::ScopedAssetRoot> root;
    zol::ResourceManager tables;
};

TEST_F(GameContextRenderTest, ALevelsSkeletonsLoadOnceAheadOfItsBattle) {
    std::vector<std::string> mobs;
    tables.getAvatarResName(1, mobs);
    // With an empty list the loop below would pass without checking a single name, and front()
    // would be undefined.
    ASSERT_FALSE(mobs.empty());
    zol::GameContext::dgnLoadingStart(1, tables);
    EXPECT_TRUE(tables.isLevelLoaded(1));
    for (const std::string& name : mobs) EXPECT_TRUE(tables.isSkelDataLoaded(name)) << name;

    // Releasing one skeleton makes a second load visible, since a real reload would bring it back.
    tables.releaseSkelData(mobs.front());
    zol::GameContext::dgnLoadingStart(1, tables);  // the level counts as loaded: nothing again
    EXPECT_FALSE(tables.isSkelDataLoaded(mobs.front()));
}

TEST_F(GameContextRenderTest, TheMenusSheetsLoadOnce) {
    // The flag is process-wide and may be left set by earlier work; while it is set, the sheets
    // would not be loaded again.
    zol::GameContext::isMenuLoaded = false;
    zol::GameContext::preLoadingStart(tables);
    EXPECT_TRUE(zol::GameContext::isMenuLoaded);
    EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName("Menu/hand.png"), nullptr);
}

}  // namespace
