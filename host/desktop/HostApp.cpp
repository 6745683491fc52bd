#include "HostApp.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "DemoScene.h"
#include "DesignResolution.h"
#include "FramePacer.h"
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
#include "engine/SceneRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace zolhost {

namespace {
std::atomic<bool> g_interrupted{false};
void onSignal(int) { g_interrupted = true; }

// A display to open a window on, or an SDL video driver chosen on purpose (the offscreen driver
// makes windows without any display).
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x && *x) || (wayland && *wayland) || (driver && *driver);
}
}  // namespace

std::unique_ptr<Surface> HostApp::createSurface() {
    if (!_options.headless) {
        if (!hasDisplay()) {
            engine::log("host: no display; running headless");
        } else if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            engine::log("host: SDL video unavailable (%s); running headless", SDL_GetError());
        } else {
            _sdlVideo = true;
            if (auto window = WindowSurface::create(_options.width, _options.height)) return window;
            engine::log("host: falling back to headless");
        }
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
    auto* files = engine::FileUtils::getInstance();
    if (!_options.assets.empty()) {
        files->setAssetRoot(_options.assets);
    } else if (!std::getenv("ZOL_ASSET_DIR")) {
        files->setAssetRoot(ZOL_DEFAULT_ASSET_DIR);
    }

    std::unique_ptr<Surface> surface = createSurface();
    if (!surface) {
        engine::log("host: no GL surface at all");
        shutdown();
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    engine::HostBridge::instance().setHost(QuitConfirmation::forHost(_options.headless));

    auto* director = engine::Director::getInstance();
    applyFrameSize(surface->width(), surface->height());
    auto sceneRenderer = std::make_unique<engine::SceneRenderer>();
    sceneRenderer->setClearColor(engine::Color4F(0.f, 0.f, 0.f, 1.f));
    director->setFrameRenderer(std::move(sceneRenderer));
    surface->beginFrame();
    director->runWithScene(DemoScene::create());

    using Clock = FramePacer::Clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    FramePacer pacer(interval, surface->hasVsync());
    auto last = Clock::now();
    int frame = 0;
    bool ok = true;
    while (!director->isEnded() && !g_interrupted) {
        if (!surface->pollEvents()) break;
        surface->beginFrame();
        float dt = float(director->getAnimationInterval());
        if (!_options.headless) {
            const auto now = Clock::now();
            pacer.frameStarted(now);
            dt = std::min(0.25f, float(std::chrono::duration<double>(now - last).count()));
            last = now;
        }
        director->mainLoop(dt);
        ++frame;
        if (_options.frames > 0 && frame >= _options.frames) {
            if (!_options.screenshot.empty()) ok = saveScreenshot(*surface);
            break;
        }
        surface->present();
        if (!_options.headless) std::this_thread::sleep_until(pacer.framePresented(Clock::now()));
    }
    if (_options.frames == 0 && !_options.screenshot.empty()) {
        // A window's back buffer is undefined once presented: draw the last state again to read it.
        if (!_options.headless && !director->isEnded()) {
            surface->beginFrame();
            director->mainLoop(0.f);
        }
        ok = saveScreenshot(*surface) && ok;
    }
    shutdown();
    surface.reset();
    if (_sdlVideo) SDL_Quit();
    return ok ? 0 : 1;
}

void HostApp::shutdown() {
    engine::HostBridge::instance().setHost(nullptr);
    // GL objects go while their context is still current.
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::instance().clear();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::GLProgramCache::instance().clear();
    director->setFrameRenderer(nullptr);
}

}  // namespace zolhost
