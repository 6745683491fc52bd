#pragma once

#include <SDL.h>

#include <memory>

#include "InputRouter.h"
#include "Surface.h"
#include "WindowSettings.h"
#include "engine/Application.h"

namespace zolhost {

// A resizable SDL window with a GL ES 2 context (desktop GL when that is all the system offers).
// Its size changes, and minimising and restoring it, go to the application's lifecycle; F11 toggles
// full screen, as does Alt+Enter. It remembers its last size out of full screen.
class WindowSurface : public Surface {
public:
    // Null when there is no display or no GL context can be made. SDL's video must be initialised.
    // The lifecycle must outlive the surface.
    static std::unique_ptr<WindowSurface> create(const WindowSettings& settings, engine::AppLifecycle& lifecycle);
    ~WindowSurface() override;

    void beginFrame() override;
    void present() override;
    bool pollEvents() override;
    int width() const override;
    int height() const override;
    bool hasVsync() const override { return _vsync; }
    bool isDesktopGL() const { return _desktopGL; }
    // The window as it is now, to open the same one next time.
    WindowSettings settings() const;

private:
    explicit WindowSurface(engine::AppLifecycle& lifecycle) : _lifecycle(lifecycle) {}
    void toggleFullscreen();
    void handleInput(const SDL_Event& event);

    engine::AppLifecycle& _lifecycle;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _vsync = false;
    bool _desktopGL = false;
    int _windowedWidth = 0;
    int _windowedHeight = 0;
    InputRouter _input;
};

}  // namespace zolhost
