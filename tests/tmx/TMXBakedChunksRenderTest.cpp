// Tile layers drawn from chunk textures must show what drawing them tile by tile shows.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <optional>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/Renderer.h"
#include "tmx/TMXTiledMap.h"

using tmx::TMXTiledMap;

namespace {

class TMXBakedChunks : public testing::Test {
protected:
    void SetUp() override {
        _gl.emplace(96, 64);
        ASSERT_TRUE(_gl->context);
        _assets.emplace(TMX_TEST_DATA, engine::FileUtils::getInstance()->getSearchPaths());
    }

    // The node drawn into a width x height framebuffer of design units over opaque black.
    std::vector<uint8_t> render(engine::Node& node, int width, int height) {
        std::vector<uint8_t> pixels = _gl->render(node, width, height);
        EXPECT_FALSE(pixels.empty()) << "the framebuffer did not take " << width << " x " << height;
        return pixels;
    }

    // The same view drawn tile by tile and from chunk textures; the pictures must match exactly.
    void expectSamePicture(TMXTiledMap& map, int width, int height, const char* what) {
        map.setBakesChunks(false);
        const auto tiles = render(map, width, height);
        map.setBakesChunks(true);
        const auto baked = render(map, width, height);
        ASSERT_EQ(tiles.size(), baked.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i] != baked[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << what << ": first at pixel " << first / 4 % size_t(width) << ","
                                 << first / 4 / size_t(width) << " (from the bottom), channel " << first % 4
                                 << ": " << int(tiles[first]) << " tile by tile, " << int(baked[first])
                                 << " baked";
    }

    std::optional<test_support::HeadlessGL> _gl;
    std::optional<test_support::ScopedAssetRoot> _assets;
};

}  // namespace

// chunks.tmx: 40 x 3 cells of 16 px, so two chunks across. A full, flipped "back" layer under a
// half-transparent "over" layer with gaps and a hidden layer, then a tile object, then a sparse
// "top" layer: two runs of tile layers with the object between them.
TEST_F(TMXBakedChunks, DrawTheSamePictureAsTileByTileWhereverTheViewIs) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/chunks.tmx"));
    ASSERT_TRUE(map);
    const struct {
        float x, y, scale;
        const char* what;
    } views[] = {
        {0.f, 0.f, 1.f, "the map's start"},
        {-480.f, 0.f, 1.f, "over the chunks' edge at 512 px"},
        {-544.f, -8.f, 1.f, "the map's end, cut at its top"},
        {-200.25f, 0.25f, 1.f, "between pixels"},
        {-900.f, 0.f, 2.f, "twice as big"},
    };
    for (const auto& view : views) {
        map->setPosition({view.x, view.y});
        map->setScale(view.scale);
        expectSamePicture(*map, 96, 64, view.what);
    }
    // Each run has its chunks in view as textures; the object draws between them.
    map->setPosition({-480.f, 0.f});
    map->setScale(1.f);
    render(*map, 96, 64);
    EXPECT_EQ(map->getBakedChunkCount(), 4u);
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 5u) << "two quads per run and the object";
    EXPECT_EQ(map->getQuadCount(), 1u) << "only the object's quad is kept as geometry";

    // Out of view: the textures go, as the geometry does drawn tile by tile.
    map->setPosition({0.f, 500.f});
    render(*map, 96, 64);
    EXPECT_EQ(map->getBakedChunkCount(), 0u);
}

TEST_F(TMXBakedChunks, OpaqueChunksDrawWithoutBlendingAndTransparentOnesBlend) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/chunks.tmx"));
    ASSERT_TRUE(map);
    map->setBakesChunks(true);
    map->setLayerVisible("props", false);
    map->setLayerVisible("top", false);
    render(*map, 96, 64);  // draws the chunk's texture too
    render(*map, 96, 64);
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 1u);
    // Under the back layer nothing shows, so the first run's chunk replaces what is under it.
    GLboolean blendForOpaque = GL_TRUE;
    _gl->renderer->clear(engine::Color4F(0, 0, 0, 1));
    map->visit(*_gl->renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    _gl->renderer->addCommand([&] { blendForOpaque = glIsEnabled(GL_BLEND); });
    _gl->renderer->flush();
    EXPECT_EQ(blendForOpaque, GL_FALSE);
    GLboolean blendDuringDraw = GL_TRUE;
    map->setLayerVisible("back", false);
    map->setLayerVisible("top", true);
    _gl->renderer->clear(engine::Color4F(0, 0, 0, 1));
    map->visit(*_gl->renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    _gl->renderer->addCommand([&] { blendDuringDraw = glIsEnabled(GL_BLEND); });
    _gl->renderer->flush();
    EXPECT_EQ(blendDuringDraw, GL_TRUE) << "a chunk with gaps blends over what lies under it";
    expectSamePicture(*map, 96, 64, "gaps over the backdrop");
    // Tinted: the textures are drawn again in the new colour.
    map->setLayerVisible("back", true);
    map->setColor({255, 128, 0});
    expectSamePicture(*map, 96, 64, "a tinted map");
    map->setOpacity(128);
    expectSamePicture(*map, 96, 64, "a half-transparent map");
}

TEST_F(TMXBakedChunks, TilesReachingOutOfTheirCellsAndAnimatedTilesStayTileByTile) {
    // render.tmx holds a crate twice as tall as its cell; animated.tmx an animated tile.
    for (const char* file : {"maps/render.tmx", "maps/animated.tmx"}) {
        engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create(file));
        ASSERT_TRUE(map) << file;
        expectSamePicture(*map, 64, 64, file);
        EXPECT_EQ(map->getBakedChunkCount(), 0u) << file;
        map->update(0.15f);
        expectSamePicture(*map, 64, 64, file);
    }
}
