#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zolhost {

// What the command line asks of the desktop host.
struct HostOptions {
    bool headless = false;
    int frames = 0;  // 0: run until the window closes
    std::string screenshot;
    int width = 1280;
    int height = 720;
    std::string assets;
    bool help = false;
};

// Empty (with a message in *error) for an unknown option or a bad value.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

const char* hostUsage();

}  // namespace zolhost
