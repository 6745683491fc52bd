// The controller tape a replay plays back: what it captures, what it restores, its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "battle/InputTape.h"

namespace zol {
namespace {

// The fixture puts the process-wide Joystick singleton into an idle state around each test and
// gives the test a scratch directory for its tape files.
class InputTapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side from overwriting
        // or removing each other's files.
        dir = std::filesystem::temp_directory_path() / ("zol-tape-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "tape.txt").string();
        reset();
    }
    void TearDown() override {
        reset();
        std::filesystem::remove_all(dir);
    }
    // Runs before and after each test, because held directions and queued events live in the
    // singleton and would leak into the next test.
    void reset() {
        joystick.left = joystick.right = joystick.up = joystick.down = false;
        joystick.events.clear();
    }
    Joystick& joystick = Joystick::instance();
    std::filesystem::path dir;
    std::string path;
};

TEST_F(InputTapeTest, PlaysBackExactlyWhatItCapturedThroughItsFile) {
    // The seed lies above 2147483647, so a round trip through a signed 32-bit number would not
    // give it back.
    InputTape tape(7, 4000000000u);
    tape.capture(joystick);  // an idle frame
    joystick.pressButton(Joystick::KEY_RIGHT);
    joystick.pressButton(Joystick::KEY_BUTTON1);
    joystick.pressButton(Joystick::KEY_BUTTON6);
    tape.capture(joystick);
    // Only the events go; right stays held, so the third frame has both right and up down, as the
    // check on frame 2 expects.
    joystick.events.clear();
    joystick.pressButton(Joystick::KEY_UP);
    tape.capture(joystick);
    ASSERT_TRUE(tape.save(path));

    InputTape loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.level(), 7);
    EXPECT_EQ(loaded.seed(), 4000000000u);
    EXPECT_EQ(loaded.frames(), tape.frames());

    // Playing replaces whatever the controller held, also live input.
    reset();
    joystick.pressButton(Joystick::KEY_LEFT);
    // Frames count from 0, so 1 is the second capture, the one with three presses.
    ASSERT_TRUE(loaded.play(1, joystick));
    EXPECT_FALSE(joystick.left);
    EXPECT_TRUE(joystick.right);
    const std::vector<Joystick::Event> events = {{-1, false}, {Joystick::KEY_BUTTON1, true},
                                                 {Joystick::KEY_BUTTON6, true}};
    EXPECT_EQ(joystick.events, events);
    ASSERT_TRUE(loaded.play(2, joystick));
    EXPECT_TRUE(joystick.up && joystick.right);
    // Past the end the controller is idle.
    EXPECT_FALSE(loaded.play(3, joystick));
    EXPECT_FALSE(joystick.right || joystick.up || joystick.pressed());
}

TEST_F(InputTapeTest, ABrokenTapeIsRefusedAndKeepsWhatWasLoaded) {
    InputTape tape(3, 9);
    tape.capture(joystick);
    ASSERT_TRUE(tape.save(path));
    for (const char* text : {"", "zol-input-tape 2\nlevel 1\nseed 1\nframes 0\n",
                             "zol-input-tape 1\nlevel 1\nseed -1\nframes 0\n",
                             "zol-input-tape 1\nlevel 1\nseed 1\nframes 2\n0000\n",
                             "zol-input-tape 1\nlevel 1\nseed 1\nframes 1\n0020\n",
                             "zol-input-tape 1\nlevel 1\nseed 1\nframes 1\n0000 4:7\n"}) {
        const std::string bad = (dir / "bad.txt").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(bad) << text;
        // A fresh copy per text keeps one refused load from affecting the next check.
        InputTape kept = tape;
        EXPECT_FALSE(kept.load(bad)) << text;
        EXPECT_EQ(kept.level(), 3) << text;
        EXPECT_EQ(kept.frames().size(), 1u) << text;
    }
    InputTape missing;
    EXPECT_FALSE(missing.load((dir / "none.txt").string()));
}

}  // namespace
}  // namespace zol
