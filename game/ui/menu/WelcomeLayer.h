#pragma once

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "ui/battle/Joystick.h"

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

namespace zol {

class Button;

// The welcome screen's picture: the channel logo for two seconds (when its image is there), then
// the title animation, the title music and the turning start button fading in. The button works
// from the moment it is added, also while it fades in. The layer gives the title's skeleton back to
// the cache when it goes, so a later welcome screen loads it again.
//
// Bad input: without the logo image the title starts at once; without the title skeleton or the
// start frames the screen shows what it has (the caches log the missing file).
class WelcomeLayer : public engine::Layer {
public:
    static constexpr const char* LOGO_FILE = "plumaLogo.png";
    static constexpr const char* TITLE_SKELETON = "welcome";
    static constexpr const char* TITLE_ANIMATION = "welcome";
    static constexpr const char* FRAME_START_BACK = "welStartBack.png";
    static constexpr const char* FRAME_START = "welStart.png";
    static constexpr const char* MUSIC_TITLE = "music/title_loop";

    // Children by name, for whoever looks at the screen.
    static constexpr const char* NAME_LOGO = "logo";
    static constexpr const char* NAME_TITLE = "title";
    static constexpr const char* NAME_START = "start";

    static constexpr float LOGO_SECONDS = 2.f;
    static constexpr float LOGO_FADE_SECONDS = 0.5f;
    static constexpr float START_DELAY_SECONDS = 0.7f;
    static constexpr float START_FADE_SECONDS = 2.f;
    static constexpr float START_TURN_SECONDS = 2.f;

    // Where the start button leads: a player who never finished a story level goes straight into
    // level 1, everybody else to the menu (keeping its tab).
    enum StartTarget { START_FIRST_LEVEL = 0, START_MENU = 1 };
    static constexpr int FIRST_LEVEL_ID = 1;
    static constexpr int MENU_KEEP_TAB = -1;

    static WelcomeLayer* create();
    ~WelcomeLayer() override;

    // Shows the title, the music and, after a short wait, the start group.
    void startWelcome();
    // The start button's touch-end callback: decides where the start leads and logs it.
    void startBeganHandler(engine::Touch* touch, engine::Event* event, Joystick::Key key);
    // Where the start button leads for the hero's progress now. The battle and menu scenes it
    // leads to are not in the game yet, so no scene is entered; the last answer is kept.
    StartTarget startLoadingGame();
    static StartTarget startTargetFor(int levelProgress);

    bool isTitleShown() const { return titleShown_; }
    // How many taps the start button has taken, and where the last one led.
    int getStartCount() const { return startCount_; }
    StartTarget getLastStart() const { return lastStart_; }
    Button* getStartButton() const { return startButton_; }

protected:
    WelcomeLayer() = default;
    bool init() override;

private:
    bool titleShown_ = false;
    int startCount_ = 0;
    StartTarget lastStart_ = START_FIRST_LEVEL;
    engine::RefPtr<engine::Node> startGroup_;  // held until the wait before it is over
    Button* startButton_ = nullptr;            // a child of the start group
};

}  // namespace zol
