#pragma once

#include <SDL.h>

#include <memory>

#include "InputRouter.h"
#include "Surface.h"

namespace zolhost {

// A resizable SDL window with a GL ES 2 context (desktop GL when that is all the system offers).
// Resizing re-applies the design resolution; F11 toggles full screen.
class WindowSurface : public Surface {
public:
    // Null when there is no display or no GL context can be made. SDL's video must be initialised.
    static std::unique_ptr<WindowSurface> create(int width, int height);
    ~WindowSurface() override;

    void beginFrame() override;
    void present() override;
    bool pollEvents() override;
    int width() const override;
    int height() const override;
    bool hasVsync() const override { return _vsync; }
    bool isDesktopGL() const { return _desktopGL; }

private:
    WindowSurface() = default;
    void toggleFullscreen();
    void handleInput(const SDL_Event& event);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _vsync = false;
    bool _desktopGL = false;
    InputRouter _input;
};

}  // namespace zolhost
