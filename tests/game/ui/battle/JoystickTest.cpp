// The virtual controller: held directions, listed presses and key names.
#include <gtest/gtest.h>

#include <vector>

#include "ui/battle/Joystick.h"

namespace {

using zol::Joystick;

// Checks the shared Joystick: a direction sets a held flag, every press lists an event, and
// pressed() tells whether the list holds anything. The object is one per process, so flags and
// events outlive a test; the fixture therefore resets both before and after each one.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        Joystick& j = Joystick::instance();
        for (Joystick::Key k :
             {Joystick::KEY_UP, Joystick::KEY_DOWN, Joystick::KEY_LEFT, Joystick::KEY_RIGHT}) {
            j.releaseButton(k);
        }
        // Held flags and listed events are separate state: releasing the directions leaves old
        // events behind, so the list needs its own clear.
        j.getEvents().clear();
    }
    Joystick& joystick = Joystick::instance();
};

TEST_F(JoystickTest, IsOneInstance) {
    EXPECT_EQ(&Joystick::instance(), &joystick);
}

TEST_F(JoystickTest, EveryPressIsListedButtonsWithTheirKeyEverythingElseAsNoKey) {
    EXPECT_FALSE(joystick.pressed());
    // Keys 4 to 9 keep their number with true; the directions 0 and 3 and the out-of-range 10 and
    // -1 become (-1, false), all in press order.
    for (Joystick::Key k : {0, 4, 9, 3, 8, 10, -1, 5}) joystick.pressButton(k);
    const std::vector<Joystick::Event> expected = {{-1, false}, {4, true},   {9, true},   {-1, false},
                                                   {8, true},   {-1, false}, {-1, false}, {5, true}};
    EXPECT_EQ(joystick.getEvents(), expected);
    EXPECT_TRUE(joystick.pressed());
    joystick.getEvents().clear();
    EXPECT_FALSE(joystick.pressed());
}

TEST_F(JoystickTest, DirectionsAreHeldUntilReleasedAndButtonReleasesRecordNothing) {
    joystick.pressButton(Joystick::KEY_LEFT);
    joystick.pressButton(Joystick::KEY_DOWN);
    EXPECT_TRUE(joystick.left);
    EXPECT_TRUE(joystick.down);
    EXPECT_FALSE(joystick.right);
    EXPECT_FALSE(joystick.up);
    EXPECT_TRUE(joystick.pressed());  // a direction lists (-1, false)
    joystick.getEvents().clear();

    joystick.releaseButton(Joystick::KEY_BUTTON1);
    // 42 is no key at all; releasing it must leave the held directions as they are.
    joystick.releaseButton(42);
    EXPECT_FALSE(joystick.pressed());
    EXPECT_TRUE(joystick.left);
    EXPECT_TRUE(joystick.down);
    joystick.releaseButton(Joystick::KEY_LEFT);
    EXPECT_FALSE(joystick.left);
    EXPECT_TRUE(joystick.down);
    EXPECT_FALSE(joystick.pressed());  // releases are never listed
}

TEST_F(JoystickTest, KeysHaveNamesAndOthersAreUnknown) {
    const char* names[] = {"Up",      "Down",    "Left",    "Right",   "Button1",
                           "Button2", "Button3", "Button4", "Button5", "Button6"};
    for (int k = 0; k < 10; ++k) EXPECT_STREQ(Joystick::keyName(k), names[k]);
    // -1 and 10 lie just outside the named range 0 to 9.
    for (int k : {-1, 10, 1000}) EXPECT_STREQ(Joystick::keyName(k), "Unknown");
}

}  // namespace
