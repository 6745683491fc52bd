/*
 * Saves and loads window settings through a real file, and checks that load() gives nothing for
 * one it cannot use. Each test works in a temporary folder named after the process id, so parallel
 * test processes do not share files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "WindowSettings.h"

using zolhost::WindowSettings;

namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("zol-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "window.cfg").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before load() reads it.
    void write(const std::string& text) { std::ofstream(path) << text; }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(WindowSettingsTest, ASavedWindowComesBackAsItWas) {
    EXPECT_FALSE(WindowSettings::load(path).has_value());  // first start: the defaults
    ASSERT_TRUE((WindowSettings{1600, 900, true}).save(path));
    const auto loaded = WindowSettings::load(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 1600);
    EXPECT_EQ(loaded->height, 900);
    EXPECT_TRUE(loaded->fullscreen);
    // No temporary file may stay beside the saved one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(WindowSettingsTest, ADamagedFileGivesTheDefaults) {
    // One bad or absent size discards the whole file: a valid width is not kept beside a missing
    // or oversized height.
    for (const char* text : {"", "width=1600\n", "width=abc\nheight=900\n", "width=10\nheight=900\n",
                             "width=1600\nheight=99999\n", "\x01\x02garbage"}) {
        write(text);
        EXPECT_FALSE(WindowSettings::load(path).has_value()) << text;
    }
    // Unknown lines and a missing full-screen flag are fine.
    write("colour=blue\nheight=600\nwidth=800\n");
    const auto loaded = WindowSettings::load(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 800);
    EXPECT_FALSE(loaded->fullscreen);
}

}  // namespace
