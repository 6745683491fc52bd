// Renders level maps to PNG files through the game's map node, with and without their objects.
//   mappreview [--assets DIR] [--out DIR] [--view WxH] [map/map_1.tmx ...]
// With no map names, every map/map_*.tmx under the asset folder is drawn; --view draws only the
// map's bottom-left W x H pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MapPreview.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace fs = std::filesystem;

// Works in three stages: read the options, settle the list of maps, then render each map twice
// with one context and one renderer. Returns 1 when there are no maps, no GL context, or at least
// one map failed, but a failed map does not keep the others from being drawn.
int main(int argc, char** argv) {
    const char* env = std::getenv("ZOL_ASSET_DIR");
    std::string assets = env ? env : "assets";
    std::string out = "map-previews";
    std::vector<std::string> maps;
    zol::tools::MapPreview::View view{0, 0};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option with a value takes two arguments, so the index moves on once more here. The
        // test on argc keeps it from reading past the last argument.
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--view" && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%dx%d", &view.maxWidth, &view.maxHeight) == 2)
            ++i;
        else if (arg == "--help" || arg == "-h") {
            std::printf("usage: mappreview [--assets DIR] [--out DIR] [--view WxH] [map/map_1.tmx ...]\n");
            return 0;
        } else
            maps.push_back(arg);
    }
    std::error_code ec;
    if (maps.empty()) {
        // With the error code a missing folder gives an empty listing instead of an exception, and
        // the empty list is then reported below.
        for (const auto& entry : fs::directory_iterator(fs::path(assets) / "map", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("map_", 0) == 0 && entry.path().extension() == ".tmx")
                maps.push_back("map/" + name);
        }
        // Directory order is unspecified, so sorting makes the run repeatable. It compares text,
        // which puts map_10.tmx before map_2.tmx.
        std::sort(maps.begin(), maps.end());
    }
    if (maps.empty()) {
        std::fprintf(stderr, "mappreview: no maps under %s/map\n", assets.c_str());
        return 1;
    }
    fs::create_directories(out, ec);
    // Has to happen before the first render, as map names are resolved against this root.
    engine::FileUtils::getInstance()->setAssetRoot(assets);
    // The starting size hardly matters, because render() resizes the framebuffer for each picture.
    auto context = engine::GLContext::createHeadless(64, 64);
    if (!context) {
        std::fprintf(stderr, "mappreview: no headless GL context\n");
        return 1;
    }
    int failures = 0;
    {
        // The inner scope destroys the renderer while the context, declared outside, still exists.
        engine::Renderer renderer;
        for (const auto& name : maps) {
            const std::string stem = fs::path(name).stem().string();
            for (bool objects : {false, true}) {
                auto picture = zol::tools::MapPreview::render(*context, renderer, name, objects, view);
                // Each picture is a frame: what it autoreleased is freed now, not at exit.
                engine::AutoreleasePool::instance().clear();
                // For map/map_3.tmx the plain picture is map_3.png and the marked one
                // map_3_objects.png.
                const std::string file = (fs::path(out) / (stem + (objects ? "_objects.png" : ".png"))).string();
                if (!picture || !picture->save(file)) {
                    std::fprintf(stderr, "mappreview: %s failed\n", name.c_str());
                    ++failures;
                    // Leaves the inner loop, so a map whose plain picture fails is not tried with
                    // objects and adds one failure, not two.
                    break;
                }
                std::printf("mappreview: %s -> %s (%dx%d, %u draw calls)\n", name.c_str(), file.c_str(),
                            picture->width, picture->height, picture->drawCalls);
            }
        }
        // The caches are singletons that outlive this function. They are emptied here because
        // deleting textures and programs needs a live GL context.
        engine::TextureCache::instance().removeAllTextures();
        engine::GLProgramCache::instance().clear();
    }
    return failures == 0 ? 0 : 1;
}
