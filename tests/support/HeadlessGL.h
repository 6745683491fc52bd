#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Mat4.h"
#include "engine/Node.h"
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
    // The node drawn into a width x height framebuffer of design units over opaque black, read back.
    std::vector<uint8_t> render(engine::Node& node, int width, int height) {
        if (!context->resize(width, height)) return {};
        context->bindFramebuffer();
        renderer->setProjection(engine::Mat4::orthographic(0, float(width), 0, float(height), -1, 1));
        renderer->clear(engine::Color4F(0, 0, 0, 1));
        renderer->resetStats();
        node.visit(*renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
        return engine::GLContext::readPixels(0, 0, width, height);
    }

    HeadlessGL(const HeadlessGL&) = delete;
    HeadlessGL& operator=(const HeadlessGL&) = delete;

    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace test_support
