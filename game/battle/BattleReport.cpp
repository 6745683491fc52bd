/*
 * Takes a snapshot of a battle and prints it as one line of JSON. The figures are copied out of
 * the scene, the level manager and the director in one go, and the printing works from that copy
 * alone, so the scene may be gone by then. The key order is simply the order of the writer calls,
 * which is what lets two lines be compared as text.
 */
#include "battle/BattleReport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "battle/Unit.h"
#include "engine/Director.h"

namespace zol {

namespace {
// Keeps three decimals of a millisecond: 16.66667 is scaled to 16666.67, rounds to 16667 and comes
// back as 16.667.
double roundedToMicroseconds(double ms) { return std::round(ms * 1000.0) / 1000.0; }
}  // namespace

const char* BattleReport::resultName(Result result) {
    switch (result) {
        case Result::VICTORY: return "victory";
        case Result::TIME_OUT: return "time-out";
        // Leaves the switch so that the return below also names a value outside the enum.
        case Result::FAILURE: break;
    }
    return "failure";
}

BattleReport BattleReport::of(const GameScene& scene, int level, Result result) {
    BattleReport r;
    r.level = level;
    r.result = result;
    r.grade = scene.getGrade();
    r.battleTime = scene.getStatistics().passTime;
    r.kills = scene.getKillCount();
    r.mobs = scene.getMobsEntered();
    r.felledAtEnd = scene.getMobsFelledAtEnd();
    // The manager's count belongs to the scene it is driving; for any other scene spawns keeps its
    // 0.
    if (scene.isDrivenByLevelManager()) r.spawns = LevelManager::instance().getSpawnCount();
    r.bestCombo = scene.getStatistics().maxCombo;
    r.deaths = scene.getStatistics().dieNum;
    if (const Unit* hero = scene.heroUnit()) {
        r.heroHp = hero->hp;
        r.heroMaxHp = hero->maxHp;
    }
    r.money = scene.getBonusMoney();
    r.soul1 = scene.getBonusSoul1();
    r.soul2 = scene.getBonusSoul2();
    r.iron1 = scene.getBonusIron1();
    r.iron2 = scene.getBonusIron2();
    const engine::FrameTimeStats& frameTimes = engine::Director::getInstance()->getFrameTimeStats();
    r.frames = frameTimes.count();
    r.frameP50Ms = frameTimes.p50();
    r.frameP99Ms = frameTimes.p99();
    r.frameMaxMs = frameTimes.max();
    return r;
}

std::string BattleReport::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("level");
    w.Int(level);
    w.Key("result");
    w.String(resultName(result));
    w.Key("grade");
    w.Int(grade);
    // Battle time to the millisecond, so replays compare as text.
    w.Key("time");
    // Widened to double before scaling, so the rounding is not done in float: 12.3456 becomes
    // 12346 and prints as 12.346.
    w.Double(std::round(static_cast<double>(battleTime) * 1000.0) / 1000.0);
    w.Key("kills");
    w.Int(kills);
    w.Key("mobs");
    w.Int(mobs);
    w.Key("spawns");
    w.Int(spawns);
    w.Key("felledAtEnd");
    w.Int(felledAtEnd);
    w.Key("bestCombo");
    w.Int(bestCombo);
    w.Key("deaths");
    w.Int(deaths);
    w.Key("hp");
    w.Int(heroHp);
    w.Key("maxHp");
    w.Int(heroMaxHp);
    w.Key("rewards");
    w.StartObject();
    w.Key("money");
    w.Int(money);
    w.Key("soul1");
    w.Int(soul1);
    w.Key("soul2");
    w.Int(soul2);
    w.Key("iron1");
    w.Int(iron1);
    w.Key("iron2");
    w.Int(iron2);
    w.EndObject();
    w.Key("frameTimes");
    w.StartObject();
    w.Key("frames");
    w.Uint64(frames);
    w.Key("p50Ms");
    w.Double(roundedToMicroseconds(frameP50Ms));
    w.Key("p99Ms");
    w.Double(roundedToMicroseconds(frameP99Ms));
    w.Key("maxMs");
    w.Double(roundedToMicroseconds(frameMaxMs));
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

}  // namespace zol
