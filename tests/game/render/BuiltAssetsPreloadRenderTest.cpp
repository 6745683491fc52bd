// The preloading of the built game assets ($ZOL_ASSET_DIR) on a headless GL context: the preload
// entries, the data package, the menu sheets and the battle skeletons, with every image handed
// to the caches from the package bytes. Skipped when no assets were built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "app/Utils.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/FileUtils.h"
#include "engine/PackageArchive.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonNode.h"

namespace zol {
namespace {

// An entry is a single string of names joined by '|'. Entry 0 lists the tables, entry 2 skeletons
// that are drawn below, and entry 3 the menu packages.
std::vector<std::string> names(const ResourceManager& rm, int entry) {
    std::vector<std::string> out;
    strsplit(rm.getPreLoadConfig(entry), '|', out);
    return out;
}

// Returns null when the search paths hold no such package, so callers can test the result
// directly.
std::unique_ptr<engine::PackageArchive> openPackage(const std::string& name) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name + ".zol");
    return path.empty() ? nullptr : engine::PackageArchive::open(path);
}

// The first frame a sprite-sheet list names: the first key inside the "frames" dictionary.
std::string firstFrameName(const std::string& plist) {
    const size_t frames = plist.find("<key>frames</key>");
    if (frames == std::string::npos) return {};
    // 17 is the length of "<key>frames</key>" and the 5 below that of "<key>". From
    // "<key>frames</key><dict><key>a.png</key>" the result is "a.png"; if a tag is missing it is
    // empty.
    const size_t open = plist.find("<key>", frames + 17);
    const size_t close = open == std::string::npos ? std::string::npos : plist.find("</key>", open);
    return close == std::string::npos ? std::string() : plist.substr(open + 5, close - open - 5);
}

// True when the name is found as a file of its own on the search paths. The tests need it to be
// false: an image that has no such file can only have come out of a package.
bool isLooseFile(const std::string& name) {
    return !engine::FileUtils::getInstance()->fullPathForFilename(name).empty();
}

// Loads real packages into a fresh ResourceManager for each test. The loader and the texture and
// frame caches are shared by the whole process, so TearDown empties the caches to keep one test's
// images from satisfying the next.
class BuiltAssetsPreloadTest : public RenderFixture {
protected:
    void SetUp() override {
        const std::string root = test_support::builtAssetDir("data/data.zol");
        if (root.empty() || !std::filesystem::exists(root + "/data/preLoad.json"))
            GTEST_SKIP() << "no built assets in $ZOL_ASSET_DIR";
        // The search paths have to point at the built assets before the preload configuration is
        // read below.
        assets.emplace(root, assetSearchPaths());
        RenderFixture::SetUp();
        rm = std::make_unique<ResourceManager>();
        ASSERT_TRUE(rm->loadPreLoadConfig());
    }
    void TearDown() override {
        // The caches and skeletons let go of their textures while the GL context still exists; the
        // base TearDown comes last.
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        rm.reset();  // skeletons hold textures of the context
        // gtest runs TearDown even after a skip in SetUp, and then no context has been set up.
        if (context) RenderFixture::TearDown();
    }

    // Two steps: the package hands over the text of each table, and loadAllTables then parses
    // them. The count must match so that no table is missing when parsing starts.
    void loadTables() {
        ASSERT_EQ(loader.loadDataPackage(*rm), static_cast<int>(ResourceManager::tableFileNames().size()));
        EXPECT_TRUE(rm->loadAllTables());
    }

    std::unique_ptr<ResourceManager> rm;
    // One instance for the process, while rm is new for each test, so each test has to load what
    // it needs again.
    PackageLoader& loader = PackageLoader::instance();
    std::optional<test_support::ScopedAssetRoot> assets;
};

TEST_F(BuiltAssetsPreloadTest, EntriesListEveryTableAndOnlyPackagesThatExist) {
    std::vector<std::string> tables;
    for (const std::string& file : ResourceManager::tableFileNames())
        tables.push_back(file.substr(0, file.size() - 5));
    // Cutting the five characters of ".json" gives the table names. Comparing vectors also fixes
    // their order.
    EXPECT_EQ(names(*rm, 0), tables);
    for (int entry = 1; entry <= 3; ++entry) {
        const std::vector<std::string> listed = names(*rm, entry);
        EXPECT_FALSE(listed.empty()) << "entry " << entry;
        for (const std::string& name : listed)
            EXPECT_TRUE(openPackage(name)) << "entry " << entry << ": " << name;
    }
    loadTables();
    EXPECT_NE(rm->getSkillData(10100), nullptr);
    EXPECT_EQ(rm->playerPropCount(), 100);
}

TEST_F(BuiltAssetsPreloadTest, MenuPackagesHandEverySheetToTheCaches) {
    EXPECT_TRUE(loader.loadUIPackage(*rm));
    for (const std::string& name : names(*rm, 3)) {
        SCOPED_TRACE(name);
        auto package = openPackage(name);
        ASSERT_TRUE(package);
        int sheets = 0;
        // Sheets are numbered from 0 without gaps, and a sheet counts only if both its files
        // exist. With a0 and a1 complete and no a2, the count is 2.
        while (package->contains(name + std::to_string(sheets) + ".plist") &&
               package->contains(name + std::to_string(sheets) + ".png"))
            ++sheets;
        ASSERT_GE(sheets, 1);
        for (int i = 0; i < sheets; ++i) {
            const std::string stem = name + std::to_string(i);
            engine::Texture2D* texture = engine::TextureCache::instance().getTextureForKey(stem + ".png");
            ASSERT_NE(texture, nullptr) << stem;
            EXPECT_FALSE(isLooseFile(stem + ".png")) << stem << " must come from the package";
            auto plist = PackageLoader::readText(*package, stem + ".plist");
            ASSERT_TRUE(plist);
            // One frame per sheet is enough to tell whether its list was registered.
            const std::string frame = firstFrameName(*plist);
            ASSERT_FALSE(frame.empty()) << stem;
            const engine::SpriteFrame* sprite =
                engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
            ASSERT_NE(sprite, nullptr) << frame;
            // Comparing pointers ties the frame to the image of its own sheet, not just to some
            // loaded texture.
            EXPECT_EQ(sprite->getTexture(), texture) << frame;
        }
        // The number after the last sheet must be absent, so the loader stopped where the count
        // above did.
        EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(name + std::to_string(sheets) + ".png"),
                  nullptr);
    }
}

TEST_F(BuiltAssetsPreloadTest, BattleSkeletonsComeFromTheirPackages) {
    EXPECT_TRUE(loader.loadPlayerPackage(*rm));
    EXPECT_TRUE(loader.loadReactorPackage(*rm));
    EXPECT_TRUE(loader.loadEffectPackage(*rm));
    EXPECT_TRUE(loader.loadMobPackage(*rm));
    // These two names are not taken from a preload entry, so they are added by hand.
    std::vector<std::string> expected = {"main", "barrel"};
    for (int entry : {1, 2})
        for (const std::string& name : names(*rm, entry)) expected.push_back(name);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(rm->isSkelDataLoaded(name));
        const SkeletonAsset* asset = rm->getSkeletonData(name);
        // Checked together because the lines below follow both pointers.
        ASSERT_TRUE(asset && asset->atlas && asset->data);
        EXPECT_FALSE(asset->data->bones.empty());
        ASSERT_FALSE(asset->atlas->pages().empty());
        for (const auto& page : asset->atlas->pages()) {
            // Packed into the shared atlas at load.
            EXPECT_TRUE(engine::TextureCache::instance().sharedAtlas().holds(page.texture.get())) << page.name;
            EXPECT_FALSE(isLooseFile(page.name)) << page.name << " must come from the package";
        }
    }
}

// None of the skeleton package loaders is called here: with the tables loaded, getSkeletonData has
// to answer for each name a level lists. A level may list no effects, but it must list at least
// one avatar.
TEST_F(BuiltAssetsPreloadTest, EveryLevelPreloadsTheSkeletonsOfWhatItSpawns) {
    loadTables();
    ASSERT_FALSE(rm->levels().empty());
    for (const auto& [id, level] : rm->levels()) {
        SCOPED_TRACE("level " + std::to_string(id));
        std::vector<std::string> avatars, effects;
        rm->getAvatarResName(id, avatars);
        rm->getSkillResName(id, effects);
        EXPECT_FALSE(avatars.empty());
        for (const std::string& name : avatars) EXPECT_NE(rm->getSkeletonData(name), nullptr) << name;
        for (const std::string& name : effects) EXPECT_NE(rm->getSkeletonData(name), nullptr) << name;

        // What the level manager will spawn is covered, for linked bonus levels too.
        const LevelData* played = level.link ? rm->getLevelData(level.link) : &level;
        ASSERT_NE(played, nullptr);
        const std::set<std::string> preloaded(avatars.begin(), avatars.end());
        auto covered = [&](const std::vector<SpawnMob>& spawns) {
            for (const SpawnMob& spawn : spawns) {
                const MobData* mob = rm->getMobData(spawn.mobId);
                ASSERT_NE(mob, nullptr) << spawn.mobId;
                EXPECT_TRUE(preloaded.count(mob->avatar)) << mob->avatar;
            }
        };
        // Both kinds of spawn list are checked, since a mob found in only one of them needs its
        // skeleton too.
        for (const auto& section : played->sections) covered(section.second);
        for (const auto& group : played->mobGroups) covered(group);
    }
}

TEST_F(BuiltAssetsPreloadTest, PackagedSkeletonsDraw) {
    loader.loadPlayerPackage(*rm);
    loader.loadReactorPackage(*rm);
    loader.loadMobPackage(*rm);
    std::vector<std::string> drawn = {"main", "barrel"};
    for (const std::string& name : names(*rm, 2)) drawn.push_back(name);
    // One row of figures standing on the bottom of the frame, 70 pixels apart.
    std::vector<engine::RefPtr<skel::SkeletonNode>> nodes;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Held in nodes until the drawing and reading below are done, and released at the end of
        // the test body, before TearDown removes the context.
        engine::RefPtr<skel::SkeletonNode> node = rm->makeSkeletonAnimation(drawn[i]);
        ASSERT_TRUE(node) << drawn[i];
        // Figures without a "stand" animation are drawn in the pose they are created with.
        if (node->hasAnimation("stand")) node->setAnimation(0, "stand", true);
        // A step of 0 seconds applies the first pose without moving the animation on.
        node->update(0.f);
        node->setPosition(50.f + 70.f * static_cast<float>(i), 60.f);
        nodes.push_back(node);
    }
    for (const auto& node : nodes) draw(node.get());
    // All figures are drawn before the single read, so the screenshot shows the whole row.
    const auto rgba = engine::GLContext::readPixels(0, 0, W, H);
    engine::Image::savePNG(ZOL_PRELOAD_SCREENSHOT, W, H, rgba.data());
    // Every figure paints its own column: a missing page texture would leave it black.
    for (size_t i = 0; i < drawn.size(); ++i) {
        // A column is 60 pixels wide around its figure, so with 70 between figures the columns do
        // not overlap: the first covers x 20 to 80, the second 90 to 150.
        const int x = 50 + 70 * static_cast<int>(i) - 30;
        // The column has 60 * 200 = 12000 pixels. Fewer than 11900 may be near black, so more than
        // 100 must be painted.
        EXPECT_LT(countNear(x, 40, 60, 200, engine::Color4B(0, 0, 0, 255), 4), 60 * 200 - 100) << drawn[i];
    }
}

}  // namespace
}  // namespace zol
