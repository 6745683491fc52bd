#pragma once

#include <memory>

#include "HostOptions.h"
#include "Surface.h"

namespace zolhost {

// Runs the engine on a window or headless surface: sets up the director, runs the frame loop at
// 60 frames a second and takes the screenshot. Headless frames advance by exactly 1/60 s.
class HostApp {
public:
    explicit HostApp(HostOptions options) : _options(std::move(options)) {}
    // The process exit code.
    int run();

private:
    std::unique_ptr<Surface> createSurface();
    bool saveScreenshot(const Surface& surface) const;
    void shutdown();

    HostOptions _options;
    bool _sdlVideo = false;
};

}  // namespace zolhost
