#pragma once

#include <memory>

#include "Surface.h"
#include "engine/GLContext.h"

namespace zolhost {

// EGL on Mesa's surfaceless platform, drawing into a framebuffer object; no display needed.
// Presenting waits until the frame is drawn: nothing else ever waits for an off-screen frame, and
// the software rasteriser would queue frame after frame (half a megabyte each) without limit.
class HeadlessSurface : public Surface {
public:
    // Null when no headless context can be made.
    static std::unique_ptr<HeadlessSurface> create(int width, int height);

    void beginFrame() override { _context->bindFramebuffer(); }
    void present() override;
    bool pollEvents() override { return true; }
    int width() const override { return _context->width(); }
    int height() const override { return _context->height(); }
    bool hasVsync() const override { return false; }

private:
    explicit HeadlessSurface(std::unique_ptr<engine::GLContext> context) : _context(std::move(context)) {}
    std::unique_ptr<engine::GLContext> _context;
};

}  // namespace zolhost
