/*
 * Runs the game on the desktop from start to exit status. run settles the asset folder, gets a
 * window or a headless surface, installs the renderer and starts the lifecycle; runFrames then
 * polls, draws, presents and paces until the game, the user, a signal or a frame limit ends it.
 * createSurface may switch the options to headless, so code that depends on that flag must run
 * after it. Teardown happens while the surface still exists, because GL objects need their
 * context.
 */
#include "HostApp.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "FramePacer.h"
#include "FrameStatsLine.h"
#include "HeadlessSurface.h"
#include "QuitConfirmation.h"
#include "WindowSurface.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramCache.h"
#include "engine/HostBridge.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ResidentMemory.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace zolhost {

namespace {
// The handler only sets this flag; runFrames reads it before each frame, so an interrupted run
// still goes through the normal teardown.
std::atomic<bool> g_interrupted{false};
void onSignal(int) { g_interrupted = true; }

// A display to open a window on, or an SDL video driver chosen on purpose (the offscreen driver
// makes windows without any display).
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset.
    return (x && *x) || (wayland && *wayland) || (driver && *driver);
}
}  // namespace

bool HostApp::useAssetFolder() {
    auto* files = engine::FileUtils::getInstance();
    if (_options.assets.empty()) {
        // With ZOL_ASSET_DIR set, the root is left as FileUtils has it instead of being replaced
        // by the default.
        if (!std::getenv("ZOL_ASSET_DIR")) files->setAssetRoot(ZOL_DEFAULT_ASSET_DIR);
        return true;
    }
    // A folder named on the command line that is not there is a typing mistake, not a game
    // without data.
    std::error_code ec;
    if (!std::filesystem::is_directory(_options.assets, ec)) {
        engine::log("host: the asset folder %s does not exist", _options.assets.c_str());
        return false;
    }
    files->setAssetRoot(_options.assets);
    return true;
}

std::unique_ptr<Surface> HostApp::createSurface() {
    if (!_options.headless) {
        if (!hasDisplay()) {
            engine::log("host: no display; running headless");
        } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            engine::log("host: SDL video unavailable (%s); running headless", SDL_GetError());
        } else {
            // Set as soon as SDL is up, even if the window then fails, so that run calls SDL_Quit
            // in both cases.
            _sdlVideo = true;
            // Controllers plugged in before the start arrive as device-added events too.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                engine::log("host: no game controller support (%s)", SDL_GetError());
            WindowSettings settings;
            if (auto remembered = WindowSettings::load(windowSettingsPath())) settings = *remembered;
            // A size from the command line overrides the remembered one and also turns full screen
            // off.
            if (_options.sizeGiven) {
                settings.width = _options.width;
                settings.height = _options.height;
                settings.fullscreen = false;
            }
            if (auto window = WindowSurface::create(settings, _lifecycle)) {
                // A borrowed pointer to the window the caller will own; run clears it before
                // destroying the surface.
                _window = window.get();
                return window;
            }
            engine::log("host: falling back to headless");
        }
        // Every way of not getting a window leads here. The frame loop and the quit confirmation
        // go by this flag, not by the kind of surface.
        _options.headless = true;
    }
    return HeadlessSurface::create(_options.width, _options.height);
}

bool HostApp::saveScreenshot(const Surface& surface) const {
    const std::vector<uint8_t> pixels = surface.readFrame();
    if (pixels.empty() || !engine::Image::savePNG(_options.screenshot, surface.width(), surface.height(), pixels.data())) {
        engine::log("host: cannot write the screenshot %s", _options.screenshot.c_str());
        return false;
    }
    return true;
}

int HostApp::run() {
    if (!useAssetFolder()) return 1;
    std::unique_ptr<Surface> surface = createSurface();
    if (!surface) {
        engine::log("host: no GL surface at all");
        shutdown();
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::HostBridge::instance().setHost(QuitConfirmation::forHost(_options.headless));

    auto sceneRenderer = std::make_unique<engine::SceneRenderer>();
    sceneRenderer->setClearColor(engine::Color4F(0.f, 0.f, 0.f, 1.f));
    // The director owns the renderer from here until shutdown takes it away.
    engine::Director::getInstance()->setFrameRenderer(std::move(sceneRenderer));
    surface->beginFrame();
    bool ok = _lifecycle.surfaceReady(surface->width(), surface->height());
    if (ok) {
        // A failed screenshot turns ok false, and the exit status is then 1 whatever the game's
        // own status.
        runFrames(*surface, ok);
        _lifecycle.end();
        if (_options.reportsFrameStats())
            std::fprintf(stderr, "%s\n", frameStatsLine(_runFrameTimes, engine::residentMemory()).c_str());
    } else {
        engine::log("host: the game did not start");
    }
    // Done while the window still exists, and also when the game did not start.
    if (_window && !_window->settings().save(windowSettingsPath()))
        engine::log("host: cannot remember the window in %s", windowSettingsPath().c_str());
    shutdown();
    _window = nullptr;
    // The surface goes after shutdown, which needs its context, and before SDL_Quit, which would
    // take the window away from under it.
    surface.reset();
    if (_sdlVideo) SDL_Quit();
    return ok ? _lifecycle.exitStatus() : 1;
}

void HostApp::runFrames(Surface& surface, bool& ok) {
    auto* director = engine::Director::getInstance();
    using Clock = FramePacer::Clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    FramePacer pacer(interval, surface.hasVsync());
    engine::FrameClock clock;
    int frame = 0;
    while (!_lifecycle.isEnded() && !g_interrupted) {
        const auto frameStart = Clock::now();
        // Leaves the loop without returning, so the screenshot step after it still runs.
        if (!surface.pollEvents()) break;
        surface.beginFrame();
        // Headless runs use this fixed step, so their game time does not depend on the machine's
        // speed; a window gets the measured time instead.
        float dt = float(director->getAnimationInterval());
        if (!_options.headless) {
            const auto now = Clock::now();
            pacer.frameStarted(now);
            dt = clock.tick(now);
        }
        deliverTaps(frame, surface);
        _lifecycle.frame(dt);
        ++frame;
        // The last frame is left unpresented so that its pixels can still be read. Its time is not
        // recorded either: a limit of 100 frames gives 99 times.
        if (_options.frames > 0 && frame >= _options.frames) {
            if (!_options.screenshot.empty()) ok = saveScreenshot(surface);
            return;
        }
        surface.present();
        // Headless presenting waits for the frame to be drawn, so the rasteriser's time counts.
        const auto presented = Clock::now();
        recordFrameTime(presented - frameStart);
        // The sleep comes after recording, so time spent waiting for the next deadline does not
        // count as frame time.
        if (!_options.headless) std::this_thread::sleep_until(pacer.framePresented(presented));
    }
    if (_options.frames == 0 && !_options.screenshot.empty()) {
        // A window's back buffer is undefined once presented: draw the last state again to read it.
        if (!_options.headless && !_lifecycle.isEnded()) {
            surface.beginFrame();
            // A step of 0 draws the state again without moving time on.
            _lifecycle.frame(0.f);
        }
        // The call stands first so that the picture is written whatever ok already holds.
        ok = saveScreenshot(surface) && ok;
    }
}

std::string HostApp::windowSettingsPath() {
    // The name is appended as it is, so the writable path must end in a separator.
    return engine::FileUtils::getInstance()->getWritablePath() + "window.cfg";
}

void HostApp::deliverTaps(int framesDrawn, const Surface& surface) {
    // The count is of frames already drawn: a tap for frame 0 arrives before the first one, and a
    // tap for frame 5 after five.
    for (const HostTap& tap : _options.taps)
        if (tap.frame == framesDrawn) _scriptedInput.click(tap.x, tap.y, surface.width(), surface.height());
}

void HostApp::recordFrameTime(std::chrono::steady_clock::duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    // These feed the closing line in run; the director gets the same figure for its own
    // statistics.
    _runFrameTimes.record(ms);
    engine::Director::getInstance()->getFrameTimeStats().record(ms);
}

void HostApp::shutdown() {
    engine::HostBridge::instance().setHost(nullptr);
    // GL objects go while their context is still current.
    auto* director = engine::Director::getInstance();
    // The director and the pool let go of their objects before the caches are emptied, and sprite
    // frames go before the textures they refer to. run also calls this when no surface could be
    // made, so the steps must cope with nothing having been set up.
    director->reset();
    engine::AutoreleasePool::instance().clear();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::GLProgramCache::instance().clear();
    director->setFrameRenderer(nullptr);
}

}  // namespace zolhost
