#pragma once

// The real program run as a player's machine would run it, in a folder of the test's own: its
// exit code and what it wrote.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "ScopedAssetRoot.h"

class ZolProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zol-e2e-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        assets = test_support::builtAssetDir("data/data.zol");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The exit code of zol with the arguments (and the environment prefix, e.g. "env -u DISPLAY"),
    // on the built assets unless the arguments name their own.
    int run(const std::string& args, const std::string& prefix = "") {
        // The saves go to the test's own folder, never to the user's.
        std::string command = prefix + " env SDL_AUDIODRIVER=dummy ZOL_WRITABLE_PATH='" + (dir / "saves").string() +
                              "' '" + std::string(ZOL_BINARY) + "' " + args;
        if (!assets.empty() && args.find("--assets") == std::string::npos) command += " --assets '" + assets + "'";
        command += " > '" + (dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream in(dir / "log.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
    std::string assets;
};

// Where the start button sits in a window: VisibleRect::rightBottom() + (-100, 100) in design units,
// through the resolution policy (5:3 and wider keep the 480 design height, narrower the 800 width;
// a narrow frame's layer is centred in the extra height). Window pixels, origin top-left.
inline std::pair<int, int> startButtonInWindow(int width, int height) {
    const bool wide = float(width) / float(height) >= 1.6666666f;
    const double scale = wide ? height / 480.0 : width / 800.0;
    const double visibleWidth = width / scale, visibleHeight = height / scale;
    const double layerY = wide ? 0.0 : (visibleHeight - 480.0) * 0.5;
    const double x = (wide ? visibleWidth : 800.0) - 100.0;
    const double y = layerY + 100.0;
    return {int(std::lround(x * scale)), int(std::lround(height - y * scale))};
}

#define REQUIRE_BUILT_ASSETS() \
    if (assets.empty()) GTEST_SKIP() << "no built assets: the game cannot launch"
