// Runs the real program headless and looks at what it writes: the screenshot and the log.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "ScopedAssetRoot.h"
#include "ZolProcess.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Pixels of the box (image rows top first) that are not the black clear colour.
int litPixels(const engine::Image& image, int left, int top, int right, int bottom) {
    // A pixel counts as lit once one channel is above 8, so near-black noise stays dark while a
    // dim pixel counts as much as a bright one. The right and bottom edges are exclusive and
    // clipped to the image; left and top reach pixelAt() as given, so they must not be negative.
    int lit = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = left; x < right && x < image.width(); ++x) {
            const uint8_t* p = image.pixelAt(x, y);
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) ++lit;
        }
    return lit;
}
int litPixels(const engine::Image& image) { return litPixels(image, 0, 0, image.width(), image.height()); }

// The welcome screen at 800 x 480: the title across the middle, the start button bottom right.
constexpr int TITLE_BOX[4] = {250, 160, 550, 300};
constexpr int START_BOX[4] = {640, 320, 760, 440};

// The inherited fixture supplies dir, run() and log(). Each run() starts the program anew, and its
// result is compared with the expected exit status.
class HostEndToEndTest : public ZolProcessTest {};

}  // namespace


TEST_F(HostEndToEndTest, TheSaveStoreHoldsEverySectionAfterTheProgramQuitsAndASecondRunKeepsThem) {
    REQUIRE_BUILT_ASSETS();
    ASSERT_EQ(run("--headless --frames 5"), 0) << log();
    const std::string db = (dir / "saves" / "zol.db").string();
    // Section texts of the first launch, compared with the store again after the second.
    std::map<std::string, std::string> first;
    {
        // The enclosing scope ends this store variable before the program is launched again on the
        // same file.
        auto store = engine::KeyValueStore::open(db);
        ASSERT_TRUE(store);
        for (const char* section : {"Hero", "Achieve", "Leaderboard", "Guide", "Suit"}) {
            const std::string text = store->get(section);
            rapidjson::Document doc;
            doc.Parse(text.c_str());
            ASSERT_TRUE(!doc.HasParseError() && doc.IsObject()) << section << ": " << text;
            // The search covers the whole text, so a blank inside a string value would fail it
            // too.
            EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << section << " is not compact";
            // The last 12 characters are compared, so endMark must be the final key of the section
            // and hold 0.
            EXPECT_EQ(text.substr(text.size() - 12), "\"endMark\":0}") << section;
            first[section] = text;
            if (std::string(section) == "Hero") {
                // A new player was equipped and given the starting chains at launch.
                EXPECT_EQ(doc["weaponId"].GetInt(), 8000000);
                EXPECT_EQ(doc["fashionId"].GetInt(), 92001);
                for (const char* chains : {"weapons", "skills", "fashions"}) EXPECT_EQ(doc[chains].Size(), 3u) << chains;
            }
        }
        // A new player's five frames store nothing under Items, which reads back as empty text.
        EXPECT_TRUE(store->get("Items").empty());
    }
    ASSERT_EQ(run("--headless --frames 5"), 0) << log();
    auto store = engine::KeyValueStore::open(db);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->movedAsidePath().empty());
    // The texts must match byte for byte: a second launch may neither grant the starting equipment
    // again nor write the keys in another order.
    for (const auto& [section, text] : first) EXPECT_EQ(store->get(section), text) << section;
}

TEST_F(HostEndToEndTest, TheFirstScreenIsTheWelcomeScreenLogoThenTitleThenStartButton) {
    REQUIRE_BUILT_ASSETS();
    // At 60 frames a second: the logo for 2.5 s, the title, the start button fading in from 3.2 s.
    std::map<int, engine::Image> shots;
    // The counts stand for 0.5 s, 3.33 s and 6.67 s: during the logo, just after the button starts
    // to fade in, and long after that. Each one is a separate launch that runs from the first
    // frame.
    for (int frames : {30, 200, 400}) {
        const std::string shot = (dir / ("shot" + std::to_string(frames) + ".png")).string();
        ASSERT_EQ(run("--headless --frames " + std::to_string(frames) + " --size 800x480 --screenshot '" + shot + "'"),
                  0)
            << log();
        ASSERT_TRUE(shots[frames].initWithFile(shot)) << frames;
        ASSERT_EQ(shots[frames].width(), 800);
        ASSERT_EQ(shots[frames].height(), 480);
    }
    // The logo is a light card in the middle, on black.
    const uint8_t* middle = shots[30].pixelAt(400, 160);
    // The sum of three channels reaches 765 at most, so 600 asks for an average above 200 in each.
    EXPECT_GT(middle[0] + middle[1] + middle[2], 600) << "the logo's card";
    EXPECT_EQ(litPixels(shots[30], 0, 0, 800, 100), 0) << "black above the logo";

    // The box is 300 x 140 = 42000 pixels, so more than 10500 of them must be lit.
    const int titleArea = (TITLE_BOX[2] - TITLE_BOX[0]) * (TITLE_BOX[3] - TITLE_BOX[1]);
    EXPECT_GT(litPixels(shots[200], TITLE_BOX[0], TITLE_BOX[1], TITLE_BOX[2], TITLE_BOX[3]), titleArea / 4)
        << "the title is drawn";
    // This count only goes into the failure message. Faintly drawn pixels count as lit, so the
    // fade is judged by summed brightness further down.
    const int startBefore = litPixels(shots[200], START_BOX[0], START_BOX[1], START_BOX[2], START_BOX[3]);
    const int startAfter = litPixels(shots[400], START_BOX[0], START_BOX[1], START_BOX[2], START_BOX[3]);
    // The box holds 120 x 120 = 14400 pixels; 10000 is a little over two thirds of them.
    EXPECT_GT(startAfter, 10000) << "the start button has faded in";
    // Barely begun to fade in at 200 frames: dimmer there than once it is fully in.
    long before = 0, after = 0;
    // The red channel alone is summed. At frame 200 the fade has run for about 0.13 s (3.33 -
    // 3.2), hence the demand for more than three times the brightness at frame 400.
    for (int y = START_BOX[1]; y < START_BOX[3]; ++y)
        for (int x = START_BOX[0]; x < START_BOX[2]; ++x) {
            before += shots[200].pixelAt(x, y)[0];
            after += shots[400].pixelAt(x, y)[0];
        }
    EXPECT_GT(after, before * 3) << "lit " << startBefore << " then " << startAfter;
}


// Counts matches, not lines: the search goes on one character after each hit, so two matches in
// one line count twice.
int linesWith(const std::string& text, const std::string& line) {
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

TEST_F(HostEndToEndTest, TappingStartOnAFreshSaveGoesIntoLevelOne) {
    REQUIRE_BUILT_ASSETS();
    // This text begins with the shorter "[welcome] start:" counted below. One match for each means
    // that a single decision was logged and that it was for level 1.
    const std::string decision = "[welcome] start: level 1";
    struct Case {
        int width, height;
    } sizes[] = {{800, 480}, {1280, 720}, {1024, 768}};
    for (const Case& c : sizes) {
        // The previous size left a save behind; removing it makes each size start as a new player.
        fs::remove_all(dir / "saves");
        // The button's place depends on the window size, so the tap point is worked out anew for
        // each case.
        const auto [x, y] = startButtonInWindow(c.width, c.height);
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // Shown from 3.2 s on: the first tap enters the battle, so the second finds no start button.
        ASSERT_EQ(run("--headless --frames 360 --size " + size + " --tap " + at + "@330 --tap " + at + "@340"), 0)
            << log();
        EXPECT_EQ(linesWith(log(), decision), 1) << size << " at " << at << "\n" << log();
        EXPECT_EQ(linesWith(log(), "[welcome] start:"), 1) << log();
    }
    // Before the button is there, or beside it, a tap decides nothing.
    fs::remove_all(dir / "saves");
    const auto [x, y] = startButtonInWindow(800, 480);
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    // Frame 60 is 1 s in, while the logo is still up. The second tap comes when the button is
    // there and at its height, but 100 is far left of the button, which starts around x = 640.
    ASSERT_EQ(run("--headless --frames 360 --size 800x480 --tap " + at + "@60 --tap 100,380@330"), 0) << log();
    EXPECT_EQ(linesWith(log(), "[welcome] start:"), 0) << log();
}

TEST_F(HostEndToEndTest, HundredsOfHeadlessFramesRunToTheEnd) {
    REQUIRE_BUILT_ASSETS();
    const std::string shot = (dir / "long.png").string();
    // 640 x 384 has the same 5:3 shape as 800 x 480. The lit pixels asked for below are a tenth of
    // the picture, 24576.
    ASSERT_EQ(run("--headless --frames 400 --size 640x384 --screenshot '" + shot + "'"), 0) << log();
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    EXPECT_EQ(image.width(), 640);
    EXPECT_GT(litPixels(image), 640 * 384 / 10) << "the welcome screen's title and start button";
}

// Needs no built assets, since the launches are meant to fail with status 1. An empty folder
// passes the folder check and fails on its first missing file, while an absent path and a plain
// file are both turned down by the folder check with the same message.
TEST_F(HostEndToEndTest, ALaunchWithoutItsDataFailsAndSaysWhy) {
    const fs::path empty = dir / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(run("--headless --frames 1 --assets '" + empty.string() + "'"), 1);
    EXPECT_NE(log().find("preLoad.json is missing"), std::string::npos) << log();
    EXPECT_NE(log().find("the game did not start"), std::string::npos) << log();

    const fs::path absent = dir / "does" / "not" / "exist";
    EXPECT_EQ(run("--headless --frames 1 --assets '" + absent.string() + "'"), 1);
    EXPECT_NE(log().find("asset folder " + absent.string() + " does not exist"), std::string::npos) << log();

    const fs::path file = dir / "a-file";
    std::ofstream(file) << "not a folder";
    EXPECT_EQ(run("--headless --frames 1 --assets '" + file.string() + "'"), 1);
    EXPECT_NE(log().find("does not exist"), std::string::npos) << log();
}

TEST_F(HostEndToEndTest, WithoutADisplayItRunsHeadlessByItself) {
    REQUIRE_BUILT_ASSETS();
    const std::string shot = (dir / "auto.png").string();
    // No --headless is given: the host has to choose it when both display variables are gone.
    // SDL_VIDEODRIVER is removed as well, because a driver set in the caller's environment could
    // still provide a window.
    ASSERT_EQ(run("--frames 3 --size 320x200 --screenshot '" + shot + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
              0)
        << log();
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 200);
}

TEST_F(HostEndToEndTest, AWindowOnSdlsOffscreenDriverIsPacedAtSixtyFrames) {
    REQUIRE_BUILT_ASSETS();
    // The offscreen driver accepts a swap interval but never waits: the host must pace by itself.
    const std::string shot = (dir / "window.png").string();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run("--frames 20 --size 640x400 --screenshot '" + shot + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"),
              0)
        << log();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Twenty frames have 19 gaps between them, about 0.317 s. The measured time includes start-up,
    // so this is a lower bound that a slow machine cannot fail, and no upper bound is set.
    EXPECT_GE(seconds, 19.0 / 60.0) << "20 frames at 60 a second";
    // The log must not contain the word "headless" anywhere, which tells this run from one that
    // fell back from the window.
    EXPECT_EQ(log().find("headless"), std::string::npos) << "drawn in the window: " << log();
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 400);
    EXPECT_GT(litPixels(image), 640 * 400 / 10) << "the logo is drawn in the window";
}

TEST_F(HostEndToEndTest, WithoutAFrameCountTheScreenshotIsTakenOnQuitting) {
    REQUIRE_BUILT_ASSETS();
    // Both prefixes let timeout send TERM after 2 s. With --preserve-status the program's own exit
    // status comes back instead of timeout's 124, so the 0 expected below means that the program
    // caught the signal and left normally. Two seconds also lie within the 2.5 s of the logo,
    // which is why a lit picture is expected.
    struct Case {
        const char* what;
        std::string prefix;
    } cases[] = {
        {"headless",
         "timeout --preserve-status -s TERM 2 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        {"in a window",
         "timeout --preserve-status -s TERM 2 env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"},
    };
    for (const Case& c : cases) {
        const std::string shot = (dir / "quit.png").string();
        // Both cases use the same file name; without this the second could pass on the picture of
        // the first.
        fs::remove(shot);
        EXPECT_EQ(run("--size 400x240 --screenshot '" + shot + "'", c.prefix), 0) << c.what << ": " << log();
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(shot)) << c.what;
        EXPECT_EQ(image.width(), 400) << c.what;
        EXPECT_GT(litPixels(image), 400 * 240 / 10) << c.what << ": the logo at quitting";
    }
}

TEST_F(HostEndToEndTest, BadArgumentsAndUnwritableScreenshotsFail) {
    // Status 2 stands for a command line that was refused, 1 for a run that failed. These three
    // launches come before the asset check because they end without needing any assets.
    EXPECT_EQ(run("--frames lots"), 2);
    EXPECT_EQ(run("--no-such-option"), 2);
    EXPECT_EQ(run("--help"), 0);
    REQUIRE_BUILT_ASSETS();
    // The folder "missing" is never created, so the frame is run but its picture has nowhere to
    // go.
    EXPECT_EQ(run("--headless --frames 1 --screenshot '" + (dir / "missing" / "x.png").string() + "'"), 1);
    EXPECT_NE(log().find("cannot write the screenshot"), std::string::npos) << log();
}
