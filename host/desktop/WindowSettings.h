#pragma once

#include <optional>
#include <string>

namespace zolhost {

// The window as the player left it: its size (out of full screen) and whether it was full screen.
// Kept in a small text file next to the save so the next start opens the same window.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    static constexpr int MIN_SIZE = 320;
    static constexpr int MAX_SIZE = 16384;

    // Empty when the file is missing or holds no usable size (the defaults then apply).
    static std::optional<WindowSettings> load(const std::string& path);
    bool save(const std::string& path) const;
};

}  // namespace zolhost
