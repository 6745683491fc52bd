/*
 * Carries the game's quit request to a source of answers and posts the answer back through the
 * host bridge. The source is a message box in a window and a fixed answer in a headless run. One
 * shared atomic flag, set when a request is taken and cleared after its reply is posted, keeps a
 * second question from opening meanwhile.
 */
#include "QuitConfirmation.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "app/HostReplies.h"
#include "engine/Log.h"

namespace zolhost {

namespace {

class MessageBoxAnswers : public QuitAnswerSource {
public:
    // The && skips the box when none can be shown, and the false that results means stay.
    void ask(Answer answer) override { answer(canShowBox() && show()); }

private:
    static bool canShowBox() {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    }

    static bool show() {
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
        // Only button id 1 quits, so a box closed without a button choice keeps the game running.
        int pressed = 0;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            engine::log("host: cannot show the quit confirmation (%s); staying", SDL_GetError());
            return false;
        }
        return pressed == 1;
    }
};

class FixedAnswers : public QuitAnswerSource {
public:
    explicit FixedAnswers(bool quit) : _quit(quit) {}
    void ask(Answer answer) override { answer(_quit); }

private:
    bool _quit;
};

}  // namespace

std::unique_ptr<QuitAnswerSource> messageBoxAnswers() {
    return std::make_unique<MessageBoxAnswers>();
}

std::unique_ptr<QuitAnswerSource> fixedAnswers(bool quit) {
    return std::make_unique<FixedAnswers>(quit);
}

QuitConfirmation::QuitConfirmation(std::unique_ptr<QuitAnswerSource> source) : _source(std::move(source)) {}

std::unique_ptr<QuitConfirmation> QuitConfirmation::forHost(bool headless) {
    if (!headless) return std::make_unique<QuitConfirmation>(messageBoxAnswers());
    // An unset variable gives null, which is tested before strcmp; values other than exactly "1"
    // mean stay.
    const char* answer = std::getenv("ZOL_QUIT_ANSWER");
    return std::make_unique<QuitConfirmation>(fixedAnswers(answer && std::strcmp(answer, "1") == 0));
}

bool QuitConfirmation::callStaticVoidMethod(const std::string& name, const std::string& signature) {
    if (name != "quitGame" || signature != "()V") return false;
    // exchange sets the flag and reads its old value in one step, so of two simultaneous requests
    // only one gets to ask.
    if (_open->exchange(true)) return true;
    // The callback holds its own reference to the flag and does not touch this, so it can still
    // run once the host is destroyed.
    _source->ask([open = _open](bool quit) {
        // Posted before the confirmation closes, so a request made after the answer is handled
        // is never taken for one made while it was open.
        engine::HostBridge::instance().postReply(zol::hostreply::QUIT_INFO, quit ? "1" : "0");
        open->store(false);
    });
    return true;
}

}  // namespace zolhost
