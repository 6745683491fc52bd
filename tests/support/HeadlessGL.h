#pragma once

#include <memory>

#include "engine/AutoreleasePool.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace test_support {

// A headless GL context with a renderer for one test. Going away, it first frees what the test left
// in the engine's caches (autoreleased objects, textures, programs) while the context still exists,
// so nothing outlives its context and the next test starts clean. `context` is null when there is
// no headless GL here.
struct HeadlessGL {
    HeadlessGL(int width, int height) : context(engine::GLContext::createHeadless(width, height)) {
        if (context) renderer = std::make_unique<engine::Renderer>();
    }
    ~HeadlessGL() {
        if (!context) return;
        engine::AutoreleasePool::instance().clear();
        engine::TextureCache::instance().removeAllTextures();
        renderer.reset();
        engine::GLProgramCache::instance().clear();
        context.reset();
    }
    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace test_support
