// The built unit skeletons as a player sees them: loaded by the game's package loader, drawn by
// the runtime on the headless GL context and read back. A unit must stand about a quarter of the
// 480-point screen, bosses clearly taller than the hero, and no pose may leave the picture empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FrameRenderer.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/TextureCache.h"

namespace {

struct Extent {
    int height = 0;  // rows holding a visible pixel, bottom to top
    bool empty = true;
    bool touchesEdge = false;
};

Extent measure(const skelview::Frame& f, int w, int h) {
    Extent e;
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (f.rgba[(size_t(y) * w + x) * 4 + 3] < 64) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) e.touchesEdge = true;
        }
    }
    e.empty = bottom < 0;
    e.height = e.empty ? 0 : bottom - top + 1;
    return e;
}

class BuiltSkeletonsTest : public ::testing::Test {
protected:
    static constexpr int W = 720;
    static constexpr int H = 400;

    void SetUp() override {
        const std::string dir = test_support::builtAssetDir("player/main.zol");
        if (dir.empty()) GTEST_SKIP() << "no built skeletons";
        assets.emplace(dir, zol::assetSearchPaths());
        context = engine::GLContext::createHeadless(64, 64);
        ASSERT_TRUE(context) << "no headless GL context";
        ASSERT_TRUE(zol::PackageLoader::instance().loadTables(tables));
    }

    void TearDown() override {
        if (!context) return;
        tables.releaseSkelData("main");
        for (const auto& [id, m] : tables.mobs()) tables.releaseSkelData(m.avatar);
        engine::TextureCache::instance().removeAllTextures();
        engine::GLProgramCache::instance().clear();
    }

    // The standing height in design points of the skeleton's first idle frame at the given skin.
    int idleHeight(const std::string& name, const std::string& skin) {
        std::shared_ptr<const skel::SkeletonData> data = tables.shareSkeletonData(name);
        if (!data) return -1;
        skelview::FrameRenderer renderer(*context, data, skin, engine::Color4F(0, 0, 0, 0));
        renderer.setCellSize(W, H);
        const std::vector<skelview::Frame> frames = renderer.render("idle", 1, 0.f);
        return frames.empty() ? -1 : measure(frames[0], W, H).height;
    }

    std::unique_ptr<engine::GLContext> context;
    zol::ResourceManager tables;
    std::optional<test_support::ScopedAssetRoot> assets;
};

TEST_F(BuiltSkeletonsTest, UnitsStandAQuarterOfTheScreenAndBossesTower) {
    const int hero = idleHeight("main", "cloth1");
    // A quarter of 480 points, give or take.
    EXPECT_GE(hero, 100);
    EXPECT_LE(hero, 140);
    std::map<std::string, int> drawn;
    for (const auto& [id, m] : tables.mobs()) {
        const std::string key = m.avatar + "/" + m.skin;
        if (!drawn.count(key)) drawn[key] = idleHeight(m.avatar, m.skin);
        const float height = drawn[key] * m.scale;
        SCOPED_TRACE("mob " + std::to_string(id) + " " + key);
        ASSERT_GT(drawn[key], 0);
        // Wolves and imps are low, but none may shrink to a speck or fill the screen.
        EXPECT_GE(height, 45.f);
        EXPECT_LE(height, 260.f);
        // Bosses are scaled up in the table; drawn, they must tower over the hero (or, for the
        // four-legged, be at least as tall as him).
        if (m.scale >= 1.4f) {
            EXPECT_GE(height, hero * (m.avatar.find("wolf") == std::string::npos ? 1.25f : 0.9f));
        }
    }
}

TEST_F(BuiltSkeletonsTest, EveryUnitPoseShowsAndStaysInThePicture) {
    std::map<std::string, std::string> units = {{"main", "cloth1"}};
    for (const auto& [id, m] : tables.mobs()) units.emplace(m.avatar, m.skin);
    for (const auto& [name, skin] : units) {
        std::shared_ptr<const skel::SkeletonData> data = tables.shareSkeletonData(name);
        ASSERT_TRUE(data) << name;
        skelview::FrameRenderer renderer(*context, data, skin, engine::Color4F(0, 0, 0, 0));
        renderer.setCellSize(W, H);
        for (const auto& a : data->animations) {
            // The blink vanishes on purpose; the rest of its frames must show.
            for (const skelview::Frame& f : renderer.render(a->name(), 4, 0.f)) {
                const Extent e = measure(f, W, H);
                if (a->name() == "blink" && f.time > 0.f) continue;
                EXPECT_FALSE(e.empty) << name << " " << a->name() << " at " << f.time << " s draws nothing";
                EXPECT_FALSE(e.touchesEdge)
                    << name << " " << a->name() << " at " << f.time << " s leaves the picture";
            }
        }
    }
}

}  // namespace
