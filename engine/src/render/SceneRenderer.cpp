/*
 * Draws one scene into the director's viewport through a renderer that the constructor makes
 * active.
 */
#include "engine/SceneRenderer.h"

#include <GLES2/gl2.h>

#include "engine/Scene.h"

namespace engine {

SceneRenderer::SceneRenderer() { _renderer.makeActive(); }

void SceneRenderer::drawScene(Scene& scene, const Mat4& projection) {
    const Rect viewport = Director::getInstance()->getViewport();
    glViewport(GLint(viewport.origin.x), GLint(viewport.origin.y), GLsizei(viewport.size.width),
               GLsizei(viewport.size.height));
    _renderer.resetStats();
    _renderer.setProjection(projection);
    _renderer.clear(_clearColor);
    scene.visit(_renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    _renderer.flush();
    // Copied after the flush, because the counters were zeroed before the visit and now cover this
    // whole call.
    _lastFrame = _renderer.stats();
}

}  // namespace engine
