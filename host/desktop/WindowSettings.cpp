/*
 * Loads and saves the window settings as key=value lines. Loading skips lines it cannot read and
 * unknown keys, but insists on a usable width and height.
 */
#include "WindowSettings.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace zolhost {

namespace {

bool readInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<WindowSettings> WindowSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    WindowSettings settings;
    bool haveWidth = false, haveHeight = false;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        int n = 0;
        // The whole value must be an integer, so "width=12a" is skipped as if the line were
        // absent.
        if (!readInt(value, n)) continue;
        // The comma expression stores n and yields true; if a key is repeated, its last readable
        // line wins.
        if (key == "width") haveWidth = (settings.width = n, true);
        else if (key == "height") haveHeight = (settings.height = n, true);
        else if (key == "fullscreen") settings.fullscreen = n != 0;
    }
    // A size no window could have is a damaged file, not a wish.
    auto usable = [](int v) { return v >= MIN_SIZE && v <= MAX_SIZE; };
    // One bad side discards everything: width=200 is below 320, so even a valid fullscreen line is
    // lost.
    if (!haveWidth || !haveHeight || !usable(settings.width) || !usable(settings.height)) return std::nullopt;
    return settings;
}

bool WindowSettings::save(const std::string& path) const {
    std::ostringstream text;
    text << "width=" << width << "\nheight=" << height << "\nfullscreen=" << (fullscreen ? 1 : 0) << "\n";
    // Written beside and renamed over, so a crash mid-write leaves the old file.
    const std::string temp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered text is written out
        // first.
        std::ofstream out(temp, std::ios::trunc);
        if (!(out << text.str())) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace zolhost
