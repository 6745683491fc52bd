#pragma once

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

    // What the scene knows at the end; the hero's hit points from its hero, 0 without one.
    static BattleReport of(const GameScene& scene, int level, Result result);
    std::string toJson() const;
    static const char* resultName(Result result);
};

}  // namespace zol
