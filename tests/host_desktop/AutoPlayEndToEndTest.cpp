// The real program playing level 1 by itself, as the autoplayer and as a replay of a recording.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sstream>
#include <string>

#include "ZolProcess.h"
#include "engine/KeyValueStore.h"

namespace {

class AutoPlayEndToEndTest : public ZolProcessTest {
protected:
    // The report line the program printed, or "" when there is none.
    std::string reportLine() const {
        std::istringstream in(log());
        std::string line, found;
        while (std::getline(in, line))
            if (line.rfind("{\"level\":", 0) == 0) found = line;
        return found;
    }
    rapidjson::Document report() const {
        rapidjson::Document doc;
        doc.Parse(reportLine().c_str());
        return doc;
    }
    // The host's closing line of frame times and memory.
    rapidjson::Document hostFrameStats() const {
        std::istringstream in(log());
        std::string line, found;
        while (std::getline(in, line))
            if (line.rfind("{\"frames\":", 0) == 0) found = line;
        rapidjson::Document doc;
        doc.Parse(found.c_str());
        return doc;
    }
};

// Frame times of a run: some frames, ordered percentiles, as long as a frame can sensibly take.
void expectFrameTimes(const rapidjson::Value& t, const std::string& line) {
    ASSERT_TRUE(t.IsObject() && t.HasMember("frames") && t.HasMember("p50Ms") && t.HasMember("p99Ms") &&
                t.HasMember("maxMs"))
        << line;
    EXPECT_GT(t["frames"].GetUint64(), 600u) << line;  // a battle of more than ten seconds at 60 a second
    EXPECT_GT(t["p50Ms"].GetDouble(), 0.0) << line;
    EXPECT_LE(t["p50Ms"].GetDouble(), t["p99Ms"].GetDouble()) << line;
    EXPECT_LE(t["p99Ms"].GetDouble(), t["maxMs"].GetDouble()) << line;
    EXPECT_LT(t["maxMs"].GetDouble(), 60000.0) << line;
}

TEST_F(AutoPlayEndToEndTest, TheAutoplayerWinsLevelOneFromAFreshSaveAndTheRecordIsKept) {
    REQUIRE_BUILT_ASSETS();
    ASSERT_EQ(run("--headless --size 800x480 --level 1 --autoplay --seed 5"), 0) << log();
    const rapidjson::Document r = report();
    ASSERT_TRUE(!r.HasParseError() && r.IsObject()) << log();
    EXPECT_EQ(r["level"].GetInt(), 1);
    EXPECT_STREQ(r["result"].GetString(), "victory");
    EXPECT_GE(r["grade"].GetInt(), 0);
    EXPECT_LE(r["grade"].GetInt(), 2);  // graded: 3 means never graded
    // Every mob the level sent in was beaten, and there were some: by the hero, or (those still
    // standing when its boss fell) with the level's end. Summoned ones are no spawns of the level.
    EXPECT_GT(r["spawns"].GetInt(), 0);
    EXPECT_GT(r["kills"].GetInt(), 0);
    EXPECT_EQ(r["kills"].GetInt() + r["felledAtEnd"].GetInt(), r["mobs"].GetInt()) << reportLine();
    EXPECT_LE(r["spawns"].GetInt(), r["mobs"].GetInt()) << reportLine();
    EXPECT_GT(r["hp"].GetInt(), 0);
    EXPECT_GT(r["time"].GetDouble(), 10.0);
    ASSERT_TRUE(r.HasMember("frameTimes")) << reportLine();
    expectFrameTimes(r["frameTimes"], reportLine());
    // The host timed the whole run, the battle's frames among them, and tells its peak memory.
    const rapidjson::Document host = hostFrameStats();
    ASSERT_TRUE(!host.HasParseError() && host.IsObject()) << log();
    expectFrameTimes(host, log());
    EXPECT_GE(host["frames"].GetUint64(), r["frameTimes"]["frames"].GetUint64());
    EXPECT_GE(host["maxMs"].GetDouble(), r["frameTimes"]["maxMs"].GetDouble());
    ASSERT_TRUE(host.HasMember("peakRssKb")) << log();
    EXPECT_GT(host["peakRssKb"].GetInt64(), 10 * 1024);

    // The won level is in the save: its record with the grade the report gives.
    auto store = engine::KeyValueStore::open((dir / "saves" / "zol.db").string());
    ASSERT_TRUE(store);
    rapidjson::Document hero;
    hero.Parse(store->get("Hero").c_str());
    ASSERT_TRUE(hero.IsObject() && hero.HasMember("levelRecords")) << store->get("Hero");
    bool found = false;
    for (const auto& record : hero["levelRecords"].GetArray())
        found = found || (record["id"].GetInt() == 1 && record["grade"].GetInt() == r["grade"].GetInt());
    EXPECT_TRUE(found) << store->get("Hero");
    EXPECT_GE(hero["levelProgress"].GetInt(), 1);
}

TEST_F(AutoPlayEndToEndTest, FromTheWelcomeScreenTheStartButtonLeadsThroughLevelOneToItsVictory) {
    REQUIRE_BUILT_ASSETS();
    // A fresh save: the start button (shown from 3.2 s on) enters level 1, whose prelog and
    // opening dialogue come before the fight; the autoplayer plays it as a player would.
    const auto [x, y] = startButtonInWindow(800, 480);
    ASSERT_EQ(run("--headless --size 800x480 --autoplay --tap " + std::to_string(x) + "," + std::to_string(y) +
                  "@330"),
              0)
        << log();
    EXPECT_NE(log().find("[welcome] start: level 1"), std::string::npos) << log();
    const rapidjson::Document r = report();
    ASSERT_TRUE(!r.HasParseError() && r.IsObject()) << log();
    EXPECT_STREQ(r["result"].GetString(), "victory");
    EXPECT_EQ(r["level"].GetInt(), 1);
    auto store = engine::KeyValueStore::open((dir / "saves" / "zol.db").string());
    ASSERT_TRUE(store);
    rapidjson::Document hero;
    hero.Parse(store->get("Hero").c_str());
    ASSERT_TRUE(hero.IsObject() && hero.HasMember("levelRecords")) << store->get("Hero");
    ASSERT_EQ(hero["levelRecords"].Size(), 1u) << store->get("Hero");
    EXPECT_EQ(hero["levelRecords"][0]["id"].GetInt(), 1);
}

TEST_F(AutoPlayEndToEndTest, AReplayOfARecordedBattleEndsWithTheSameLine) {
    REQUIRE_BUILT_ASSETS();
    const std::string tape = (dir / "level1.tape").string();
    ASSERT_EQ(run("--headless --size 800x480 --level 1 --autoplay --seed 11 --record '" + tape + "'"), 0) << log();
    const std::string recorded = reportLine();
    ASSERT_FALSE(recorded.empty()) << log();
    // A fresh save, as the recording had: the same battle, frame for frame.
    std::filesystem::remove_all(dir / "saves");
    ASSERT_EQ(run("--headless --size 800x480 --replay '" + tape + "'"), 0) << log();
    // Everything but the frame times, which are the machine's and not the battle's.
    const std::string replayed = reportLine();
    rapidjson::Document first, second;
    first.Parse(recorded.c_str());
    second.Parse(replayed.c_str());
    ASSERT_TRUE(first.IsObject() && second.IsObject()) << recorded << "\n" << replayed;
    ASSERT_TRUE(first.RemoveMember("frameTimes") && second.RemoveMember("frameTimes")) << recorded << "\n" << replayed;
    EXPECT_GT(first.MemberCount(), 10u) << recorded;
    EXPECT_TRUE(first == second) << recorded << "\n" << replayed;
}

TEST_F(AutoPlayEndToEndTest, LevelsOneAndTwoAreWonInTurnOnOneSave) {
    REQUIRE_BUILT_ASSETS();
    for (int level : {1, 2}) {
        ASSERT_EQ(run("--headless --size 800x480 --level " + std::to_string(level) + " --autoplay --seed 5"), 0)
            << level << "\n" << log();
        const rapidjson::Document r = report();
        ASSERT_TRUE(!r.HasParseError() && r.IsObject()) << log();
        EXPECT_EQ(r["level"].GetInt(), level);
        EXPECT_STREQ(r["result"].GetString(), "victory");
    }
    auto store = engine::KeyValueStore::open((dir / "saves" / "zol.db").string());
    ASSERT_TRUE(store);
    rapidjson::Document hero;
    hero.Parse(store->get("Hero").c_str());
    ASSERT_TRUE(hero.IsObject()) << store->get("Hero");
    EXPECT_EQ(hero["levelProgress"].GetInt(), 2);
    EXPECT_EQ(hero["levelRecords"].Size(), 2u);
}

TEST_F(AutoPlayEndToEndTest, ALevelThatCannotBePlayedEndsTheRunWithAnError) {
    REQUIRE_BUILT_ASSETS();
    EXPECT_EQ(run("--headless --level 9999 --autoplay"), 1);
    EXPECT_NE(log().find("9999"), std::string::npos) << log();
    EXPECT_EQ(run("--headless --replay '" + (dir / "missing.tape").string() + "'"), 1);
    EXPECT_NE(log().find("missing.tape"), std::string::npos) << log();
}

}  // namespace
