#pragma once

#include <cstdint>
#include <string>

namespace zol {

class GameScene;

// How one battle ended, as the autoplayer and the replays print it: one JSON line.
struct BattleReport {
    enum class Result { VICTORY, FAILURE, TIME_OUT };

    int level = 0;
    Result result = Result::FAILURE;
    int grade = 3;
    float battleTime = 0.f;
    int kills = 0;
    int mobs = 0;    // that entered the battle
    int spawns = 0;  // of them, those the level sent in
    int felledAtEnd = 0;  // still standing when the level was won
    int bestCombo = 0;
    int heroHp = 0;
    int heroMaxHp = 0;
    int deaths = 0;
    int money = 0, soul1 = 0, soul2 = 0, iron1 = 0, iron2 = 0;
    // The frames the host ran since the director's frame times were last reset (at the battle's
    // start), in milliseconds. They differ from run to run; the rest of the line does not.
    uint64_t frames = 0;
    double frameP50Ms = 0.0, frameP99Ms = 0.0, frameMaxMs = 0.0;

    // What the scene knows at the end; the hero's hit points from its hero, 0 without one; the frame
    // times from the director.
    static BattleReport of(const GameScene& scene, int level, Result result);
    // The frame times go last, in an object of their own ("frameTimes"), so that comparisons of
    // battles can leave them out.
    std::string toJson() const;
    static const char* resultName(Result result);
};

}  // namespace zol
