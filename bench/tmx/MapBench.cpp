#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Mat4.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "tmx/TMXTiledMap.h"

namespace {

namespace fs = std::filesystem;

constexpr int VIEW_W = 1280, VIEW_H = 720;
constexpr int MAP_W = 2048, MAP_H = 256;  // 524,288 cells, every one a tile

// A folder with a four-tile sheet and a map whose every cell holds a tile, in CSV.
struct MapFiles {
    fs::path root = fs::temp_directory_path() / "zol-tmx-bench";

    MapFiles() {
        fs::create_directories(root / "maps");
        std::vector<uint8_t> sheet(32 * 32 * 4);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t* p = &sheet[size_t(y * 32 + x) * 4];
                p[0] = uint8_t(x < 16 ? 200 : 40), p[1] = uint8_t(y < 16 ? 180 : 60), p[2] = 90, p[3] = 255;
            }
        engine::Image::savePNG((root / "maps/sheet.png").string(), 32, 32, sheet.data());
        std::ofstream out(root / "maps/dense.tmx");
        out << "<map orientation=\"orthogonal\" width=\"" << MAP_W << "\" height=\"" << MAP_H
            << "\" tilewidth=\"16\" tileheight=\"16\">\n<tileset firstgid=\"1\" name=\"s\" tilewidth=\"16\" "
               "tileheight=\"16\" tilecount=\"4\" columns=\"2\"><image source=\"sheet.png\"/></tileset>\n"
               "<layer id=\"1\" name=\"ground\" width=\""
            << MAP_W << "\" height=\"" << MAP_H << "\"><data encoding=\"csv\">\n";
        for (int i = 0; i < MAP_W * MAP_H; ++i) out << (i ? "," : "") << 1 + (i * 7 + i / MAP_W) % 4;
        out << "\n</data></layer></map>\n";
    }
    ~MapFiles() { fs::remove_all(root); }
};

struct Scene {
    MapFiles files;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::createHeadless(VIEW_W, VIEW_H);
    std::unique_ptr<engine::Renderer> renderer;

    Scene() {
        if (!context) return;
        renderer = std::make_unique<engine::Renderer>();
        renderer->setProjection(engine::Mat4::orthographic(0, VIEW_W, 0, VIEW_H, -1, 1));
        engine::FileUtils::getInstance()->setAssetRoot(files.root.string());
    }
    ~Scene() {
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::instance().removeAllTextures();
        renderer.reset();
        engine::GLProgramCache::instance().clear();
    }
};

// Reading a half-million-cell map and making its node (geometry waits for the first draw).
void BM_LoadDenseMap(benchmark::State& state) {
    Scene scene;
    if (!scene.renderer) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        engine::RefPtr<tmx::TMXTiledMap> map(tmx::TMXTiledMap::create("maps/dense.tmx"));
        if (!map) {
            state.SkipWithError("the map did not load");
            return;
        }
        engine::AutoreleasePool::instance().clear();
    }
}
BENCHMARK(BM_LoadDenseMap)->Unit(benchmark::kMillisecond);

// A screen of the map scrolling sideways 6 px a frame: chunks coming into view are built, those
// leaving are dropped. The flush to GL (Mesa's software rasteriser here) is left out.
void BM_ScrollDenseMapView(benchmark::State& state) {
    Scene scene;
    engine::RefPtr<tmx::TMXTiledMap> map(scene.renderer ? tmx::TMXTiledMap::create("maps/dense.tmx") : nullptr);
    if (!map) {
        state.SkipWithError("no headless GL context or the map did not load");
        return;
    }
    const float scroll = map->getContentSize().width - VIEW_W;
    float x = 0;
    size_t quads = 0;
    for (auto _ : state) {
        x = x + 6 > scroll ? 0 : x + 6;
        map->setPosition({-x, 0});
        map->visit(*scene.renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        state.PauseTiming();
        scene.renderer->flush();
        quads = std::max(quads, map->getQuadCount());
        state.ResumeTiming();
    }
    state.counters["most_quads_held"] = double(quads);
    state.counters["draw_calls_per_frame"] =
        double(scene.renderer->stats().drawCalls) / double(state.iterations());
}
BENCHMARK(BM_ScrollDenseMapView)->Unit(benchmark::kMicrosecond);

// Whole frames of the map scrolling 6 px a frame, drawn to the end (glFinish: the rasteriser's time
// counts), tile by tile (0) or from chunk textures (1). The software rasteriser's cost here is per
// triangle as much as per pixel, which is what the chunk textures save.
void BM_DrawDenseMapFrame(benchmark::State& state) {
    Scene scene;
    engine::RefPtr<tmx::TMXTiledMap> map(scene.renderer ? tmx::TMXTiledMap::create("maps/dense.tmx") : nullptr);
    if (!map) {
        state.SkipWithError("no headless GL context or the map did not load");
        return;
    }
    map->setBakesChunks(state.range(0) != 0);
    const float scroll = map->getContentSize().width - VIEW_W;
    float x = 0;
    for (auto _ : state) {
        x = x + 6 > scroll ? 0 : x + 6;
        map->setPosition({-x, 0});
        scene.renderer->clear(engine::Color4F(0, 0, 0, 1));
        map->visit(*scene.renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        scene.renderer->flush();
        glFinish();
    }
    state.counters["chunk_textures"] = double(map->getBakedChunkCount());
}
BENCHMARK(BM_DrawDenseMapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
