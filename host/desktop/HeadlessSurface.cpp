/*
 * Wraps an off-screen GL context as a surface; when no context can be made, create returns null.
 */
#include "HeadlessSurface.h"

#include <GLES2/gl2.h>

namespace zolhost {

std::unique_ptr<HeadlessSurface> HeadlessSurface::create(int width, int height) {
    auto context = engine::GLContext::createHeadless(width, height);
    if (!context) return nullptr;
    return std::unique_ptr<HeadlessSurface>(new HeadlessSurface(std::move(context)));
}

void HeadlessSurface::present() { glFinish(); }

}  // namespace zolhost
