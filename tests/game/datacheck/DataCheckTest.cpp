#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataCheck.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"

namespace zol::datacheck {
namespace {

using Tables = std::map<std::string, std::string>;

void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A small world in which every reference resolves.
Tables soundTables() {
    Tables t;
    t["skill"] = R"([{"id":10100,"act0":"a"},{"id":10200},{"id":10300},{"id":10400},{"id":10001},
        {"id":20000,"act0":"shoot","projectile0":3001}])";
    t["comboAction"] = R"([{"id":1,"skill1":10001}])";
    t["weapon"] = R"([{"id":8000000,"combo":1},{"id":8000100,"combo":1},{"id":8000200,"combo":1}])";
    t["fashion"] = R"([{"id":92001},{"id":91001},{"id":90001}])";
    std::string props = "[";
    for (int i = 1; i <= 100; ++i) props += "{\"level\":" + std::to_string(i) + "},";
    props.back() = ']';
    t["playerProps"] = props;
    t["physicsCombat"] = R"([{"zTolerance":10}])";
    t["physicsEnv"] = R"([{"gravity":800}])";
    t["option"] = R"([{"spRefillRate":10}])";
    t["mob"] = R"([{"id":1001,"templateID":1,"AILevel":1,"avatar":"wolf","skillId":"20000,","lottoId":7000}])";
    t["projectile"] = R"([{"id":3001}])";
    t["reactor"] = R"([{"id":1,"lottoId":7000}])";
    t["lotto"] = R"([{"id":7000,"itemId0":2000,"itemNum0":10,"itemChance0":100}])";
    t["dailyGift"] = R"([{"id":0,"itemId":2000},{"id":1,"itemId":2100},{"id":2,"itemId":2101},
        {"id":3,"itemId":2110},{"id":4,"itemId":2111}])";
    std::string guides = "[";
    for (int id : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 101, 102, 104})
        guides += "{\"id\":" + std::to_string(id) + (id == 1 ? ",\"nextId\":2" : "") + "},";
    guides.back() = ']';
    t["guide"] = guides;
    std::string lang = "[";
    for (int id : DataCheck::usedLangIds()) lang += "{\"id\":" + std::to_string(id) + ",\"content\":\"t\"},";
    lang.back() = ']';
    t["lang"] = lang;
    std::string levels = "[";
    for (int id = 1; id <= 25; ++id)
        levels += "{\"id\":" + std::to_string(id) +
                  ",\"mapID\":1,\"cutScene1\":1,\"s1-1\":\"1001,0,0,0\\n1001,1,2,1.5\",\"reactors\":\"1,0,-1\","
                  "\"lotto\":7000},";
    levels += R"({"id":26,"link":1300}])";
    t["level"] = levels;
    t["dungeon"] = R"([{"id":1300,"mapID":1,"group0":"1001,1,0,0","lottoId":7000}])";
    t["cutScene"] = R"([{"sceneId":1,"linesId":1,"lines":"hello"}])";
    t["achievement"] = R"([{"id":1,"level1":1}])";
    t["rank"] = R"([{"id":1}])";
    t["fakeRank"] = R"([{"id":1,"rankId":0,"rank":1,"charName":"x"}])";
    return t;
}

std::optional<MapSpawnPoints> oneMap(int mapId) {
    if (mapId != 1) return std::nullopt;
    return MapSpawnPoints{2, 1};
}

std::vector<Problem> check(const Tables& tables, bool listEveryTable = true) {
    ResourceManager rm;
    std::string listed;
    for (const auto& [name, text] : tables) {
        rm.loadConfigData(name + ".json", text);
        if (listEveryTable || name != "rank") listed += name + "|";
    }
    rm.loadPreLoadConfig("[{\"id\":0,\"file\":\"" + listed + "\"}]");
    rm.loadAllTables();
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
    DataCheck dc(rm);
    const MapLookup maps = oneMap;
    dc.checkAll(&maps);
    return dc.problems();
}

std::string describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) text += p.kind + " | " + p.where + " | " + p.what + "\n";
    return text;
}

TEST(DataCheckTest, SoundTablesHaveNoProblems) {
    const auto problems = check(soundTables());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

TEST(DataCheckTest, EveryKindOfBrokenReferenceIsReported) {
    struct Case {
        const char* name;
        std::function<void(Tables&)> breakIt;
        std::set<std::string> kinds;  // the kinds expected, and no other
        const char* where;            // a row the report must name
    };
    const std::vector<Case> cases = {
        {"mob names a missing skill", [](Tables& t) { replaceOnce(t["mob"], "\"20000,\"", "\"20000,29999\""); },
         {"skill"}, "mob 1001"},
        {"combo names a missing skill", [](Tables& t) { replaceOnce(t["comboAction"], "10001", "10009"); },
         {"skill"}, "comboAction 1"},
        {"skill fires a missing projectile", [](Tables& t) { t["projectile"] = R"([{"id":3002}])"; },
         {"projectile"}, "skill 20000"},
        {"level spawns a missing mob",
         [](Tables& t) { replaceOnce(t["level"], "1001,1,2,1.5", "1999,1,2,1.5"); }, {"mob"}, "level 1"},
        {"dungeon group spawns a missing mob", [](Tables& t) { replaceOnce(t["dungeon"], "1001,1", "1002,1"); },
         {"mob"}, "level 1300"},
        {"mob drops from a missing lotto pool", [](Tables& t) { replaceOnce(t["mob"], "7000", "7999"); },
         {"lotto"}, "mob 1001"},
        {"level rewards a missing pool", [](Tables& t) { replaceOnce(t["level"], "\"lotto\":7000", "\"lotto\":71"); },
         {"lotto"}, "level 1"},
        {"placed prop drops from a missing pool",
         [](Tables& t) { replaceOnce(t["level"], "\"1,0,-1\"", "\"1,0,7555\""); }, {"lotto"}, "level 1 reactor 1"},
        {"level places a missing reactor", [](Tables& t) { replaceOnce(t["level"], "\"1,0,-1\"", "\"9,0,-1\""); },
         {"reactor"}, "level 1"},
        {"level plays a missing cut scene",
         [](Tables& t) { replaceOnce(t["level"], "\"cutScene1\":1", "\"cutScene1\":1,\"cutScene3\":77"); },
         {"cutScene"}, "level 1"},
        {"language text the game shows is missing",
         [](Tables& t) { replaceOnce(t["lang"], "{\"id\":49,\"content\":\"t\"},", ""); }, {"lang"}, "game"},
        {"guide chain runs in a circle", [](Tables& t) { replaceOnce(t["guide"], "{\"id\":2}", "{\"id\":2,\"nextId\":1}"); },
         {"guide"}, "guide 1"},
        {"guide continues with a missing step",
         [](Tables& t) { replaceOnce(t["guide"], "{\"id\":2}", "{\"id\":2,\"nextId\":55}"); }, {"guide"}, "guide 2"},
        {"guide step the game starts is missing", [](Tables& t) { replaceOnce(t["guide"], "{\"id\":104}", "{\"id\":105}"); },
         {"guide"}, "game"},
        {"spawn point beyond the map's", [](Tables& t) { replaceOnce(t["level"], "1001,1,2,1.5", "1001,2,2,1.5"); },
         {"spawnPoint"}, "level 1"},
        {"prop on an item point beyond the map's", [](Tables& t) { replaceOnce(t["level"], "\"1,0,-1\"", "\"1,1,-1\""); },
         {"spawnPoint"}, "level 1"},
        {"level on a map that does not exist",
         [](Tables& t) { replaceOnce(t["level"], "{\"id\":3,\"mapID\":1", "{\"id\":3,\"mapID\":9"); }, {"map"}, "level 3"},
        {"link to a missing record", [](Tables& t) { replaceOnce(t["level"], "\"link\":1300", "\"link\":1301"); },
         {"link"}, "level 26"},
        {"weapon names a missing combo", [](Tables& t) { replaceOnce(t["weapon"], "{\"id\":8000100,\"combo\":1}", "{\"id\":8000100,\"combo\":2}"); },
         {"combo"}, "weapon 8000100"},
        {"lotto pool gives an unknown item", [](Tables& t) { replaceOnce(t["lotto"], "2000", "4242"); }, {"item"}, "lotto 7000"},
        {"daily gift that is no currency", [](Tables& t) { replaceOnce(t["dailyGift"], "2110", "2200"); }, {"item"}, "dailyGift 3"},
        {"mob with an unknown behaviour", [](Tables& t) { replaceOnce(t["mob"], "\"templateID\":1", "\"templateID\":9"); },
         {"mob"}, "mob 1001"},
        {"table that is not JSON", [](Tables& t) { t["rank"] = "[{\"id\":1},"; }, {"table"}, "rank.json"},
        {"table that is empty", [](Tables& t) { t["fakeRank"] = "[]"; }, {"table"}, "fakeRank.json"},
        {"story level missing", [](Tables& t) { replaceOnce(t["level"], "{\"id\":25,", "{\"id\":125,"); }, {"level"}, "story"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables tables = soundTables();
        c.breakIt(tables);
        const auto problems = check(tables);
        std::set<std::string> kinds;
        bool named = false;
        for (const Problem& p : problems) {
            kinds.insert(p.kind);
            named = named || p.where == c.where;
        }
        EXPECT_EQ(kinds, c.kinds) << describe(problems);
        EXPECT_TRUE(named) << describe(problems);
    }
}

TEST(DataCheckTest, TablesMissingFromThePackageOrTheListAreReported) {
    Tables tables = soundTables();
    tables.erase("cutScene");
    auto problems = check(tables);
    bool missing = false;
    for (const Problem& p : problems) missing = missing || (p.kind == "table" && p.where == "cutScene.json");
    EXPECT_TRUE(missing) << describe(problems);

    problems = check(soundTables(), false);  // rank.json stored but entry 0 does not list it
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].kind, "table");
    EXPECT_EQ(problems[0].where, "preLoad.json");
}

TEST(DataCheckTest, WithoutMapsSpawnPointsAreNotChecked) {
    Tables tables = soundTables();
    replaceOnce(tables["level"], "1001,1,2,1.5", "1001,7,2,1.5");
    ResourceManager rm;
    for (const auto& [name, text] : tables) rm.loadConfigData(name + ".json", text);
    rm.loadAllTables();
    DataCheck dc(rm);
    dc.checkLevels();
    dc.checkBattleTables();
    EXPECT_TRUE(dc.problems().empty()) << describe(dc.problems());
    const MapLookup maps = oneMap;
    dc.checkMaps(maps);
    EXPECT_TRUE(dc.hasKind("spawnPoint"));
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
}

}  // namespace
}  // namespace zol::datacheck
