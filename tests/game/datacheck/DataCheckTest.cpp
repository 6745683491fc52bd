/*
 * Checks that the data checker stays silent on a sound set of tables, and that it reports the
 * right kind and place when something in them is broken. check() is the usual path: it loads the
 * table texts into a ResourceManager, lists them in a preload entry, runs DataCheck with a lookup
 * that knows one map, and returns the problems. The large test feeds it a freshly edited copy of
 * soundTables() for each case. Physics and option values live outside the ResourceManager, so they
 * are put back to their defaults once tables have been loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataCheck.h"
#include "SoundTables.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"

namespace zol::datacheck {
namespace {

using test::replaceOnce;
using test::soundTables;
using test::Tables;

// Map 1 has two mob spawn points and one item point; for other ids there is no map. Points count
// from 0, so a mob at point 1 and a prop at point 0 pass, while a mob at point 2 or a prop at
// point 1 gives a spawnPoint problem.
std::optional<MapSpawnPoints> oneMap(int mapId) {
    if (mapId != 1) return std::nullopt;
    return MapSpawnPoints{2, 1};
}

// With listEveryTable false, rank is still stored but left out of the preload entry, which
// separates "not listed" from "not stored". A table erased from the map is neither stored nor
// listed.
std::vector<Problem> check(const Tables& tables, bool listEveryTable = true) {
    ResourceManager rm;
    std::string listed;
    for (const auto& [name, text] : tables) {
        rm.loadConfigData(name + ".json", text);
        if (listEveryTable || name != "rank") listed += name + "|";
    }
    // The list ends up as names joined and closed by a bar, such as "achievement|comboAction|",
    // and belongs to the entry with id 0.
    rm.loadPreLoadConfig("[{\"id\":0,\"file\":\"" + listed + "\"}]");
    rm.loadAllTables();
    // These setters take no object: the values they reset outlive rm, and what physicsCombat,
    // physicsEnv and option loaded would otherwise reach later tests in the same process.
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
    DataCheck dc(rm);
    const MapLookup maps = oneMap;
    dc.checkAll(&maps);
    return dc.problems();
}

// Gives one line per problem, so that a failed expectation shows the whole report and not just a
// count.
std::string describe(const std::vector<Problem>& problems) {
    std::string text;
    for (const Problem& p : problems) text += p.kind + " | " + p.where + " | " + p.what + "\n";
    return text;
}

// The baseline for the cases below: they compare exact sets of kinds, so a problem already present
// in the sound tables would upset them too.
TEST(DataCheckTest, SoundTablesHaveNoProblems) {
    const auto problems = check(soundTables());
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// Each case makes one defect and expects its kinds and no others, which catches both a check that
// misses the defect and one that complains about something unrelated.
TEST(DataCheckTest, EveryKindOfBrokenReferenceIsReported) {
    struct Case {
        const char* name;
        std::function<void(Tables&)> breakIt;
        // Knock-on kinds belong here as well. When the second 1001 of level 1 becomes 1999, the
        // mob is missing, and only one 1001 is left of the two that the finish condition wants, so
        // both "mob" and "finish" are due.
        std::set<std::string> kinds;  // the kinds expected, and no other
        const char* where;            // a row the report must name
    };
    // The edits match literal text of soundTables(), and only the first match changes. Because the
    // story levels share the same wording, some patterns run on into the next row to pick their
    // target: a match that ends in {"id":8, can only be the tail of level 7. Changing the spacing,
    // field order or row order in soundTables() therefore breaks these patterns.
    const std::vector<Case> cases = {
        {"mob names a missing skill", [](Tables& t) { replaceOnce(t["mob"], "\"20000,\"", "\"20000,29999\""); },
         {"skill"}, "mob 1001"},
        {"combo names a missing skill", [](Tables& t) { replaceOnce(t["comboAction"], "10001", "10009"); },
         {"skill"}, "comboAction 1"},
        {"skill fires a missing projectile", [](Tables& t) { t["projectile"] = R"([{"id":3002}])"; },
         {"projectile"}, "skill 20000"},
        {"level spawns a missing mob",
         [](Tables& t) { replaceOnce(t["level"], "1001,1,2,1.5", "1999,1,2,1.5"); }, {"mob", "finish"}, "level 1"},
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
        {"table that is not JSON", [](Tables& t) { t["rank"] = "[{\"id\":1},"; }, {"table", "rank"}, "rank.json"},
        {"table that is empty", [](Tables& t) { t["fakeRank"] = "[]"; }, {"table", "rank"}, "fakeRank.json"},
        {"story level missing", [](Tables& t) { replaceOnce(t["level"], "{\"id\":25,", "{\"id\":125,"); }, {"level"}, "story"},
        {"dungeon the level select opens is missing",
         [](Tables& t) { replaceOnce(t["dungeon"], "{\"id\":1103,", "{\"id\":1193,"); }, {"level"}, "dungeons"},
        {"story level waits for a mob it never spawns",
         [](Tables& t) { replaceOnce(t["level"], "\"arg1\":1001,\"arg2\":2},{\"id\":8,", "\"arg1\":1105,\"arg2\":2},{\"id\":8,"); },
         {"finish"}, "level 7"},
        {"story level needs more kills than it spawns",
         [](Tables& t) { replaceOnce(t["level"], "\"arg2\":2},{\"id\":4,", "\"arg2\":3},{\"id\":4,"); }, {"finish"}, "level 3"},
        {"story level without a finish condition",
         [](Tables& t) { replaceOnce(t["level"], "\"condType\":1,\"arg1\":1001,\"arg2\":2},{\"id\":6,", "\"condType\":0},{\"id\":6,"); },
         {"finish"}, "level 5"},
        {"summoner whose summoned family has no row", [](Tables& t) { replaceOnce(t["mob"], "\"id\":11405", "\"id\":11406"); },
         {"summon"}, "mob 1105"},
        {"skill a behaviour names is missing", [](Tables& t) { replaceOnce(t["skill"], "{\"id\":20257}", "{\"id\":20258}"); },
         {"skill"}, "behaviours"},
        {"text that lacks the number it shows",
         [](Tables& t) { replaceOnce(t["lang"], "{\"id\":42,\"content\":\"t|0|\"}", "{\"id\":42,\"content\":\"t\"}"); },
         {"lang"}, "lang 42"},
        {"dialogue by a speaker the panel does not know",
         [](Tables& t) { replaceOnce(t["cutScene"], "\"boss4\"", "\"boss5\""); }, {"cutScene"}, "cutScene 1"},
        {"achievement the hooks count is missing",
         [](Tables& t) { replaceOnce(t["achievement"], "{\"id\":19,", "{\"id\":91,"); }, {"achievement"}, "game"},
        {"achievement whose targets do not rise",
         [](Tables& t) { replaceOnce(t["achievement"], "{\"id\":3,\"name\":\"a\",\"desc\":\"kill {0}\",\"level1\":1,\"level2\":5",
                                                "{\"id\":3,\"name\":\"a\",\"desc\":\"kill {0}\",\"level1\":1,\"level2\":1"); },
         {"achievement"}, "achievement 3"},
        {"achievement description without the target's place",
         [](Tables& t) { replaceOnce(t["achievement"], "{\"id\":4,\"name\":\"a\",\"desc\":\"kill {0}\"",
                                                "{\"id\":4,\"name\":\"a\",\"desc\":\"kill |0|\""); },
         {"achievement"}, "achievement 4"},
        {"rank tier missing", [](Tables& t) { replaceOnce(t["rank"], "{\"id\":0},", ""); }, {"rank"}, "game"},
        {"listed opponent missing",
         [](Tables& t) { replaceOnce(t["fakeRank"], "\"rank\":37}", "\"rank\":77}"); }, {"rank"}, "fakeRank.json"},
        {"daily gift draw pool missing",
         [](Tables& t) { t["lotto"] = R"([{"id":7001,"itemId0":2000,"itemNum0":10,"itemChance0":100}])";
                         // Moves the references in these three tables to the pool that still
                         // exists, so that they are not what gets reported. replaceOnce changes a
                         // single match, hence the loop; it ends because "7001" no longer contains
                         // "7000".
                         for (const char* table : {"mob", "reactor", "level"})
                             while (t[table].find("7000") != std::string::npos) replaceOnce(t[table], "7000", "7001"); },
         {"lotto"}, "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one defect from leaking into the next.
        Tables tables = soundTables();
        c.breakIt(tables);
        const auto problems = check(tables);
        std::set<std::string> kinds;
        bool named = false;
        // The set folds repeated kinds together, so a case doesn't fix how many problems of a kind
        // are found, only which kinds occur. One problem at the expected place is enough for
        // named.
        for (const Problem& p : problems) {
            kinds.insert(p.kind);
            named = named || p.where == c.where;
        }
        // EXPECT and not ASSERT, so that one failing case does not hide the results of those after
        // it.
        EXPECT_EQ(kinds, c.kinds) << describe(problems);
        EXPECT_TRUE(named) << describe(problems);
    }
}

// Covers two ways a table can be absent: erased altogether, or stored without being listed for
// preload.
TEST(DataCheckTest, TablesMissingFromThePackageOrTheListAreReported) {
    Tables tables = soundTables();
    tables.erase("cutScene");
    auto problems = check(tables);
    bool missing = false;
    // Looks for this one problem among possibly several, since the levels still refer to cut scene
    // 1 and may add problems of their own.
    for (const Problem& p : problems) missing = missing || (p.kind == "table" && p.where == "cutScene.json");
    EXPECT_TRUE(missing) << describe(problems);

    problems = check(soundTables(), false);  // rank.json stored but entry 0 does not list it
    // Has to stop the test when the list is empty, because the next lines read element 0.
    ASSERT_FALSE(problems.empty());
    // Also fixes the order: the gap in the preload list must come before whatever else is found.
    EXPECT_EQ(problems[0].kind, "table");
    EXPECT_EQ(problems[0].where, "preLoad.json");
}

// Calls the single checks itself because check() always passes a map lookup. Level 1 gets a mob on
// point 7, which needs map knowledge to be seen as wrong: the level and battle checks must stay
// silent, and checkMaps on the same object must then report it.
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
    // Needed here too, since this test loads the tables without going through check().
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
}

}  // namespace
}  // namespace zol::datacheck
