// The window path of the host on SDL's offscreen video driver: a real SDL window and GL context
// without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "WindowSurface.h"
#include "app/DesignResolution.h"
#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/GLProgramCache.h"
#include "engine/Renderer.h"

using namespace zolhost;
using engine::ResolutionPolicy;

namespace {

// Fits the game's design resolution as the game does and writes down the rest.
class FittingApplication : public engine::Application {
public:
    bool launch() override {
        zol::DesignResolution::apply();
        return true;
    }
    // The fit has to be redone for each new size, since the policy may change between fixed width
    // and fixed height.
    void frameResized() override { zol::DesignResolution::apply(); }
    void enterBackground() override { journal += "background "; }
    void enterForeground() override { journal += "foreground "; }
    // One word with a trailing space for each call, so that order and repeats can both be checked.
    std::string journal;
};

class WindowSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Set before SDL_Init(), which picks the video driver when it starts the video part.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        surface = WindowSurface::create(WindowSettings{960, 480, false}, lifecycle);
        if (!surface) GTEST_SKIP() << "no GL window on SDL's offscreen driver";
        ASSERT_TRUE(lifecycle.surfaceReady(surface->width(), surface->height()));
    }
    // The order matters: pooled objects and cached programs are let go while the GL context still
    // exists, then the window goes, then SDL. This also runs after a skip in SetUp(), when surface
    // is null and reset() does nothing.
    void TearDown() override {
        engine::AutoreleasePool::instance().clear();
        engine::GLProgramCache::instance().clear();
        surface.reset();
        SDL_Quit();
        engine::Director::getInstance()->reset();
    }

    // Only queues the event; the surface sees it at the next pollEvents(). The window is found
    // through the current GL context, which must be the surface's.
    void windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }

    void press(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    bool fullscreen() const {
        // SDL's desktop full-screen flag contains the plain full-screen bit, so either kind gives
        // true here.
        return (SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    FittingApplication app;
    // Declared after app, which it is built on, and before surface, which was created with it:
    // members are destroyed in reverse, so each goes before what it refers to.
    engine::AppLifecycle lifecycle{app};
    std::unique_ptr<WindowSurface> surface;
};

}  // namespace

TEST_F(WindowSurfaceTest, ResizingTheWindowReappliesTheDesignPolicy) {
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(director->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
    // The design is 800 x 480, or 5:3. A narrower window fixes the width and shows more height:
    // 640 x 640 gives 800 x 800. A wider one fixes the height: 1280 / 720 * 480 = 853.3.
    struct Case {
        int w, h;
        ResolutionPolicy policy;
        float visibleW, visibleH;
    } cases[] = {
        {640, 640, ResolutionPolicy::FIXED_WIDTH, 800, 800},
        {1280, 720, ResolutionPolicy::FIXED_HEIGHT, 853.3f, 480},
        {800, 600, ResolutionPolicy::FIXED_WIDTH, 800, 600},
        {1000, 480, ResolutionPolicy::FIXED_HEIGHT, 1000, 480},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), c.w, c.h);
        // The director's frame size is checked after a poll, since the resize reaches the game as
        // a window event.
        ASSERT_TRUE(surface->pollEvents());
        EXPECT_EQ(surface->width(), c.w);
        EXPECT_EQ(director->getFrameSize(), engine::Size(float(c.w), float(c.h))) << c.w << "x" << c.h;
        EXPECT_EQ(director->getResolutionPolicy(), c.policy) << c.w << "x" << c.h;
        EXPECT_NEAR(director->getVisibleSize().width, c.visibleW, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(director->getVisibleSize().height, c.visibleH, 0.5f) << c.w << "x" << c.h;
    }
}

TEST_F(WindowSurfaceTest, F11TogglesFullScreenAndTheFrameFollows) {
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    auto* director = engine::Director::getInstance();
    press(SDLK_F11);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_TRUE(fullscreen());
    EXPECT_EQ(director->getFrameSize(), engine::Size(float(desktop.w), float(desktop.h)));
    press(SDLK_F11, true);  // a held key repeating does not toggle again
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_TRUE(fullscreen());
    press(SDLK_F11);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_FALSE(fullscreen());
    // The offscreen driver keeps the full-screen size on leaving; a desktop's window manager
    // restores the old one. Either way the frame is the window's.
    EXPECT_EQ(director->getFrameSize(), engine::Size(float(surface->width()), float(surface->height())));

    // Alt+Enter does the same; Enter alone is the game's. The window remembers its size out of
    // full screen, to open the same next time.
    press(SDLK_RETURN);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_FALSE(fullscreen());
    press(SDLK_RETURN, false, KMOD_LALT);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_TRUE(fullscreen());
    // The flag says full screen while the size is the one for the window outside it.
    const WindowSettings remembered = surface->settings();
    EXPECT_TRUE(remembered.fullscreen);
    // At most the desktop's width. The bound is loose because the offscreen driver may already
    // have left the window at that size after the first toggle.
    EXPECT_LT(remembered.width, desktop.w + 1);
    EXPECT_GE(remembered.width, WindowSettings::MIN_SIZE);
}

TEST_F(WindowSurfaceTest, DrawsIntoTheWindowAndReadsTheFrameBack) {
    {
        engine::Renderer renderer;
        surface->beginFrame();
        // One unit is one pixel, with the origin at the bottom left. The red quad covers x from 0
        // to 480, the left half, and the blue clear colour stays visible on the right.
        renderer.setProjection(engine::Mat4::orthographic(0, 960, 0, 480, -1, 1));
        renderer.clear(engine::Color4F(0, 0, 1, 1));
        engine::V3F_C4B_T2F_Quad quad{};
        quad.bl.vertices = {0, 0, 0};
        quad.br.vertices = {480, 0, 0};
        quad.tl.vertices = {0, 480, 0};
        quad.tr.vertices = {480, 480, 0};
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = {255, 0, 0, 255};
        renderer.addQuads(nullptr, nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad, 1,
                          engine::Mat4::IDENTITY);
        renderer.flush();
    }
    // Read before present(), because the back buffer's contents are undefined after a swap.
    const std::vector<uint8_t> frame = surface->readFrame();
    ASSERT_EQ(frame.size(), 960u * 480u * 4u);
    // Four bytes a pixel, 960 pixels a row: row 240, column 100 starts at byte (240 * 960 + 100) *
    // 4 = 922000. The quad fills the full height, so the check holds whether rows run from the top
    // or the bottom.
    const uint8_t* left = &frame[(240u * 960u + 100u) * 4u];
    const uint8_t* right = &frame[(240u * 960u + 800u) * 4u];
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(right[2], 255);
    surface->present();
}

TEST_F(WindowSurfaceTest, MinimisingAndRestoringTakeTheGameToTheBackgroundAndBack) {
    // Sent twice on purpose: the journal checked at the end must show "background" once.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_EQ(lifecycle.state(), engine::AppLifecycle::State::IN_BACKGROUND);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_EQ(lifecycle.state(), engine::AppLifecycle::State::RUNNING);
    windowEvent(SDL_WINDOWEVENT_RESTORED);  // also sent when a maximised window is restored
    ASSERT_TRUE(surface->pollEvents());
    EXPECT_EQ(app.journal, "background foreground ");
}

TEST_F(WindowSurfaceTest, ClosingTheWindowEndsTheLoop) {
    // With no quit event queued, polling lets the loop go on.
    EXPECT_TRUE(surface->pollEvents());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(surface->pollEvents());
}
