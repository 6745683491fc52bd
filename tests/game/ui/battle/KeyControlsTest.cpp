// Keyboard and game-controller play through the virtual controller.
#include <gtest/gtest.h>

#include <vector>

#include "ui/battle/KeyControls.h"

namespace {

using engine::KeyCode;
using zol::Joystick;
using zol::KeyControls;

// Drives KeyControls with key codes and reads the outcome from the shared Joystick, whose flags
// show held directions and whose event list shows button presses. Key-downs and key-ups enter
// through handleKey, while update supplies the time that repeats a held attack. The Joystick
// outlives a test, so its directions and list are reset around each one; the KeyControls is new
// for every test and starts with no key down.
class KeyControlsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Joystick& j = Joystick::instance();
        for (Joystick::Key k : {Joystick::KEY_UP, Joystick::KEY_DOWN, Joystick::KEY_LEFT, Joystick::KEY_RIGHT})
            j.releaseButton(k);
        j.getEvents().clear();
    }
    // Returns the listed button presses in order and empties the list, so each call reports only
    // what came since the last one. Events with pressed false, such as those of directions, are
    // dropped.
    std::vector<Joystick::Key> pressedButtons() {
        std::vector<Joystick::Key> out;
        for (const Joystick::Event& e : joystick.getEvents())
            if (e.pressed) out.push_back(e.key);
        joystick.getEvents().clear();
        return out;
    }
    Joystick& joystick = Joystick::instance();
    KeyControls keys{joystick};
};

TEST_F(KeyControlsTest, EveryDeviceReachesTheSameControllerKey) {
    struct Case {
        KeyCode key;
        Joystick::Key joystickKey;
    } cases[] = {
        {KeyCode::KEY_LEFT_ARROW, Joystick::KEY_LEFT},   {KeyCode::KEY_A, Joystick::KEY_LEFT},
        {KeyCode::KEY_DPAD_LEFT, Joystick::KEY_LEFT},    {KeyCode::KEY_D, Joystick::KEY_RIGHT},
        {KeyCode::KEY_W, Joystick::KEY_UP},              {KeyCode::KEY_DPAD_DOWN, Joystick::KEY_DOWN},
        {KeyCode::KEY_J, Joystick::KEY_BUTTON1},         {KeyCode::KEY_SPACE, Joystick::KEY_BUTTON1},
        {KeyCode::KEY_GAMEPAD_SOUTH, Joystick::KEY_BUTTON1}, {KeyCode::KEY_K, Joystick::KEY_BUTTON2},
        {KeyCode::KEY_GAMEPAD_NORTH, Joystick::KEY_BUTTON3}, {KeyCode::KEY_I, Joystick::KEY_BUTTON4},
        {KeyCode::KEY_GAMEPAD_RIGHT_SHOULDER, Joystick::KEY_BUTTON6},
        {KeyCode::KEY_O, Joystick::KEY_BUTTON6},         {KeyCode::KEY_ESCAPE, Joystick::KEY_NONE},
        {KeyCode::KEY_P, Joystick::KEY_NONE},
    };
    // The mapping is static and needs no key state; the streamed number tells which key code
    // failed.
    for (const Case& c : cases) EXPECT_EQ(KeyControls::joystickKey(c.key), c.joystickKey) << int(c.key);
    EXPECT_FALSE(keys.handleKey(KeyCode::KEY_ESCAPE, true));  // left to the back-key handlers
    EXPECT_TRUE(joystick.getEvents().empty());
}

TEST_F(KeyControlsTest, ADirectionHeldOnTwoDevicesStaysHeldUntilBothLetGo) {
    keys.handleKey(KeyCode::KEY_LEFT_ARROW, true);
    keys.handleKey(KeyCode::KEY_DPAD_LEFT, true);
    EXPECT_TRUE(joystick.left);
    // Two keys hold left here, so the first key-up must not clear the flag; the second one does.
    keys.handleKey(KeyCode::KEY_LEFT_ARROW, false);
    EXPECT_TRUE(joystick.left);
    keys.handleKey(KeyCode::KEY_DPAD_LEFT, false);
    EXPECT_FALSE(joystick.left);
    // A release of a key pressed before the controls existed leaves a touch-held direction alone.
    joystick.pressButton(Joystick::KEY_RIGHT);
    keys.handleKey(KeyCode::KEY_D, false);
    EXPECT_TRUE(joystick.right);

    keys.handleKey(KeyCode::KEY_W, true);
    // W is still down at this point, so releaseAll has to do what its key-up would have done.
    keys.releaseAll();
    EXPECT_FALSE(joystick.up);
    EXPECT_TRUE(joystick.right);  // held by the touch pad, not by these keys
}

TEST_F(KeyControlsTest, HeldAttackRepeatsEveryThreeTenthsLikeTheAttackButton) {
    keys.handleKey(KeyCode::KEY_J, true);
    EXPECT_EQ(pressedButtons(), std::vector<Joystick::Key>{Joystick::KEY_BUTTON1});
    // Time runs from the key-down: 0.29 s falls short of the 0.3 s interval, and the next 0.02 s
    // makes 0.31 s and brings the second press.
    keys.update(0.29f);
    EXPECT_TRUE(pressedButtons().empty());
    keys.update(0.02f);
    EXPECT_EQ(pressedButtons(), std::vector<Joystick::Key>{Joystick::KEY_BUTTON1});
    keys.update(1.0f);  // a long frame gives one press, not three
    EXPECT_EQ(pressedButtons().size(), 1u);
    keys.handleKey(KeyCode::KEY_J, false);
    keys.update(1.0f);
    EXPECT_TRUE(pressedButtons().empty());

    // Skills and the weapon key press once per key-down and never repeat.
    keys.handleKey(KeyCode::KEY_K, true);
    keys.handleKey(KeyCode::KEY_O, true);
    // Both keys are down for this whole second, long enough for an attack to repeat, yet the list
    // ends with one press of each in key-down order.
    keys.update(1.0f);
    keys.handleKey(KeyCode::KEY_K, false);
    const std::vector<Joystick::Key> once = {Joystick::KEY_BUTTON2, Joystick::KEY_BUTTON6};
    EXPECT_EQ(pressedButtons(), once);
}

}  // namespace
