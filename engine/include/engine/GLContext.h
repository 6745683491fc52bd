#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A GL ES 2 context with no window: EGL on Mesa's surfaceless platform, drawing into a framebuffer
// object of a chosen size (colour RGBA8 plus an 8-bit stencil). Used by tests and the headless host.
class GLContext {
public:
    enum class Api { GLES2, DESKTOP_GL };
    // Null (and one log line) when no EGL display or context can be made. Desktop GL stands in for
    // hosts that have nothing else; the engine draws the same on both.
    static std::unique_ptr<GLContext> createHeadless(int width, int height, Api api = Api::GLES2);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool makeCurrent();
    // Recreates the framebuffer at a new size; false for a size of zero or below.
    bool resize(int width, int height);
    // Binds this context's framebuffer and sets the viewport to all of it.
    void bindFramebuffer();
    uint32_t framebuffer() const { return _fbo; }
    int width() const { return _width; }
    int height() const { return _height; }

    // RGBA rows of the current framebuffer, top row first (as an image file stores them).
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);

private:
    GLContext() = default;
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* _display = nullptr;
    void* _context = nullptr;
    uint32_t _fbo = 0, _color = 0, _stencil = 0;
    int _width = 0, _height = 0;
};

}  // namespace engine
