#pragma once

#include "engine/Color.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

// The director's frame renderer on GL: clears the bound framebuffer's viewport to the clear colour,
// visits the scene into its Renderer and flushes. Needs a current GL context.
class SceneRenderer : public FrameRenderer {
public:
    SceneRenderer();
    void drawScene(Scene& scene, const Mat4& projection) override;

    void setClearColor(const Color4F& color) { _clearColor = color; }
    Renderer& renderer() { return _renderer; }
    // Draw calls and vertices of the last frame.
    const Renderer::Stats& lastFrameStats() const { return _lastFrame; }

private:
    Renderer _renderer;
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};
    Renderer::Stats _lastFrame;
};

}  // namespace engine
