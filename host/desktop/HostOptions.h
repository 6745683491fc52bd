#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zolhost {

// A scripted click: a touch began and ended at a window pixel (origin top-left), given to the game
// after `frame` frames have been drawn.
struct HostTap {
    int x = 0;
    int y = 0;
    int frame = 0;
    bool operator==(const HostTap& other) const {
        return x == other.x && y == other.y && frame == other.frame;
    }
};

// What the command line asks of the desktop host.
struct HostOptions {
    bool headless = false;
    int frames = 0;  // 0: run until the window closes
    std::string screenshot;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // --size wins over the remembered window
    std::string assets;
    bool help = false;
    std::vector<HostTap> taps;  // in the order given
    int level = 0;              // 0: the welcome screen first; otherwise straight into that level
    bool autoplay = false;      // the autoplayer plays the level (needs --level)
    uint32_t seed = 1;          // the battle's random seed
    std::string record;         // the controller as the battle read it, frame by frame
    std::string replay;         // plays a recorded battle again (its level and seed come with it)
    bool campaign = false;      // the autoplayer plays the whole game from the save (needs --autoplay)
    int through = 0;            // the campaign ends after this level is won (0: after everything)
    std::string table;          // the campaign's table of battles
    bool frameStats = false;    // one JSON line of frame times and peak memory on stderr at exit

    // Asked for, or a headless self-playing run (whose figures the soak and the measurements read).
    bool reportsFrameStats() const { return frameStats || (headless && (autoplay || !replay.empty())); }
};

// Empty (with a message in *error) for an unknown option or a bad value.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

const char* hostUsage();

}  // namespace zolhost
