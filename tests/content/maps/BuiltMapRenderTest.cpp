/*
 * Renders every built level map offscreen and judges the resulting pixels. The fixture sets up a
 * GL context and points the asset root at the built folder, so that maps can be found by bare
 * name. Each map is drawn twice: the first picture is checked and saved, the second, with the last
 * argument true, is only saved under an "_objects" name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "ContentAssets.h"
#include "HeadlessGL.h"
#include "MapPreview.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"

using zol::tools::MapPreview;

namespace {

class BuiltMapRender : public testing::Test {
protected:
    void SetUp() override {
        _dir = content_test::builtAssetDir("map");
        if (_dir.empty())
            GTEST_SKIP() << "level maps are not built (ZOL_ASSET_DIR/map is missing)";
        _gl.emplace(64, 64);
        ASSERT_TRUE(_gl->context);
        _assets.emplace(_dir, zol::assetSearchPaths());
    }

    std::string _dir;
    // Optional, so that a skipped run creates neither. Members are destroyed in reverse order, so
    // the GL side goes before the asset root.
    std::optional<test_support::ScopedAssetRoot> _assets;
    std::optional<test_support::HeadlessGL> _gl;
};

}  // namespace

// Draws every map the way the battle does (through the search paths, by its bare name), checks
// that no pixel is left undrawn and that each layer is one batch, and keeps the previews.
TEST_F(BuiltMapRender, EveryMapPaintsItsWholePictureInOneBatchPerLayer) {
    const auto maps = content_test::builtMaps(_dir);
    ASSERT_FALSE(maps.empty());
    std::filesystem::create_directories(MAP_PREVIEW_DIR);
    for (const auto& path : maps) {
        const std::string name = std::filesystem::path(path).filename().string();
        SCOPED_TRACE(name);
        auto picture = MapPreview::render(*_gl->context, *_gl->renderer, name, false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->height, 480);
        size_t holes = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < picture->rgba.size(); i += 4) {
            const uint8_t* p = picture->rgba.data() + i;
            // A pixel still in the clear colour counts as a hole, so the map art must not use that
            // exact colour.
            if (p[0] == MapPreview::CLEAR_RGB[0] && p[1] == MapPreview::CLEAR_RGB[1] && p[2] == MapPreview::CLEAR_RGB[2])
                ++holes;
            // The set stops growing at 5000, well above the 1000 needed below, to keep the scan
            // cheap.
            if (colours.size() < 5000)
                colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
        EXPECT_EQ(holes, 0u) << "pixels the map left undrawn";
        EXPECT_GE(colours.size(), 1000u) << "a painted background, not flat fills";
        EXPECT_GE(picture->drawCalls, 1u);
        EXPECT_LE(picture->drawCalls, 4u) << "one batch per tile layer";
        const std::string stem = std::filesystem::path(name).stem().string();
        EXPECT_TRUE(picture->save(std::string(MAP_PREVIEW_DIR) + "/" + stem + ".png"));

        auto marked = MapPreview::render(*_gl->context, *_gl->renderer, name, true);
        ASSERT_TRUE(marked);
        EXPECT_TRUE(marked->save(std::string(MAP_PREVIEW_DIR) + "/" + stem + "_objects.png"));
        // Releases what the two renders left in the pool, so objects do not pile up from map to
        // map.
        engine::AutoreleasePool::instance().clear();
    }
}
