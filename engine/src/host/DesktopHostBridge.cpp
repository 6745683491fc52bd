/*
 * Answers the quitGame host call on a desktop by asking the player in an SDL message box. The
 * choice does not come back as the call's result: it is posted as "1" or "0" on the QUIT_INFO
 * channel, through the main thread queue.
 */
#include <SDL.h>

#include <cstring>

#include "engine/HostBridge.h"

namespace engine {

namespace {

class DesktopHost : public HostBridge::Host {
public:
    explicit DesktopHost(bool headless) : _headless(headless) {}

    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override {
        // The signature must match as well as the name; "()V" is the JNI form for no arguments and
        // no result.
        if (name != "quitGame" || signature != "()V") return false;
        HostBridge::instance().postReply(HostBridge::Reply::QUIT_INFO, askToQuit() ? "1" : "0");
        return true;
    }

private:
    bool canShowBox() const {
        if (_headless || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        // These two SDL drivers show no real window, so nobody could answer the box.
        return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }

    // Blocks until answered, as the phone's own dialog holds the game; "stay" when no box can be shown.
    bool askToQuit() const {
        if (!canShowBox()) return false;
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Stay"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
        };
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = SDL_GL_GetCurrentWindow();
        box.title = "Quit";
        box.message = "Leave the game?";
        box.numbuttons = 2;
        box.buttons = buttons;
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
        // Quitting takes a clear press of button 1. Escape, or a box that SDL failed to show,
        // means staying.
        return pressed == 1;
    }

    bool _headless;
};

}  // namespace

std::unique_ptr<HostBridge::Host> createDesktopHost(bool headless) { return std::make_unique<DesktopHost>(headless); }

}  // namespace engine
