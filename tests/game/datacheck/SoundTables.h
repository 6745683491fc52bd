/*
 * Supplies the table texts that the data check tests start from. soundTables() builds a small set
 * of JSON tables whose ids refer to each other without gaps, and replaceOnce() swaps one piece of
 * text to break a chosen reference. The tests search for exact fragments, so the spelling and
 * order of the rows matter as much as their content.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DataCheck.h"

namespace zol::datacheck::test {

// Table texts by table name (without ".json").
using Tables = std::map<std::string, std::string>;

// Changes the first match only. If there is none, ASSERT_NE records a failure and returns from
// this function, which must be void for that, but the caller carries on with the text unchanged.
// An edit that no longer fits the tables thus shows up as a failure of its own.
inline void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A small world in which every reference resolves.
inline Tables soundTables() {
    Tables t;
    std::string skills = R"([{"id":10100,"act0":"a"},{"id":10200},{"id":10300},{"id":10400},{"id":10001},
        {"id":20000,"act0":"shoot","projectile0":3001})";
    // The array is still open here, so these rows can be appended. No table below names 20257; the
    // test that removes it expects the report under "behaviours".
    for (int id : {20010, 20011, 20012, 20013, 20014, 20015, 20020, 20021, 20047, 20257})
        skills += ",{\"id\":" + std::to_string(id) + "}";
    t["skill"] = skills + "]";
    t["comboAction"] = R"([{"id":1,"skill1":10001}])";
    t["weapon"] = R"([{"id":8000000,"combo":1},{"id":8000100,"combo":1},{"id":8000200,"combo":1}])";
    t["fashion"] = R"([{"id":92001},{"id":91001},{"id":90001}])";
    std::string props = "[";
    for (int i = 1; i <= 100; ++i) props += "{\"level\":" + std::to_string(i) + "},";
    // Each row ends in a comma; the last one is overwritten to close the array. The same trick
    // ends the other lists built in loops.
    props.back() = ']';
    t["playerProps"] = props;
    t["physicsCombat"] = R"([{"zTolerance":10}])";
    t["physicsEnv"] = R"([{"gravity":800}])";
    t["option"] = R"([{"spRefillRate":10}])";
    // The comma after 20000 in row 1001 leaves room for a test to add a second skill. Rows 11305
    // and 11405 belong to mob 1105: without 11405, it is reported as a summoner lacking its
    // family.
    t["mob"] = R"([{"id":1001,"templateID":1,"AILevel":1,"avatar":"wolf","skillId":"20000,","lottoId":7000},
        {"id":1105,"templateID":8,"AILevel":1,"avatar":"witch","skillId":"20047"},
        {"id":11305,"templateID":1,"AILevel":1,"avatar":"paper","skillId":"20000"},
        {"id":11405,"templateID":1,"AILevel":1,"avatar":"paper","skillId":"20000"}])";
    t["projectile"] = R"([{"id":3001}])";
    t["reactor"] = R"([{"id":1,"lottoId":7000}])";
    t["lotto"] = R"([{"id":7000,"itemId0":2000,"itemNum0":10,"itemChance0":100}])";
    t["dailyGift"] = R"([{"id":0,"itemId":2000},{"id":1,"itemId":2100},{"id":2,"itemId":2101},
        {"id":3,"itemId":2110},{"id":4,"itemId":2111}])";
    std::string guides = "[";
    // Only guide 1 has a successor, so the chain 1, 2 ends; a test gives guide 2 a nextId of 1 to
    // make it circular.
    for (int id : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 101, 102, 104})
        guides += "{\"id\":" + std::to_string(id) + (id == 1 ? ",\"nextId\":2" : "") + "},";
    guides.back() = ']';
    t["guide"] = guides;
    std::string lang = "[";
    // Takes the ids from the checker itself, so a newly used text gets its row here without an
    // edit. Texts 26, 42 and 52 show a number and need the |0| place for it.
    for (int id : DataCheck::usedLangIds())
        lang += "{\"id\":" + std::to_string(id) + ",\"content\":\"" +
                (id == 26 || id == 42 || id == 52 ? "t|0|" : "t") + "\"},";
    lang.back() = ']';
    t["lang"] = lang;
    std::string levels = "[";
    // Each of the 25 levels spawns mob 1001 twice, at points 0 and 1, which exactly meets arg2 of
    // 2. The doubled backslash leaves \n in the JSON text, and it becomes a line break when
    // parsed. Prop 1 sits on item point 0.
    for (int id = 1; id <= 25; ++id)
        levels +=
            "{\"id\":" + std::to_string(id) +
            ",\"mapID\":1,\"cutScene1\":1,\"s1-1\":\"1001,0,0,0\\n1001,1,2,1.5\",\"reactors\":\"1,0,-1\","
            "\"lotto\":7000,\"condType\":1,\"arg1\":1001,\"arg2\":2},";
    // Level 26 has no content of its own but links to dungeon 1300 in the next table.
    levels += R"({"id":26,"link":1300}])";
    t["level"] = levels;
    std::string dungeons = R"([{"id":1300,"mapID":1,"group0":"1001,1,0,0","lottoId":7000})";
    // Gives ids 1000 to 1004, 1100 to 1104 and 1200 to 1204.
    for (int base : {1000, 1100, 1200})
        for (int i = 0; i < 5; ++i)
            dungeons += ",{\"id\":" + std::to_string(base + i) + ",\"mapID\":1,\"group0\":\"1001,0,0,0\"}";
    t["dungeon"] = dungeons + "]";
    t["cutScene"] = R"([{"sceneId":1,"linesId":1,"charName":"hero","lines":"hello"},
        {"sceneId":1,"linesId":2,"charName":"boss4","lines":"begone"}])";
    std::string achievements = "[";
    // The targets must rise, as 1, 5, 9 do, and the description needs {0} as the place for the
    // target.
    for (int id = 1; id <= 24; ++id)
        achievements += "{\"id\":" + std::to_string(id) +
                        ",\"name\":\"a\",\"desc\":\"kill {0}\",\"level1\":1,\"level2\":5,\"level3\":9},";
    achievements.back() = ']';
    t["achievement"] = achievements;
    t["rank"] = R"([{"id":0},{"id":1},{"id":2},{"id":3},{"id":4}])";
    std::string fake = "[";
    // Ranks run from 1 to 50 without a gap; a test moves 37 to 77 to open one.
    for (int rank = 1; rank <= 50; ++rank)
        fake += "{\"id\":" + std::to_string(rank) + ",\"rankId\":0,\"rank\":" + std::to_string(rank) + "},";
    fake.back() = ']';
    t["fakeRank"] = fake;
    return t;
}

}  // namespace zol::datacheck::test
