// Buttons through real touches: hit rectangles, the askFirst question, the looks of each mode,
// several fingers, and callbacks that tear down their own button or screen.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "app/Consts.h"
#include "engine/Sprite.h"
#include "ui/widgets/BlendSprite.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/FlashButton.h"
#include "ui/widgets/MuiltButton.h"
#include "ui/widgets/TribleButton.h"

namespace {

using engine::Vec2;
using zol::Button;

constexpr const char* ATTACK = "Input/btnAttack.png";      // 104 x 104
constexpr const char* SKILL = "Input/btnSkill.png";        // 80 x 80
constexpr const char* WIDE = "Menu/Level/btnLevelUp.png";  // 160 x 54

// Every call of a button's callbacks, in order: 'b' began, 'e' ended, with the key.
struct Calls {
    // One log takes both kinds of call, so a test can compare their order as well as their number.
    // The callbacks capture this object, which must therefore outlive any touch sent to the
    // button.
    std::vector<std::pair<char, int>> log;
    zol::ButtonCallback began() {
        return [this](engine::Touch*, engine::Event*, zol::Joystick::Key key) { log.emplace_back('b', key); };
    }
    zol::ButtonCallback ended() {
        return [this](engine::Touch*, engine::Event*, zol::Joystick::Key key) { log.emplace_back('e', key); };
    }
};

class ButtonTest : public WidgetTest {
protected:
    // Adds the button to the fixture's scene, which then keeps it alive; the returned pointer is
    // only good while the button stays there. A null button is reported as a failure and passed on
    // as null instead of being dereferenced.
    Button* place(Button* button, const Vec2& at, int z = 0) {
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        button->setPosition(at);
        scene->addChild(button, z);
        return button;
    }
};

// Each factory gets one missing frame, in the later positions where it takes several. A frame that
// is found first must not lead to a half-built widget, so callers only have to check for null.
TEST_F(ButtonTest, AFrameMissingFromTheCacheGivesNoWidget) {
    EXPECT_EQ(Button::create("Input/nothing.png", Button::BM_PRESS), nullptr);
    EXPECT_EQ(Button::create("Input/nothing.png", Button::BM_PRESS, 0, 0, 0, 0, true), nullptr);
    EXPECT_EQ(Button::createSelectButton(ATTACK, "Input/nothing.png", Button::BM_SWAP), nullptr);
    EXPECT_EQ(zol::TribleButton::create(ATTACK, SKILL, "Input/nothing.png", Button::BM_TINT, 1), nullptr);
    EXPECT_EQ(zol::MuiltButton::createWithContent(ATTACK, SKILL, "Input/nothing.png"), nullptr);
    EXPECT_EQ(zol::FlashButton::create(ATTACK, "Input/nothing.png", 1.f), nullptr);
    EXPECT_EQ(zol::BlendSprite::createWithContent("Input/nothing.png", 1, 1, 1, 0.3f), nullptr);
}

TEST_F(ButtonTest, HitRectanglesComeFromTheSpriteBoxAndTheInsets) {
    struct Case {
        Button* button;
        engine::Rect expected;
    };
    // Rectangles are relative to the button's centre. The 160 x 54 frame starts at (-80, -27);
    // insets of 10 left, 4 bottom, 20 right and 6 top give the origin (-70, -23) and the size 160
    // - 30 = 130 by 54 - 10 = 44. The two factories take bottom and top in opposite order, so the
    // same rectangle needs 10, 4, 20, 6 in one and 10, 6, 20, 4 in the other. Negative insets
    // enlarge the rectangle: -52 - 10 = -62 and 104 + 20 = 124.
    const Case cases[] = {
        {Button::create(ATTACK, Button::BM_PRESS), {-52, -52, 104, 104}},
        // create: left, bottom, right, top
        {Button::create(WIDE, Button::BM_PRESS, 10, 4, 20, 6), {-70, -23, 130, 44}},
        {Button::create(ATTACK, Button::BM_PRESS, -10, -10, -10, -10), {-62, -62, 124, 124}},
        // createSelectButton: left, top, right, bottom; the selected sprite's size wins
        {Button::createSelectButton(ATTACK, WIDE, Button::BM_SWAP, 10, 6, 20, 4), {-70, -23, 130, 44}},
        {Button::createSelectButton(ATTACK, "", Button::BM_SWAP), {-52, -52, 104, 104}},
        {Button::createSelectButton("", "", Button::BM_SWAP, -30, -30, -30, -30), {-30, -30, 60, 60}},
        // the trailing numbers of a TribleButton are not insets
        {zol::TribleButton::create(ATTACK, WIDE, SKILL, Button::BM_TINT, 1, 10, 10, 10, 10),
         {-80, -27, 160, 54}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->getTouchRect().origin, c.expected.origin);
        EXPECT_FLOAT_EQ(c.button->getTouchRect().size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(c.button->getTouchRect().size.height, c.expected.size.height);
    }
}

// A touch is claimed when it begins or not at all. The box reaches 52 to each side, so 60 is
// outside, and lifting the finger in the middle can't make up for it.
TEST_F(ButtonTest, ATouchThatStartsOutsideIsNotClaimedAndCallsNothing) {
    Calls calls;
    Button* button = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(400, 240));
    // With askFirst off, the position is the only thing that can keep this touch from being taken.
    button->askFirst = false;
    button->setTouchBeganListener(calls.began());
    button->setTouchEndListener(calls.ended());
    touches()->handleTouchBegan(1, Vec2(400 + 60, 240));  // just outside the 104-wide box
    touches()->handleTouchEnded(1, Vec2(400, 240));       // ends inside: still nothing
    EXPECT_TRUE(calls.log.empty());
    EXPECT_FALSE(button->isPressed());
}

// Two buttons share one centre, and the upper one is offered the touch first. The log of the lower
// one shows whether the touch was passed on, in three steps: no began callback, a callback that
// keeps the flag, and one that clears it.
TEST_F(ButtonTest, AskFirstDecidesWhetherTheTouchIsTakenOrLeftToTheButtonBelow) {
    Calls below;
    Button* under = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(400, 240), 0);
    // The lower button takes whatever reaches it, so an empty log below means that the upper one
    // claimed the touch.
    under->askFirst = false;
    under->setTouchBeganListener(below.began());
    under->setTouchEndListener(below.ended());
    Button* top = place(Button::create(SKILL, Button::BM_PRESS), Vec2(400, 240), 1);
    top->key = zol::Joystick::KEY_BUTTON3;
    Calls calls;
    top->setTouchEndListener(calls.ended());

    // askFirst with no began callback: never taken.
    tap(1, Vec2(400, 240));
    EXPECT_TRUE(calls.log.empty());
    // A button whose key was not set reports -1.
    EXPECT_EQ(below.log, (std::vector<std::pair<char, int>>{{'b', -1}, {'e', -1}}));
    below.log.clear();

    // A callback that leaves the flag: asked once, nothing else, the touch goes on below.
    int asked = 0;
    top->setTouchBeganListener([&](engine::Touch*, engine::Event*, zol::Joystick::Key key) {
        ++asked;
        EXPECT_EQ(key, zol::Joystick::KEY_BUTTON3);
    });
    tap(2, Vec2(400, 240));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(below.log.size(), 2u);
    below.log.clear();

    // A callback that clears it: asked, press look, called again, claimed, end on release.
    asked = 0;
    bool pressedOnSecondCall = false;
    // The first call is the question, made before the button looks pressed. Clearing the flag is
    // the answer yes; the button then goes into its pressed look and calls the same callback a
    // second time. A callback with side effects must therefore expect two calls for the touch that
    // clears the flag.
    top->setTouchBeganListener([&](engine::Touch*, engine::Event*, zol::Joystick::Key) {
        ++asked;
        if (asked == 2) pressedOnSecondCall = top->isPressed();
        top->askFirst = false;
    });
    touches()->handleTouchBegan(3, Vec2(400, 240));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(pressedOnSecondCall);
    EXPECT_TRUE(top->getLightSprite()->isVisible());
    EXPECT_FALSE(top->getNormalSprite()->isVisible());
    touches()->handleTouchEnded(3, Vec2(400, 240));
    // Only the end callback writes to this log, so one entry means one release, and it carries the
    // button's key.
    EXPECT_EQ(calls.log, (std::vector<std::pair<char, int>>{{'e', zol::Joystick::KEY_BUTTON3}}));
    EXPECT_TRUE(below.log.empty());
    EXPECT_FALSE(top->isPressed());
}

// Each case runs a press and a release, then a second tap, then a deselection, and compares the
// two sprites and both state flags along the way.
TEST_F(ButtonTest, EachModeShowsItsPressAndSelectionLooks) {
    struct Look {
        bool light, normal;
    };
    struct Case {
        Button::BUTTON_MODE mode;
        Look down, up;
        bool pressedWhileDown, selectedAfter;
    };
    // The columns are mode, looks while down (light, normal), looks after release, isPressed while
    // down, isSelected after release. Press mode returns to its first look and stays unselected.
    // Overlay and swap show the light sprite from the touch on but don't count as pressed. Tint
    // leaves the sprites alone and tells its state by colour.
    const Case cases[] = {
        {Button::BM_PRESS, {true, false}, {false, true}, true, false},
        {Button::BM_OVERLAY, {true, true}, {true, true}, false, true},
        {Button::BM_SWAP, {true, false}, {true, false}, false, true},
        {Button::BM_TINT, {false, true}, {false, true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The same frame serves for both sprites, so the hit rectangle is equal in all modes and
        // only the visibility flags differ.
        Button* button = place(Button::createSelectButton(ATTACK, ATTACK, c.mode), Vec2(200, 200));
        button->askFirst = false;
        // Puts the normal sprite into a known state, so that a hidden one below is the work of the
        // touch.
        button->getNormalSprite()->setVisible(true);
        touches()->handleTouchBegan(1, Vec2(200, 200));
        EXPECT_EQ(button->getLightSprite()->isVisible(), c.down.light);
        EXPECT_EQ(button->getNormalSprite()->isVisible(), c.down.normal);
        EXPECT_EQ(button->isPressed(), c.pressedWhileDown);
        touches()->handleTouchEnded(1, Vec2(200, 200));
        EXPECT_EQ(button->getLightSprite()->isVisible(), c.up.light);
        EXPECT_EQ(button->getNormalSprite()->isVisible(), c.up.normal);
        EXPECT_EQ(button->isSelected(), c.selectedAfter);
        if (c.mode == Button::BM_TINT) {
            EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
        }
        // A selected button still answers a second touch.
        int began = 0;
        button->setTouchBeganListener([&](engine::Touch*, engine::Event*, zol::Joystick::Key) { ++began; });
        tap(2, Vec2(200, 200));
        EXPECT_EQ(began, 1);
        button->setIsSelected(false);
        // In tint mode gray stands for unselected and white for selected, so deselecting has to
        // bring the gray back.
        if (c.mode == Button::BM_TINT) {
            EXPECT_EQ(button->getColor(), Button::GRAY);
        }
        // In swap mode the normal sprite was hidden by the selection and has to return, or nothing
        // of the button would be left to see.
        if (c.mode == Button::BM_SWAP) {
            EXPECT_TRUE(button->getNormalSprite()->isVisible());
        }
        // The next case uses the same spot, and a button left behind would compete with it for the
        // touches.
        button->removeFromParent();
    }
}

// The rectangle comes from the given 100 x 40 and not from the text. Around x = 300 it spans 250
// to 350, so 340 is inside and 351 just outside.
TEST_F(ButtonTest, ALabelButtonDipsItsTitleWhilePressed) {
    const engine::TTFConfig font("HKHLJ.ttf", 20.f);
    Button* button = place(Button::createWithLabel(font, "go", 100, 40, Button::BM_LABEL), Vec2(300, 100));
    // This factory already turns the question off, so unlike the sprite buttons it takes touches
    // without further set-up.
    EXPECT_FALSE(button->askFirst);
    touches()->handleTouchBegan(1, Vec2(340, 110));
    EXPECT_FLOAT_EQ(button->getLabel()->getPositionY(), -3.f);
    touches()->handleTouchEnded(1, Vec2(340, 110));
    EXPECT_FLOAT_EQ(button->getLabel()->getPositionY(), 0.f);
    touches()->handleTouchBegan(2, Vec2(351, 100));  // past the 100-wide rectangle
    EXPECT_FALSE(button->isPressed());
}

// Enabling or disabling sets the colour only when the state really changes. Whoever tints a button
// should know that a disable and enable pair ends in white: the earlier tint is not restored.
TEST_F(ButtonTest, EnablingTintsOnlyOnAChange) {
    Button* button = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(200, 200));
    button->setColor(engine::Color3B(10, 20, 30));
    button->setIsEnabled(true);  // already enabled: the other tint stays
    EXPECT_EQ(button->getColor(), engine::Color3B(10, 20, 30));
    button->setIsEnabled(false);
    EXPECT_EQ(button->getColor(), zol::Consts::BLOOD_RED);
    EXPECT_EQ(button->getNormalSprite()->getDisplayedColor(), zol::Consts::BLOOD_RED);  // cascades
    button->setIsEnabled(true);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
}

// Once claimed, the touch belongs to the button until the finger lifts. Moves neither cancel nor
// repeat the press, and the release is reported wherever it happens, so code that starts something
// on began can rely on ended to stop it.
TEST_F(ButtonTest, AFingerThatWandersOffAndBackStillEndsThePressOnceWhereverItLifts) {
    Calls calls;
    Button* button = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(400, 240));
    button->askFirst = false;
    button->setTouchBeganListener(calls.began());
    button->setTouchEndListener(calls.ended());
    touches()->handleTouchBegan(1, Vec2(400, 240));
    touches()->handleTouchMoved(1, Vec2(700, 400));
    EXPECT_TRUE(button->isPressed());  // moving out changes nothing
    touches()->handleTouchMoved(1, Vec2(410, 250));
    touches()->handleTouchMoved(1, Vec2(10, 10));
    touches()->handleTouchEnded(1, Vec2(10, 10));  // lifted outside
    EXPECT_EQ(calls.log, (std::vector<std::pair<char, int>>{{'b', -1}, {'e', -1}}));
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->getNormalSprite()->isVisible());
}

// Both buttons write to one log and are told apart by their keys, which are logged as 4 and 5. The
// fingers lift in the order 2, 1, so a button that answered to another finger's release would show
// up in the log and in isPressed.
TEST_F(ButtonTest, TwoFingersOnTwoButtonsEachReachTheirOwnButton) {
    Calls calls;
    Button* attack = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(600, 100));
    Button* skill = place(Button::create(SKILL, Button::BM_PRESS), Vec2(200, 100));
    attack->key = zol::Joystick::KEY_BUTTON1;
    skill->key = zol::Joystick::KEY_BUTTON2;
    for (Button* b : {attack, skill}) {
        b->askFirst = false;
        b->setTouchBeganListener(calls.began());
        b->setTouchEndListener(calls.ended());
    }
    touches()->handleTouchBegan(1, Vec2(600, 100));
    touches()->handleTouchBegan(2, Vec2(200, 100));
    EXPECT_TRUE(attack->isPressed());
    EXPECT_TRUE(skill->isPressed());
    touches()->handleTouchEnded(2, Vec2(200, 100));
    EXPECT_TRUE(attack->isPressed());
    EXPECT_FALSE(skill->isPressed());
    touches()->handleTouchEnded(1, Vec2(600, 100));
    EXPECT_EQ(calls.log, (std::vector<std::pair<char, int>>{{'b', 4}, {'b', 5}, {'e', 5}, {'e', 4}}));
}

// Three ways in which a callback can pull the ground from under its own button. In each the touch
// code still has to return through that button after the callback, so it must not rely on the
// scene to keep it alive.
TEST_F(ButtonTest, CallbacksMayRemoveTheirOwnButtonOrTheWholeScreen) {
    // Began removes the button (the only reference is the scene's).
    Button* first = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(200, 200));
    first->askFirst = false;
    first->setTouchBeganListener(
        [first](engine::Touch*, engine::Event*, zol::Joystick::Key) { first->removeFromParent(); });
    // The tap also sends the release, which comes when the button is already gone from the scene.
    tap(1, Vec2(200, 200));
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Ended replaces its own callbacks and empties the screen.
    auto* screen = engine::Node::create();
    scene->addChild(screen);
    // This button hangs below a node of its own, so it is taken down together with its parent and
    // not removed directly.
    auto* second = Button::create(SKILL, Button::BM_PRESS);
    second->setPosition(Vec2(500, 300));
    screen->addChild(second);
    second->askFirst = false;
    int ended = 0;
    // The callback clears the listener that holds it and then goes on to use its captures. That
    // works only if the button runs it from something that survives the reset, such as a copy.
    second->setTouchEndListener([&, second](engine::Touch*, engine::Event*, zol::Joystick::Key) {
        ++ended;
        second->setTouchEndListener(nullptr);
        scene->removeAllChildren();
    });
    tap(2, Vec2(500, 300));
    // A frame is run afterwards so that leftovers of the removed nodes would show up in the loop
    // too.
    director()->mainLoop(0.016f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // A began callback that replaces the running scene.
    Button* third = place(Button::create(ATTACK, Button::BM_PRESS), Vec2(200, 200));
    // The question flag is left on here, so the scene is replaced during the question itself, and
    // the touch is not claimed.
    third->setTouchBeganListener([](engine::Touch*, engine::Event*, zol::Joystick::Key) {
        director()->replaceScene(engine::Scene::create());
    });
    tap(3, Vec2(200, 200));
    // The loop runs once before the check, so the new scene has had a frame to take over.
    director()->mainLoop(0.016f);
    EXPECT_NE(director()->getRunningScene(), scene);
}

// The same frame is drawn plain and bright, 400 apart so that the 104-wide pictures can't overlap,
// and read back from one rendering. Each bright channel should be twice the plain one, limited to
// 255: 100 becomes 200, and 200 becomes 255.
TEST_F(ButtonTest, TheBrightLookDoublesOpaquePixelsAndLeavesClearOnesClear) {
    auto* plain = engine::Sprite::createWithSpriteFrameName(ATTACK);
    auto* bright = zol::BlendSprite::createWithContent(ATTACK, 1.f, 1.f, 1.f, 0.3f);
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright->getContentSize(), plain->getContentSize());
    plain->setPosition(Vec2(200, 240));
    bright->setPosition(Vec2(600, 240));
    scene->addChild(plain);
    scene->addChild(bright);
    const auto picture = renderScene();
    // Pixels are read from this buffer by position, so the test has to stop here if it is empty.
    ASSERT_FALSE(picture.empty());
    int compared = 0;
    // The samples run from -40 to 40 in steps of 8, 11 x 11 = 121 points, all inside the box,
    // which reaches 52 from the centre.
    for (int dy = -40; dy <= 40; dy += 8) {
        for (int dx = -40; dx <= 40; dx += 8) {
            const uint8_t* p = pixelAt(picture, 200 + dx, 240 + dy);
            const uint8_t* b = pixelAt(picture, 600 + dx, 240 + dy);
            for (int ch = 0; ch < 3; ++ch) {
                // Only opaque pixels compare simply (the scene is cleared to black).
                EXPECT_NEAR(b[ch], std::min(2 * p[ch], 255), 6) << dx << "," << dy;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    // Outside the sprite's box both stay the clear colour.
    EXPECT_EQ(pixelAt(picture, 600, 240 + 60)[0], 0);
}

// Covers two composites built on the select button: one with a third sprite in the middle, one
// that wraps an inner button and adds a badge.
TEST_F(ButtonTest, TheSelectButtonsOfAGroupKeepTheirOwnLooks) {
    auto* trible = zol::TribleButton::create(ATTACK, SKILL, WIDE, Button::BM_TINT, 3);
    ASSERT_NE(trible, nullptr);
    EXPECT_EQ(trible->getColor(), Button::GRAY);  // starts unselected
    // Here the light sprite shows although the button is unselected; a plain select button in tint
    // mode keeps it hidden.
    EXPECT_TRUE(trible->getLightSprite()->isVisible());
    EXPECT_EQ(trible->getMidSprite()->getLocalZOrder(), 3);
    auto* muilt = zol::MuiltButton::createWithContent(ATTACK, SKILL, WIDE);
    ASSERT_NE(muilt, nullptr);
    EXPECT_TRUE(muilt->getInner()->askFirst);
    EXPECT_EQ(muilt->getBadge()->getPosition(), Vec2(50, -25));
    muilt->setPosition(Vec2(300, 300));
    scene->addChild(muilt);
    int asked = 0;
    // The listener is set on the wrapper but has to reach the inner button, which does the asking.
    // As the callback leaves the flag on, it is called once and the touch is never claimed.
    muilt->setTouchBeganListener([&](engine::Touch*, engine::Event*, zol::Joystick::Key) { ++asked; });
    tap(1, Vec2(300, 300));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(muilt->getInner()->isSelected());  // it asked, and the answer kept the flag
}

// The pulse belongs to being on stage: it starts on entering, ends on leaving, and can be stopped
// by hand.
TEST_F(ButtonTest, AFlashButtonPulsesItsGlowOnlyWhileOnStage) {
    auto* flash = zol::FlashButton::create(ATTACK, SKILL, 1.5f);
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->getInner()->askFirst);
    EXPECT_FLOAT_EQ(flash->getGlow()->getScale(), 1.5f);
    scene->addChild(flash);
    advance(0.5f);
    EXPECT_LT(flash->getGlow()->getOpacity(), 200);
    advance(1.0f);  // 1.5 s: half way back up
    EXPECT_GT(flash->getGlow()->getOpacity(), 100);
    // Stopping must also put the opacity back to 255, or the glow would stay as faint as the pulse
    // had left it. The next half second shows that nothing is still changing it.
    flash->stopInnerAction();
    EXPECT_EQ(flash->getGlow()->getOpacity(), 255);
    advance(0.5f);
    EXPECT_EQ(flash->getGlow()->getOpacity(), 255);
    // The scene holds the other reference, so without this one the button would be destroyed by
    // removeFromParent and could not be added again.
    engine::RefPtr<zol::FlashButton> kept(flash);
    flash->removeFromParent();
    scene->addChild(flash);  // entering again starts the pulse again
    // Exactly one action: entering a second time must not stack another pulse on the first.
    EXPECT_EQ(flash->getGlow()->getNumberOfRunningActions(), 1u);
    flash->removeFromParent();
    EXPECT_EQ(kept->getGlow()->getNumberOfRunningActions(), 0u);
}

TEST_F(ButtonTest, EachLookIsDrawnAsItsSpritesTintedByTheButtonsColour) {
    // The button drawn at (200, 240) against plain sprites of its frames at (600, 240), each pixel
    // of the plain picture scaled by the tint the look should give (white, gray or blood red).
    using Make = std::function<engine::Node*()>;
    // The factories build a new node at each call, because every case puts its own reference
    // sprites into the scene and removes them again.
    const Make attack = [] { return engine::Sprite::createWithSpriteFrameName(ATTACK); };
    const Make skill = [] { return engine::Sprite::createWithSpriteFrameName(SKILL); };
    const Make bright = [] { return zol::BlendSprite::createWithContent(ATTACK, 1.f, 1.f, 1.f, 0.3f); };
    const std::function<Button*()> pressButton = [] {
        return Button::create(ATTACK, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    };
    // The mode is captured by value, since the inner lambda is kept in the table after this call
    // has returned.
    auto select = [](Button::BUTTON_MODE mode) {
        return [mode] { return Button::createSelectButton(ATTACK, SKILL, mode); };
    };
    struct Case {
        const char* look;
        std::function<Button*()> make;
        std::function<void(Button*)> set;
        std::vector<Make> expected;  // bottom first
        engine::Color3B tint;
    };
    const engine::Color3B white = engine::Color3B::WHITE;
    // Each state is set explicitly, so no case depends on how its factory starts. The selected
    // overlay lists two sprites because the normal frame stays visible on top of the selected one,
    // while swap shows one of the two at a time.
    const Case cases[] = {
        {"released", pressButton, [](Button*) {}, {attack}, white},
        {"pressed: the light sprite", pressButton, [](Button*) { touches()->handleTouchBegan(1, Vec2(200, 240)); },
         {bright}, white},
        {"overlay unselected", select(Button::BM_OVERLAY), [](Button* b) { b->setIsSelected(false); }, {attack}, white},
        {"overlay selected: under the normal one", select(Button::BM_OVERLAY),
         [](Button* b) { b->setIsSelected(true); }, {skill, attack}, white},
        {"swap unselected", select(Button::BM_SWAP), [](Button* b) { b->setIsSelected(false); }, {attack}, white},
        {"swap selected", select(Button::BM_SWAP), [](Button* b) { b->setIsSelected(true); }, {skill}, white},
        {"tint selected", select(Button::BM_TINT), [](Button* b) { b->setIsSelected(true); }, {attack}, white},
        {"tint unselected: gray", select(Button::BM_TINT), [](Button* b) { b->setIsSelected(false); }, {attack},
         engine::Color3B(166, 166, 166)},
        {"disabled: blood red", pressButton, [](Button* b) { b->setIsEnabled(false); }, {attack},
         zol::Consts::BLOOD_RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        Button* button = place(c.make(), Vec2(200, 240));
        ASSERT_NE(button, nullptr);
        // Needed for the pressed case: with the question on and no began callback, the touch would
        // not be taken and the light sprite would not appear.
        button->askFirst = false;
        c.set(button);
        std::vector<engine::Node*> reference;
        // The reference sprites go to one point in list order, so later ones are drawn over
        // earlier ones.
        for (const Make& make : c.expected) {
            engine::Node* node = make();
            ASSERT_NE(node, nullptr);
            node->setPosition(Vec2(600, 240));
            scene->addChild(node);
            reference.push_back(node);
        }
        const auto picture = renderScene();
        ASSERT_FALSE(picture.empty());
        int lit = 0, wrong = 0;
        // The grid reaches 56 from the centre, past the 52 of the largest frame used here, so
        // pixels drawn outside the frame count as wrong too.
        for (int dy = -56; dy <= 56; dy += 2) {
            for (int dx = -56; dx <= 56; dx += 2) {
                const uint8_t* got = pixelAt(picture, 200 + dx, 240 + dy);
                const uint8_t* plain = pixelAt(picture, 600 + dx, 240 + dy);
                const int tint[3] = {c.tint.r, c.tint.g, c.tint.b};
                bool same = true;
                // The expected channel is the plain one times the tint over 255. For gray, a plain
                // 200 gives 200 * 166 / 255 = 130, and 127 to 133 is accepted to allow for
                // rounding.
                for (int ch = 0; ch < 3; ++ch) same = same && std::abs(got[ch] - plain[ch] * tint[ch] / 255) <= 3;
                if (!same) ++wrong;
                // Two black areas would match perfectly, so pixels with some light in them are
                // counted as proof that there was something to compare.
                if (plain[0] + plain[1] + plain[2] > 60) ++lit;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lit, 300) << "the frames are drawn";
        // Ends the touch of the pressed case before its button is removed, so the next case starts
        // with finger 1 free.
        touches()->handleTouchEnded(1, Vec2(200, 240));
        button->removeFromParent();
        // Both spots have to be empty before the next case draws there.
        for (engine::Node* node : reference) node->removeFromParent();
    }
}

}  // namespace
