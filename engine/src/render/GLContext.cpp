/*
 * Sets up an off-screen EGL context and renders into a framebuffer object that stands in for a
 * window. createHeadless opens a display, picks a config, creates the context, makes it current
 * and then builds the framebuffer. The GL calls here act on whichever context is current on the
 * calling thread, so makeCurrent must come before resizing, binding or reading back. Colour and
 * stencil live in renderbuffers, whose size is kept in _width and _height for the viewport.
 */
#include "engine/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/Log.h"

namespace engine {

namespace {

EGLDisplay openDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    // The extension function may be missing and the surfaceless platform may be refused; in both
    // cases display stays EGL_NO_DISPLAY and the default display is tried next.
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

// Mesa lists 10-10-10-2 configs first; pick an exact RGBA8 one.
EGLConfig chooseRGBA8(EGLDisplay display, EGLint renderable) {
    // EGL treats these sizes as minimums, so deeper configs match too and the real sizes must be
    // read back below.
    const EGLint attribs[] = {EGL_RED_SIZE,        8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                              EGL_RENDERABLE_TYPE, renderable, EGL_NONE};
    EGLint count = 0;
    // The first call only counts the matches, so the array can be sized before the second call
    // fills it.
    if (!eglChooseConfig(display, attribs, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, attribs, configs.data(), count, &count);
    for (EGLConfig config : configs) {
        EGLint r = 0, g = 0, b = 0, a = 0;
        eglGetConfigAttrib(display, config, EGL_RED_SIZE, &r);
        eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &b);
        eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &a);
        if (r == 8 && g == 8 && b == 8 && a == 8) return config;
    }
    return configs.front();
}

}  // namespace

std::unique_ptr<GLContext> GLContext::createHeadless(int width, int height, Api api) {
    EGLDisplay display = openDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("GLContext: no EGL display");
        return nullptr;
    }
    const bool desktop = api == Api::DESKTOP_GL;
    // The bound API is per-thread state that eglCreateContext reads, so it must be set first.
    if (!eglBindAPI(desktop ? EGL_OPENGL_API : EGL_OPENGL_ES_API)) {
        log("GLContext: EGL cannot bind the %s API", desktop ? "desktop GL" : "GL ES");
        return nullptr;
    }
    EGLConfig config = chooseRGBA8(display, desktop ? EGL_OPENGL_BIT : EGL_OPENGL_ES2_BIT);
    // Without this attribute EGL would default to an ES 1 context.
    const EGLint esAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLint desktopAttribs[] = {EGL_NONE};
    const EGLint* contextAttribs = desktop ? desktopAttribs : esAttribs;
    EGLContext context = config ? eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs) : EGL_NO_CONTEXT;
    if (context == EGL_NO_CONTEXT) {
        // Surfaceless contexts may also be made without a config.
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
    }
    if (context == EGL_NO_CONTEXT) {
        log("GLContext: eglCreateContext failed (0x%x)", eglGetError());
        eglTerminate(display);
        return nullptr;
    }
    // From here on result owns the context, so an early return cleans up through the destructor.
    std::unique_ptr<GLContext> result(new GLContext());
    result->_display = display;
    result->_context = context;
    if (!result->makeCurrent() || !result->createFramebuffer(width, height)) {
        log("GLContext: cannot make a %dx%d framebuffer", width, height);
        return nullptr;
    }
    return result;
}

GLContext::~GLContext() {
    if (_context) {
        // Framebuffer names belong to a context, so this one must be current while they are
        // deleted. It is then released from the thread, because EGL defers destroying a context
        // that is still current.
        makeCurrent();
        destroyFramebuffer();
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
    // The display is shared per process by EGL; terminating it would break other contexts.
}

bool GLContext::makeCurrent() {
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

bool GLContext::resize(int width, int height) {
    // Checked before anything is destroyed, so a bad size keeps the old framebuffer. Past this
    // point the old contents are lost, and a failed rebuild leaves no framebuffer and a size of
    // 0x0.
    if (width <= 0 || height <= 0) return false;
    destroyFramebuffer();
    return createFramebuffer(width, height);
}

bool GLContext::createFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        destroyFramebuffer();
        return false;
    }
    // The size is stored only once the framebuffer is complete, and before bindFramebuffer, which
    // takes the viewport from it.
    _width = width;
    _height = height;
    bindFramebuffer();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void GLContext::destroyFramebuffer() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_stencil) glDeleteRenderbuffers(1, &_stencil);
    // Zeroed names make a repeated call harmless.
    _fbo = _color = _stencil = 0;
    _width = _height = 0;
}

void GLContext::bindFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // The viewport is context state, not part of the framebuffer object, so it is set again with
    // each bind.
    glViewport(0, 0, _width, _height);
}

// Reads from the framebuffer bound at the time, with x and y counted from the bottom left as in
// GL. The result is tightly packed RGBA, top row first, and is empty for a size that is not
// positive.
std::vector<uint8_t> GLContext::readPixels(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL returns the bottom row first.
    std::vector<uint8_t> flipped(rows.size());
    const size_t stride = size_t(width) * 4;
    // With height 3, output rows 0, 1, 2 come from GL rows 2, 1, 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(flipped.data() + size_t(row) * stride, rows.data() + size_t(height - 1 - row) * stride, stride);
    return flipped;
}

}  // namespace engine
