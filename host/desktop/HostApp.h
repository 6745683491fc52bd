#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "HostOptions.h"
#include "InputRouter.h"
#include "Surface.h"
#include "engine/Application.h"
#include "engine/FrameTimeStats.h"

namespace zolhost {

class WindowSurface;

// The desktop platform around an application: the asset folder, a window or headless surface, the
// frame loop at the application's frame interval, the quit confirmation and the screenshot. Headless
// frames advance by exactly one interval and are not paced.
class HostApp {
public:
    HostApp(HostOptions options, engine::Application& app) : _options(std::move(options)), _lifecycle(app) {}
    // The process exit code: the application's exit status, or 1 when the assets, the surface, the
    // launch or the screenshot failed.
    int run();

private:
    bool useAssetFolder();
    std::unique_ptr<Surface> createSurface();
    void runFrames(Surface& surface, bool& ok);
    bool saveScreenshot(const Surface& surface) const;
    void shutdown();
    void deliverTaps(int framesDrawn, const Surface& surface);
    void recordFrameTime(std::chrono::steady_clock::duration took);
    static std::string windowSettingsPath();

    HostOptions _options;
    engine::AppLifecycle _lifecycle;
    bool _sdlVideo = false;
    WindowSurface* _window = nullptr;  // the surface, when it is a window
    InputRouter _scriptedInput;  // the --tap clicks
    engine::FrameTimeStats _runFrameTimes;  // every frame of the run; the director's may be reset by the game
};

}  // namespace zolhost
