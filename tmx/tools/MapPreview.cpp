// Draws a map with the map node into an off-screen framebuffer and writes it as a PNG:
//   tmx_map_preview <asset root> <map name> <out.png> [width in pixels]
// The picture keeps the map's aspect; without a width it is the map's own size.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "tmx/TMXTiledMap.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <asset root> <map name> <out.png> [width]\n", argv[0]);
        return 2;
    }
    auto context = engine::GLContext::createHeadless(16, 16);
    if (!context) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    engine::FileUtils::getInstance()->setAssetRoot(argv[1]);
    int status = 1;
    {
        auto renderer = std::make_unique<engine::Renderer>();
        engine::RefPtr<tmx::TMXTiledMap> map(tmx::TMXTiledMap::create(argv[2]));
        if (map) {
            const engine::Size size = map->getContentSize();
            const int width = argc > 4 ? std::atoi(argv[4]) : int(size.width);
            const float scale = width > 0 ? float(width) / size.width : 1.f;
            const int height = int(size.height * scale + 0.5f);
            map->setScale(scale);
            if (width > 0 && height > 0 && context->resize(width, height)) {
                context->bindFramebuffer();
                renderer->setProjection(engine::Mat4::orthographic(0, float(width), 0, float(height), -1, 1));
                renderer->clear(engine::Color4F(0, 0, 0, 1));
                map->visit(*renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
                renderer->flush();
                auto pixels = engine::GLContext::readPixels(0, 0, width, height);
                if (engine::Image::savePNG(argv[3], width, height, pixels.data())) {
                    std::printf("%s: %d x %d, %u draw calls\n", argv[3], width, height, renderer->stats().drawCalls);
                    status = 0;
                }
            }
        }
        map = nullptr;
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::instance().removeAllTextures();
        renderer.reset();
        engine::GLProgramCache::instance().clear();  // GL objects go before their context
    }
    return status;
}
