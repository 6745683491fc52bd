#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Color.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/Mat4.h"
#include "engine/Node.h"
#include "engine/Renderer.h"

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

// A headless GL context with an 800 x 480 framebuffer and a renderer whose projection maps design
// pixels one to one, origin at the bottom left.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = 800;
    static constexpr int H = 480;

    void SetUp() override {
        context = engine::GLContext::createHeadless(W, H);
        ASSERT_TRUE(context) << "no headless GL context";
        renderer = std::make_unique<engine::Renderer>();
        renderer->makeActive();
        renderer->setProjection(engine::Mat4::orthographic(0, W, 0, H, -1024, 1024));
        renderer->clear(engine::Color4F(0, 0, 0, 1));
    }

    void TearDown() override {
        renderer.reset();
        engine::AutoreleasePool::instance().clear();
        engine::GLProgramCache::instance().clear();
        context.reset();
    }

    // Draws a node tree as a frame would (parent transform identity).
    void draw(engine::Node* node) {
        node->visit(*renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
    }

    // The pixel at (x, y) with y measured from the bottom, as the projection places it.
    engine::Color4B pixel(int x, int y) {
        renderer->flush();
        auto rgba = engine::GLContext::readPixels(x, y, 1, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    // How many pixels of the rectangle (x, y from the bottom) are near the colour.
    int countNear(int x, int y, int w, int h, const engine::Color4B& color, int tolerance = 8) {
        renderer->flush();
        const auto rgba = engine::GLContext::readPixels(x, y, w, h);
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            const engine::Color4B c{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
            if (near(c, color, tolerance)) ++n;
        }
        return n;
    }

    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
};

// A texture of one colour per pixel block: rows listed top first.
inline engine::Texture2D* blockTexture(int blockW, int blockH, const std::vector<std::vector<engine::Color4B>>& rows) {
    const int w = blockW * int(rows[0].size()), h = blockH * int(rows.size());
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color4B& c = rows[size_t(y / blockH)][size_t(x / blockW)];
            uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    engine::Image image;
    image.initWithRGBA(w, h, std::move(px));
    engine::Texture2D* t = engine::Texture2D::createWithImage(image);
    if (t) t->setAntiAlias(false);
    return t;
}

namespace engine {
inline std::ostream& operator<<(std::ostream& out, const Color4B& c) {
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
