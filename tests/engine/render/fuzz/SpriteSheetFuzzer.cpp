// libFuzzer target for sprite-sheet plists: the input is the plist text, read against a 64 x 64
// page on a headless GL context.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/GLContext.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace {

// Side length in pixels of the only texture the frames are read against, so frame rectangles
// beyond 64 exceed the page.
constexpr int PAGE = 64;

// Both statics are built on the first call and reused by later inputs. The context comes first
// because creating the texture needs it; statics are destroyed in reverse order, so the texture
// reference goes before the context.
engine::Texture2D* page() {
    static std::unique_ptr<engine::GLContext> context = engine::GLContext::createHeadless(16, 16);
    static engine::RefPtr<engine::Texture2D> texture = [] {
        if (!context) {
            std::fprintf(stderr, "sprite sheet fuzz: no headless GL context\n");
            std::abort();
        }
        std::vector<uint8_t> rgba(size_t(PAGE) * PAGE * 4, 255);
        return engine::RefPtr<engine::Texture2D>(
            engine::Texture2D::createWithData(rgba.data(), engine::Texture2D::PixelFormat::RGBA8888, PAGE, PAGE));
    }();
    return texture.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& cache = engine::SpriteFrameCache::instance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cache.addSpriteFramesWithData(text, page());
    // The cache is a singleton that outlives this call, so one input's frames must not remain for
    // the next.
    cache.removeSpriteFrames();
    engine::AutoreleasePool::instance().clear();
    return 0;
}
