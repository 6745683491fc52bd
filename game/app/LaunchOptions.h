#pragma once

#include <cstdint>
#include <string>

namespace zol {

// How the game is started by its host: normally the welcome screen; for tests, replays and bots
// straight into a level, played by the autoplayer, recorded or replayed.
struct LaunchOptions {
    int level = 0;  // 0: the welcome screen
    bool autoplay = false;
    uint32_t seed = 1;
    std::string recordPath;  // the controller as the battle read it goes there
    std::string replayPath;  // the controller comes from there instead of the player
    // The whole game played from the save by the autoplayer, battle after battle, spending
    // between them; after the battle of level `through` (0: everything) the game ends.
    bool campaign = false;
    int through = 0;
    std::string tablePath;  // the campaign's table of battles goes there

    bool startsInBattle() const { return level > 0 || !replayPath.empty(); }
    // Someone other than a player at the controls: the session ends with the battle.
    bool isScripted() const { return autoplay || campaign || !replayPath.empty(); }
};

}  // namespace zol
