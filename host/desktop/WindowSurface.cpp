/*
 * Opens an SDL window with a GL context, then serves a frame loop that polls events, draws and
 * swaps. Polling sends size changes, minimising and restoring to the lifecycle, and passes other
 * events, apart from the full screen keys, to the input router. Sizes are reread from SDL on each
 * call; only the windowed size is kept, so that settings can report it even in full screen.
 */
#include "WindowSurface.h"

#include <GLES2/gl2.h>

#include "engine/Log.h"

namespace zolhost {

namespace {
SDL_GLContext makeContext(SDL_Window* window, bool desktop) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktop ? 0 : SDL_GL_CONTEXT_PROFILE_ES);
    // The profile and version go together: ES 2.0 on the first try, 2.1 with no profile bits on
    // the desktop one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, desktop ? 2 : 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 1 : 0);
    return SDL_GL_CreateContext(window);
}
}  // namespace

std::unique_ptr<WindowSurface> WindowSurface::create(const WindowSettings& settings, engine::AppLifecycle& lifecycle) {
    // SDL takes the buffer sizes into account when it creates the window, so they must be set
    // before that.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<WindowSurface> surface(new WindowSurface(lifecycle));
    surface->_window = SDL_CreateWindow("zol", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // On an early return the surface's destructor releases whatever was made so far, which is why
    // it checks both handles for null.
    if (!surface->_window) {
        engine::log("host: no window (%s)", SDL_GetError());
        return nullptr;
    }
    surface->_context = makeContext(surface->_window, false);
    if (!surface->_context) {
        surface->_context = makeContext(surface->_window, true);
        surface->_desktopGL = surface->_context != nullptr;
    }
    if (!surface->_context) {
        engine::log("host: no GL context (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(surface->_window, surface->_context);
    // The swap interval applies to the current context, so this must follow MakeCurrent. SDL
    // returns 0 on success, so a refusal leaves the flag false.
    surface->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    // Seeded from the request, so a window that starts in full screen still has a size to go back
    // to.
    surface->_windowedWidth = settings.width;
    surface->_windowedHeight = settings.height;
    if (settings.fullscreen) SDL_SetWindowFullscreen(surface->_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return surface;
}

WindowSurface::~WindowSurface() {
    // The context goes before the window it was made for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

int WindowSurface::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int WindowSurface::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void WindowSurface::beginFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width(), height());
}

void WindowSurface::present() { SDL_GL_SwapWindow(_window); }

WindowSettings WindowSurface::settings() const {
    WindowSettings s;
    s.width = _windowedWidth;
    s.height = _windowedHeight;
    s.fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return s;
}

void WindowSurface::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size-change event only comes with the next poll; this frame already has the new size.
    _lifecycle.surfaceResized(width(), height());
}

void WindowSurface::handleInput(const SDL_Event& event) {
    int w = 0, h = 0;
    // With high DPI the window size and the drawable size can differ, say 800x600 against
    // 1600x1200, so the router gets both.
    SDL_GetWindowSize(_window, &w, &h);
    _input.handle(event, w, h, width(), height());
}

bool WindowSurface::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // Returns at once; events still queued behind the quit are not handled in this call.
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // A full screen size must not overwrite the remembered windowed one.
                    if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
                        SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
                    _lifecycle.surfaceResized(width(), height());
                } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    _lifecycle.pause();
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    _lifecycle.resume();
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are excluded so that holding F11 toggles once; the repeats go on to
                // the input router instead.
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_F11 ||
                                          (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
                    toggleFullscreen();
                    break;
                }
                handleInput(event);
                break;
            default: handleInput(event); break;
        }
    }
    return true;
}

}  // namespace zolhost
