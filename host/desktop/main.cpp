/*
 * Turns the command line into launch options, hands them to the game and runs it in the host,
 * whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "HostApp.h"
#include "HostOptions.h"
#include "app/AppDelegate.h"

int main(int argc, char** argv) {
    std::string error;
    // Skips the program name in argv[0]. A parse failure exits with 2 and usage on stderr; asking
    // for help exits with 0.
    auto options = zolhost::parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "zol: %s\n%s", error.c_str(), zolhost::hostUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(zolhost::hostUsage(), stdout);
        return 0;
    }
    zol::AppDelegate game;
    zol::LaunchOptions launch;
    launch.level = options->level;
    launch.autoplay = options->autoplay;
    launch.seed = options->seed;
    launch.recordPath = options->record;
    launch.replayPath = options->replay;
    launch.campaign = options->campaign;
    launch.through = options->through;
    launch.tablePath = options->table;
    game.setLaunchOptions(launch);
    return zolhost::HostApp(*options, game).run();
}
