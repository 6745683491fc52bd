// Runs the real program headless and looks at the screenshot it writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Image.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SYSTEM_CJK_FONT = "/usr/share/fonts/truetype/arphic/ukai.ttc";

struct Rgb {
    int r, g, b;
};

bool close(const uint8_t* p, Rgb c, int tolerance) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// Pixels near the colour in a rectangle of the image (top-left origin).
int count(const engine::Image& image, int x0, int y0, int w, int h, Rgb c, int tolerance = 24) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (close(image.pixelAt(x, y), c, tolerance)) ++n;
    return n;
}

class HostEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zol-e2e-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        // The demo's labels need a font in the assets: the built one, else the system font it is made from.
        const char* built = std::getenv("ZOL_ASSET_DIR");
        std::error_code ec;
        if (built && fs::exists(fs::path(built) / "fonts" / "HKHLJ.ttf", ec)) {
            assets = built;
        } else if (fs::exists(SYSTEM_CJK_FONT, ec)) {
            assets = (dir / "assets").string();
            fs::create_directories(dir / "assets" / "fonts");
            fs::create_symlink(SYSTEM_CJK_FONT, dir / "assets" / "fonts" / "ukai.ttc", ec);
            haveFont = !ec;
        } else {
            haveFont = false;
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The exit code of zol with the arguments (and the environment prefix, e.g. "env -u DISPLAY").
    int run(const std::string& args, const std::string& prefix = "") {
        std::string command = prefix + " '" + std::string(ZOL_BINARY) + "' " + args;
        if (!assets.empty()) command += " --assets '" + assets + "'";
        command += " > '" + (dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string assets;
    bool haveFont = true;
};

}  // namespace

TEST_F(HostEndToEndTest, HeadlessScreenshotOfTheDemoLooksRight) {
    const std::string shot = (dir / "shot.png").string();
    ASSERT_EQ(run("--headless --frames 30 --size 800x480 --screenshot '" + shot + "'"), 0);
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    ASSERT_EQ(image.width(), 800);
    ASSERT_EQ(image.height(), 480);
    // At 800 x 480 design units are pixels; y below is from the top (design y = 480 - y).
    EXPECT_TRUE(close(image.pixelAt(200, 20), {242, 232, 208}, 6)) << "paper";
    EXPECT_TRUE(close(image.pixelAt(690, 90), {179, 33, 33}, 8)) << "the red sun drawn as a dot";
    // The clipped stripes: ink and paper inside the disc, paper just outside it.
    EXPECT_GT(count(image, 110, 140, 80, 80, {34, 30, 28}), 1500);
    EXPECT_GT(count(image, 110, 140, 80, 80, {242, 232, 208}), 1500);
    EXPECT_TRUE(close(image.pixelAt(240, 180), {242, 232, 208}, 6)) << "outside the clipping disc";
    // The radial timer, 37.5 % after half a second: the top-right quarter is lit, the top-left dim.
    EXPECT_TRUE(close(image.pixelAt(450, 160), {214, 170, 92}, 10));
    EXPECT_TRUE(close(image.pixelAt(410, 160), {75, 60, 32}, 10));
    // The veil is dark with a hole in its middle.
    EXPECT_LT(image.pixelAt(560, 290)[0], 80);
    EXPECT_GT(image.pixelAt(640, 290)[0], 150);
    if (!haveFont) GTEST_SKIP() << "no CJK font to draw the labels with";
    EXPECT_GT(count(image, 480, 35, 160, 50, {178, 34, 34}, 30), 300) << "the red Chinese title";
    EXPECT_GT(count(image, 480, 35, 160, 50, {34, 30, 28}, 30), 100) << "its dark outline";
    EXPECT_GT(count(image, 150, 40, 220, 40, {250, 240, 220}, 12), 200) << "the light English title";
    EXPECT_GT(count(image, 150, 40, 220, 40, {34, 30, 28}, 30), 200) << "its outline";
}

TEST_F(HostEndToEndTest, WithoutADisplayItRunsHeadlessByItself) {
    const std::string shot = (dir / "auto.png").string();
    ASSERT_EQ(run("--frames 3 --size 320x200 --screenshot '" + shot + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
              0);
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    EXPECT_EQ(image.width(), 320);
    EXPECT_EQ(image.height(), 200);
}

TEST_F(HostEndToEndTest, AWindowOnSdlsOffscreenDriverIsPacedAtSixtyFrames) {
    // The offscreen driver accepts a swap interval but never waits: the host must pace by itself.
    const std::string shot = (dir / "window.png").string();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run("--frames 20 --size 640x400 --screenshot '" + shot + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen"),
              0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 19.0 / 60.0) << "20 frames at 60 a second";
    std::ifstream log(dir / "log.txt");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.find("headless"), std::string::npos) << "drawn in the window: " << text;
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(shot));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 400);
    EXPECT_TRUE(close(image.pixelAt(320, 3), {242, 232, 208}, 6)) << "the demo's paper";
}

TEST_F(HostEndToEndTest, WithoutAFrameCountTheScreenshotIsTakenOnQuitting) {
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
        fs::remove(shot);
        EXPECT_EQ(run("--size 400x240 --screenshot '" + shot + "'", c.prefix), 0) << c.what;
        engine::Image image;
        ASSERT_TRUE(image.initWithFile(shot)) << c.what;
        EXPECT_EQ(image.width(), 400) << c.what;
        EXPECT_TRUE(close(image.pixelAt(200, 3), {242, 232, 208}, 6)) << c.what << ": the demo's paper";
    }
}

TEST_F(HostEndToEndTest, BadArgumentsAndUnwritableScreenshotsFail) {
    EXPECT_EQ(run("--frames lots"), 2);
    EXPECT_EQ(run("--no-such-option"), 2);
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(run("--headless --frames 1 --screenshot '" + (dir / "missing" / "x.png").string() + "'"), 1);
}
