/*
 * Exercises the desktop host's command-line parsing and its input path. The parsing tests hand
 * argument lists to parseHostOptions and need no engine state; the router tests build SDL events
 * by hand, pass them to InputRouter::handle and look at what engine listeners receive. Their
 * fixture registers the listeners with the shared Director's dispatcher and takes them off
 * afterwards, and tests interested in key releases swap the keyboard callbacks. The last test
 * carries on through KeyControls into the shared Joystick, whose state it has to reset itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "HostOptions.h"
#include "InputRouter.h"
#include "KeyMapping.h"
#include "app/DesignResolution.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "ui/battle/Joystick.h"
#include "ui/battle/KeyControls.h"

using namespace zolhost;

TEST(HostOptionsTest, CommandLinesAndTheirErrors) {
    // For a refused command line only args and ok matter: the loop checks that an error text came
    // back and moves on, so the remaining values are fillers.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool headless = false;
        int frames = 0, width = 0, height = 0;
        std::string screenshot = {};
    } cases[] = {
        {{}, true, false, 0, 1280, 720, ""},
        {{"--headless", "--frames", "12", "--screenshot", "a.png", "--size", "800x480"}, true, true, 12, 800, 480,
         "a.png"},
        {{"--size", "1024X600"}, true, false, 0, 1024, 600, ""},
        {{"--frames"}, false, {}, {}, {}, {}, {}},
        {{"--frames", "-1"}, false, {}, {}, {}, {}, {}},
        {{"--frames", "ten"}, false, {}, {}, {}, {}, {}},
        {{"--frames", "3x"}, false, {}, {}, {}, {}, {}},
        {{"--size", "800"}, false, {}, {}, {}, {}, {}},
        {{"--size", "0x480"}, false, {}, {}, {}, {}, {}},
        {{"--size", "800x-4"}, false, {}, {}, {}, {}, {}},
        {{"--size", "99999x480"}, false, {}, {}, {}, {}, {}},
        {{"--screenshot"}, false, {}, {}, {}, {}, {}},
        {{"--screenshot", ""}, false, {}, {}, {}, {}, {}},
        {{"--fullscreen-please"}, false, {}, {}, {}, {}, {}},
        {{"--level", "0"}, false, {}, {}, {}, {}, {}},
        {{"--level", "x"}, false, {}, {}, {}, {}, {}},
        {{"--autoplay"}, true, false, 0, 1280, 720, ""},
        {{"--level", "3", "--seed", "-2"}, false, {}, {}, {}, {}, {}},
        {{"--record", "r.tape"}, false, {}, {}, {}, {}, {}},
        {{"--replay", "r.tape", "--level", "2"}, false, {}, {}, {}, {}, {}},
        {{"--replay"}, false, {}, {}, {}, {}, {}},
    };
    // The table fixes these rules: a number must fill its whole argument ("3x" is refused), a size
    // takes x or X but no zero, negative or huge side, an empty screenshot name is an error,
    // --record does not stand alone, and --replay excludes --level.
    for (const Case& c : cases) {
        std::string error;
        const auto options = parseHostOptions(c.args, &error);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        // A fatal check, because the lines below dereference the result when the case is meant to
        // succeed.
        ASSERT_EQ(options.has_value(), c.ok) << line;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << line;
            continue;
        }
        EXPECT_EQ(options->headless, c.headless) << line;
        EXPECT_EQ(options->frames, c.frames) << line;
        EXPECT_EQ(options->width, c.width) << line;
        EXPECT_EQ(options->height, c.height) << line;
        EXPECT_EQ(options->screenshot, c.screenshot) << line;
    }
    // Help is a successful parse with a flag set, not an error. The null error pointer here shows
    // that callers may leave the message out.
    EXPECT_TRUE(parseHostOptions({"--help"}, nullptr)->help);
    const auto autoplay = parseHostOptions({"--headless", "--level", "12", "--autoplay", "--seed", "77"}, nullptr);
    ASSERT_TRUE(autoplay.has_value());
    EXPECT_EQ(autoplay->level, 12);
    EXPECT_TRUE(autoplay->autoplay);
    EXPECT_EQ(autoplay->seed, 77u);
    // Without --seed the seed is 1, not 0.
    EXPECT_EQ(parseHostOptions({}, nullptr)->seed, 1u);
}

TEST(HostOptionsTest, TheCampaignNeedsTheAutoplayerAndTheSaveAlone) {
    const auto campaign =
        parseHostOptions({"--headless", "--autoplay", "--campaign", "--through", "7", "--table", "t.md"}, nullptr);
    ASSERT_TRUE(campaign.has_value());
    EXPECT_TRUE(campaign->campaign);
    EXPECT_EQ(campaign->through, 7);
    EXPECT_EQ(campaign->table, "t.md");
    // An absent --through reads as 0. As "--through 0" is refused below, 0 can only mean that it
    // was not given.
    EXPECT_EQ(parseHostOptions({"--autoplay", "--campaign"}, nullptr)->through, 0);
    // The combinations cover both directions: --campaign needs --autoplay and excludes --level and
    // --replay, while --through and --table are refused without --campaign. A missing value and a
    // zero for --through are errors as well.
    const std::vector<std::vector<std::string>> refused = {
        {"--campaign"},
        {"--autoplay", "--campaign", "--level", "3"},
        {"--autoplay", "--campaign", "--replay", "r.tape"},
        {"--autoplay", "--campaign", "--through", "0"},
        {"--autoplay", "--campaign", "--through"},
        {"--autoplay", "--campaign", "--table"},
        {"--autoplay", "--through", "3"},
        {"--level", "2", "--autoplay", "--table", "t.md"},
    };
    for (const auto& args : refused) {
        std::string error, line;
        for (const auto& a : args) line += a + " ";
        EXPECT_FALSE(parseHostOptions(args, &error).has_value()) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(HostOptionsTest, TapsAreKeptInTheirOrderAndBadOnesRefused) {
    const auto options = parseHostOptions({"--tap", "700,380@300", "--frames", "9", "--tap", "0,0@0"}, nullptr);
    ASSERT_TRUE(options);
    // A tap is written x,y@frame, so "700,380@300" becomes {700, 380, 300}. The list keeps
    // command-line order, not frame order: the tap for frame 300 stays ahead of the one for frame
    // 0, and options in between do not matter.
    EXPECT_EQ(options->taps, (std::vector<HostTap>{{700, 380, 300}, {0, 0, 0}}));
    EXPECT_TRUE(parseHostOptions({}, nullptr)->taps.empty());
    // Each of the three numbers must be present, not negative and in its place, with nothing left
    // over at the end. Zero is valid, as "0,0@0" above shows.
    for (const char* bad : {"", "700,380", "700@300", "700,380@", ",380@3", "7,3@-1", "-7,3@1", "7,x@1", "7@3,1",
                            "7,3,4@1", "7,3@1@2"}) {
        std::string error;
        EXPECT_FALSE(parseHostOptions({"--tap", bad}, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_FALSE(parseHostOptions({"--tap"}, nullptr));
}

TEST(KeyMappingTest, DeviceKeysLettersAndArrows) {
    using engine::KeyCode;
    // Escape and SDL's own back key both give KEY_BACK, so code that handles the back key works
    // from a desktop keyboard too. A key without a counterpart, such as caps lock, gives KEY_NONE
    // and is not an error.
    struct Case {
        SDL_Keycode sdl;
        KeyCode engine;
    } cases[] = {
        {SDLK_ESCAPE, KeyCode::KEY_BACK},       {SDLK_AC_BACK, KeyCode::KEY_BACK},
        {SDLK_BACKSPACE, KeyCode::KEY_BACKSPACE}, {SDLK_MENU, KeyCode::KEY_MENU},
        {SDLK_a, KeyCode::KEY_A},                {SDLK_z, KeyCode::KEY_Z},
        {SDLK_j, KeyCode::KEY_J},                {SDLK_0, KeyCode::KEY_0},
        {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},    {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDLK_UP, KeyCode::KEY_UP_ARROW},        {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDLK_SPACE, KeyCode::KEY_SPACE},        {SDLK_F11, KeyCode::KEY_F11},
        {SDLK_CAPSLOCK, KeyCode::KEY_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(engineKeyFor(c.sdl), c.engine) << SDL_GetKeyName(c.sdl);
}

// Mouse and finger events arrive at the engine as touches in design coordinates.
class InputRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->setFrameSize(1600, 960);  // twice the design size
        // Comes after setFrameSize(), since the fit depends on the size of the frame. Here 1600 x
        // 960 on 800 x 480 gives a scale of exactly 2 with no extra border.
        zol::DesignResolution::apply();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that its moves and its end come to this listener as
        // well.
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'b', t->getId(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'m', t->getId(), t->getLocation()});
        };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({'e', t->getId(), t->getLocation()});
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode k, engine::Event*) { pressed.push_back(k); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
        listener = touches;
    }
    // The dispatcher outlives the fixture, and the callbacks hold its this pointer: a listener
    // left registered would write into a destroyed object on the next event. The pool is cleared
    // last, because both listeners are still used in the removal calls.
    void TearDown() override {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->removeEventListener(listener);
        dispatcher->removeEventListener(keys);
        engine::AutoreleasePool::instance().clear();
    }

    // One touch callback: phase is 'b' for began, 'm' for moved and 'e' for ended, and at is in
    // design coordinates with y growing upwards.
    struct Seen {
        char phase;
        int id;
        engine::Vec2 at;
    };
    std::vector<Seen> seen;
    std::vector<engine::KeyCode> pressed;
    engine::EventListener* listener = nullptr;
    engine::EventListenerKeyboard* keys = nullptr;
    // A new router for each test, so no button, finger or stick stays held from the one before.
    InputRouter router;
};

TEST_F(InputRouterTest, MouseIsTouchZeroInDesignCoordinates) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 400;  // a 800 x 480 window on a 1600 x 960 drawable (high DPI)
    e.button.y = 120;
    // The window point is scaled to the drawable, flipped and brought down to design size: y = 120
    // becomes 240 from the top, 960 - 240 = 720 from the bottom, and 720 / 2 = 360. Were the
    // window size taken for the drawable's, the point would be off by a factor of two.
    router.handle(e, 800, 480, 1600, 960);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 410;
    e.motion.y = 130;
    router.handle(e, 800, 480, 1600, 960);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 420;
    e.button.y = 140;
    router.handle(e, 800, 480, 1600, 960);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_EQ(seen[0].id, InputRouter::MOUSE_TOUCH_ID);
    // Window point (400, 120) from the top is design (400, 360) from the bottom.
    EXPECT_NEAR(seen[0].at.x, 400.f, 0.01f);
    EXPECT_NEAR(seen[0].at.y, 360.f, 0.01f);
    EXPECT_EQ(seen[1].phase, 'm');
    // 480 - 130 = 350: moving down the window lowers the design y.
    EXPECT_NEAR(seen[1].at.y, 350.f, 0.01f);
    EXPECT_EQ(seen[2].phase, 'e');
    EXPECT_NEAR(seen[2].at.x, 420.f, 0.01f);

    // Motion without a pressed button, and the right button, are no touches.
    e = {};
    e.type = SDL_MOUSEMOTION;
    router.handle(e, 800, 480, 1600, 960);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    router.handle(e, 800, 480, 1600, 960);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InputRouterTest, FingersAreTheirOwnTouchesAndKeysArrive) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, unlike the mouse's window
    // coordinates: 0.25 * 800 = 200, and half the height is 240 from either edge.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    router.handle(e, 800, 480, 1600, 960);
    // The event is reused with a new type, so finger and position stay those of the press.
    e.type = SDL_FINGERUP;
    router.handle(e, 800, 480, 1600, 960);
    ASSERT_EQ(seen.size(), 2u);
    // The engine's number for a finger is left open; it just may not be the mouse's, or the two
    // would be mixed up as one touch.
    EXPECT_NE(seen[0].id, InputRouter::MOUSE_TOUCH_ID);
    EXPECT_NEAR(seen[0].at.x, 200.f, 0.01f);
    EXPECT_NEAR(seen[0].at.y, 240.f, 0.01f);
    EXPECT_EQ(seen[1].phase, 'e');

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    router.handle(e, 800, 480, 1600, 960);
    e.key.repeat = 1;  // held keys repeat in SDL, not in the engine
    router.handle(e, 800, 480, 1600, 960);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], engine::KeyCode::KEY_BACK);
}

TEST_F(InputRouterTest, ControllerButtonsAndTheLeftStickArriveAsKeys) {
    std::vector<std::pair<engine::KeyCode, bool>> keyLog;
    // These replace the fixture's callback and hold keyLog by reference. TearDown() removes the
    // listener only after this body's locals are gone, so no key event may be dispatched in
    // between.
    keys->onKeyPressed = [&](engine::KeyCode k, engine::Event*) { keyLog.push_back({k, true}); };
    keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { keyLog.push_back({k, false}); };
    auto button = [&](int b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        // The stick and the unplugging event below use the same controller number, so that the
        // removal finds the directions this controller holds.
        e.cbutton.which = 3;
        e.cbutton.button = Uint8(b);
        router.handle(e, 800, 480, 800, 480);
    };
    auto axis = [&](int a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = Uint8(a);
        e.caxis.value = Sint16(value);
        router.handle(e, 800, 480, 800, 480);
    };
    using engine::KeyCode;
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Five button events give four entries in the log: a button without a mapping is dropped and
    // is not passed on as KEY_NONE.
    button(SDL_CONTROLLER_BUTTON_GUIDE, true);  // no key of ours
    const std::vector<std::pair<KeyCode, bool>> buttons = {{KeyCode::KEY_GAMEPAD_SOUTH, true},
                                                            {KeyCode::KEY_GAMEPAD_SOUTH, false},
                                                            {KeyCode::KEY_GAMEPAD_RIGHT_SHOULDER, true},
                                                            {KeyCode::KEY_DPAD_LEFT, true}};
    EXPECT_EQ(keyLog, buttons);

    // The stick presses past PRESS_AT, holds down to RELEASE_AT, flips side without a gap.
    keyLog.clear();
    axis(SDL_CONTROLLER_AXIS_LEFTX, GamepadRouter::PRESS_AT - 1);
    EXPECT_TRUE(keyLog.empty());
    // Two thresholds keep a stick that trembles around one value from pressing and releasing over
    // and over: between them the key stays as it was.
    axis(SDL_CONTROLLER_AXIS_LEFTX, GamepadRouter::PRESS_AT);
    axis(SDL_CONTROLLER_AXIS_LEFTX, GamepadRouter::RELEASE_AT + 1);  // still held
    axis(SDL_CONTROLLER_AXIS_LEFTX, GamepadRouter::RELEASE_AT - 1);  // released
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // One event from full left to full right gives two key events, the release of left and then
    // the press of right. The other order would leave both directions held for a moment.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -20000);  // up: SDL's y grows downwards
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick drives nothing
    // The trace: PRESS_AT presses right, RELEASE_AT + 1 changes nothing, RELEASE_AT - 1 lets go,
    // -32768 presses left, 32767 swaps left for right, and -20000 on the other axis presses up.
    // Right and up are therefore still held when the controller is removed.
    const std::vector<std::pair<KeyCode, bool>> stick = {
        {KeyCode::KEY_DPAD_RIGHT, true}, {KeyCode::KEY_DPAD_RIGHT, false}, {KeyCode::KEY_DPAD_LEFT, true},
        {KeyCode::KEY_DPAD_LEFT, false}, {KeyCode::KEY_DPAD_RIGHT, true},  {KeyCode::KEY_DPAD_UP, true}};
    EXPECT_EQ(keyLog, stick);

    // Unplugged while held: both stick directions are let go.
    keyLog.clear();
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    router.handle(removed, 800, 480, 800, 480);
    // The comparison includes the order: the horizontal direction is let go before the vertical
    // one. Without these releases a direction would stay pressed with no device left to end it.
    const std::vector<std::pair<KeyCode, bool>> released = {{KeyCode::KEY_DPAD_RIGHT, false},
                                                             {KeyCode::KEY_DPAD_UP, false}};
    EXPECT_EQ(keyLog, released);
}

// The whole desktop path of battle input: SDL's keyboard and controller events through the host's
// mapping to engine keys, and through the battle's key controls to the virtual controller.
TEST_F(InputRouterTest, KeyboardAndControllerPlayReachTheVirtualController) {
    zol::Joystick& joystick = zol::Joystick::instance();
    // The joystick is a single shared object, so flags and events from earlier use have to go
    // before anything is counted.
    joystick.left = joystick.right = joystick.up = joystick.down = false;
    joystick.events.clear();
    zol::KeyControls controls(joystick);
    // The fixture's listener now feeds controls, a local of this test, so as above no key may be
    // dispatched once the body has ended.
    keys->onKeyPressed = [&](engine::KeyCode k, engine::Event*) { controls.handleKey(k, true); };
    keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { controls.handleKey(k, false); };
    auto key = [&](SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        router.handle(e, 800, 480, 800, 480);
    };
    auto pad = [&](int button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 1;
        e.cbutton.button = Uint8(button);
        router.handle(e, 800, 480, 800, 480);
    };
    // Directions set flags, which hold until the release, while action keys append to the event
    // list. D sets right and the pad's up button sets up; J, X and the left shoulder become
    // BUTTON1, BUTTON2 and BUTTON6. Keyboard and controller are mixed on purpose, as both end in
    // the same joystick.
    key(SDLK_d, true);
    key(SDLK_j, true);
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad(SDL_CONTROLLER_BUTTON_X, true);
    pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_TRUE(joystick.right);
    EXPECT_TRUE(joystick.up);
    std::vector<zol::Joystick::Key> presses;
    // The list can hold releases too; keeping the presses leaves the order in which the action
    // keys went down.
    for (const auto& e : joystick.events)
        if (e.pressed) presses.push_back(e.key);
    const std::vector<zol::Joystick::Key> expected = {zol::Joystick::KEY_BUTTON1, zol::Joystick::KEY_BUTTON2,
                                                      zol::Joystick::KEY_BUTTON6};
    EXPECT_EQ(presses, expected);
    key(SDLK_d, false);
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    EXPECT_FALSE(joystick.right);
    EXPECT_FALSE(joystick.up);
    // The joystick outlives this test, so its queued events are not left for whoever uses it next.
    joystick.events.clear();
}
