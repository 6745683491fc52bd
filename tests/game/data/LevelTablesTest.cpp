/*
 * Checks the tables that describe a level: story levels, dungeons, cut scenes and texts, plus the
 * raw config store. Spawn lists arrive as multi-line strings inside JSON, so the line and field
 * parsing is tested first by itself and then through the loaders. Story levels and dungeons end up
 * in one collection keyed by id, which makes their load order matter. The preload test joins
 * levels, mobs and skills, and so needs all of those tables loaded before it asks for names.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

TEST(SpawnTextTest, LinesAndFields) {
    // Empty lines are dropped wherever they occur and the carriage return of a Windows line ending
    // is removed, but leading spaces are kept.
    auto lines = ResourceManager::splitLines("a\nb\r\n\n c\n\n\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", " c"}));
    EXPECT_TRUE(ResourceManager::splitLines("").empty());

    // The fields are mob id, spawn point, mode and time. Facing and fire time are read only when
    // the line has exactly six fields, so with four they stay 0.
    SpawnMob m = ResourceManager::parseMob("1203,2,0,4.5");
    EXPECT_EQ(m.mobId, 1203);
    EXPECT_EQ(m.spawnPoint, 2);
    EXPECT_EQ(m.mode, 0);
    EXPECT_FLOAT_EQ(m.time, 4.5f);
    EXPECT_EQ(m.facing, 0);
    EXPECT_EQ(m.fireTime, 0);

    SpawnMob five = ResourceManager::parseMob("1203,2,1,1,-1");
    EXPECT_EQ(five.mode, 1);
    EXPECT_EQ(five.facing, 0);  // five fields: the fifth is ignored
    SpawnMob six = ResourceManager::parseMob("1203,2,3,0.5,-1,1500");
    EXPECT_EQ(six.facing, -1);
    EXPECT_EQ(six.fireTime, 1500);
    // One field too many also switches the last two off: facing stays 0 although a fifth field is
    // present.
    SpawnMob seven = ResourceManager::parseMob("1,2,3,4,5,6,7");
    EXPECT_EQ(seven.facing, 0);
    // A final comma ends the line without a piece after it, so this line has six fields.
    SpawnMob trailing = ResourceManager::parseMob("1,2,3,0.5,-1,900,");
    EXPECT_EQ(trailing.facing, -1);
    EXPECT_EQ(trailing.fireTime, 900);
    SpawnMob commas = ResourceManager::parseMob(",,,,,");  // five empty fields
    EXPECT_EQ(commas.facing, 0);
    // The pieces are 1, 2, 3, 4, 7 and an empty one, which makes six, so facing is read and the
    // empty sixth gives a fire time of 0.
    SpawnMob emptySixth = ResourceManager::parseMob("1,2,3,4,7,,");
    EXPECT_EQ(emptySixth.facing, 7);
    EXPECT_EQ(emptySixth.fireTime, 0);
    // Text that is not a number reads as 0 and missing fields keep 0, so a malformed line still
    // yields an entry.
    SpawnMob junk = ResourceManager::parseMob("x,,");
    EXPECT_EQ(junk.mobId, 0);
    EXPECT_FLOAT_EQ(junk.time, 0.f);

    auto props = ResourceManager::parseReactos("1,0,7001\n2,3,-1\n\n5,4\n");
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0].reactorId, 1);
    EXPECT_EQ(props[0].lotto, 7001);
    EXPECT_EQ(props[1].spawnPoint, 3);
    EXPECT_EQ(props[1].lotto, -1);
    EXPECT_EQ(props[2].lotto, -1);  // no drop table given: keep the prop's own
}

// The second call must neither replace nor extend the section: two mobs remain, and 9 does not
// appear.
TEST(SpawnTextTest, FillSectionKeepsAnExistingSection) {
    LevelData level;
    ResourceManager::fillSection("1,0,0,0\n2,1,0,1", "s1-1", level);
    ResourceManager::fillSection("9,9,9,9", "s1-1", level);
    ASSERT_EQ(level.sections["s1-1"].size(), 2u);
    EXPECT_EQ(level.sections["s1-1"][1].mobId, 2);
}

// In a raw string \n stays a backslash and an n; the JSON parser turns it into the line break that
// separates spawn lines. Cut scene and section keys alternate, and some scenes are 0 so that their
// absence from the result can be checked.
const char* kLevels = R"([
    {"id":1,"name":"Village","mapID":101,"bgm":2,"cutScene1":11,"s1-1":"1001,0,0,0\n1001,1,2,1.5\n",
     "s1-2":"1002,2,0,3","cutScene2":0,"s2-1":"1003,0,0,0,1,2000","cutScene3":0,"cutScene4":14,
     "timeLimit":90.5,"gradeDieNum":1,"gradePassTime":120,"gradeComboNum":30,"gradeHpPct":50,
     "condType":1,"arg1":1003,"arg2":2,"lotto":7010,"lottoS":7011,"reactors":"1,0,-1\n1,2,7001","link":0},
    {"id":2,"name":"Bridge","link":1300,"s1-1":""},
    {"id":1,"name":"dup"}
])";

// Group 2 is left out on purpose to test the stop at a gap. The last three records have no id, an
// id of 0 and an id already used by a story level, and none of them may be stored.
const char* kDungeons = R"([
    {"id":1000,"name":"Cave","mapID":201,"bgm":5,"maxMobNum":6,"timeLimit":180,"gradeDieNum":2,
     "gradePassTime":200,"gradeComboNum":40,"gradeHpPct":30,"lottoId":7050,"lottoS":7051,"cutScene1":31,
     "group0":"1101,0,1,0\n1101,1,1,0.5","group1":"1102,2,0,0","group3":"1103,0,0,0"},
    {"id":1300,"name":"Bonus","group0":"1104,0,0,0"},
    {"name":"no id","group0":"1,0,0,0"},
    {"id":0},
    {"id":1,"name":"clashes with a story level"}
])";

TEST(LevelTableTest, StoryLevelFieldsSectionsAndCutScenes) {
    ResourceManager rm;
    test::storeTables(rm, {{"level.json", kLevels}, {"dungeon.json", kDungeons}});
    // Story levels are loaded first because dungeons go into the same collection and the first
    // record of an id stays. In the other order, id 1 would be the dungeon that clashes.
    rm.loadLevelData();
    rm.loadDungeonData();
    const LevelData* l = rm.getLevelData(1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->name, "Village");  // the first record of an id stays, dungeons included
    EXPECT_EQ(l->mapID, 101);
    EXPECT_EQ(l->bgm, 2);
    EXPECT_FLOAT_EQ(l->timeLimit, 90.5f);
    EXPECT_EQ(l->gradeDieNum, 1);
    EXPECT_EQ(l->gradePassTime, 120);
    EXPECT_EQ(l->gradeComboNum, 30);
    EXPECT_EQ(l->gradeHpPct, 50);
    EXPECT_EQ(l->condType, 1);
    EXPECT_EQ(l->arg1, 1003);
    EXPECT_EQ(l->arg2, 2);
    EXPECT_EQ(l->lotto, 7010);
    EXPECT_EQ(l->lottoS, 7011);

    // A cut scene number of 0 means none, so cutScene2 and cutScene3 get no entry and a lookup by
    // key can tell whether there is a scene to play.
    EXPECT_EQ(l->cutScenes, (std::map<std::string, int>{{"cutScene1", 11}, {"cutScene4", 14}}));
    EXPECT_EQ(l->sections.size(), 3u);
    EXPECT_EQ(l->sections.count("s2-2"), 0u);
    ASSERT_EQ(l->sections.at("s1-1").size(), 2u);
    EXPECT_EQ(l->sections.at("s1-1")[1].mode, 2);
    EXPECT_FLOAT_EQ(l->sections.at("s1-1")[1].time, 1.5f);
    // This line has six fields, "1003,0,0,0,1,2000", so its fire time is taken; the four-field
    // lines leave theirs at 0.
    EXPECT_EQ(l->sections.at("s2-1")[0].fireTime, 2000);
    ASSERT_EQ(l->reactors.size(), 2u);
    EXPECT_EQ(l->reactors[1].spawnPoint, 2);
    EXPECT_EQ(l->reactors[1].lotto, 7001);

    const LevelData* bridge = rm.getLevelData(2);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->link, 1300);
    ASSERT_EQ(bridge->sections.count("s1-1"), 1u);  // present, if empty
    EXPECT_TRUE(bridge->sections.at("s1-1").empty());
    EXPECT_TRUE(bridge->reactors.empty());
}

TEST(LevelTableTest, DungeonGroupsStopAtTheFirstGap) {
    ResourceManager rm;
    test::storeTables(rm, {{"level.json", kLevels}, {"dungeon.json", kDungeons}});
    rm.loadLevelData();
    rm.loadDungeonData();
    const LevelData* d = rm.getLevelData(1000);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "Cave");
    EXPECT_EQ(d->mapID, 201);
    EXPECT_EQ(d->maxMobNum, 6);
    EXPECT_FLOAT_EQ(d->timeLimit, 180.f);
    EXPECT_EQ(d->lotto, 7050);  // "lottoId" of a dungeon
    EXPECT_EQ(d->lottoS, 7051);
    EXPECT_EQ(d->cutScenes, (std::map<std::string, int>{{"cutScene1", 31}}));
    // Reading stops at the missing group2, so group3 is lost even though it is present. Dungeon
    // groups must be numbered without gaps.
    ASSERT_EQ(d->mobGroups.size(), 2u);
    EXPECT_EQ(d->mobGroups[0].size(), 2u);
    EXPECT_EQ(d->mobGroups[1][0].mobId, 1102);
    EXPECT_TRUE(d->sections.empty());
    EXPECT_EQ(rm.levels().size(), 4u);  // 1, 2, 1000, 1300

    // Groups 0 to 19 are read; a twenty-first is not.
    std::string wide = R"([{"id":1001)";
    // The group number doubles as the mob id, so checking mobId 19 in the last group also proves
    // that the groups kept their order.
    for (int g = 0; g <= 20; ++g) wide += ",\"group" + std::to_string(g) + "\":\"" + std::to_string(g) + ",0,0,0\"";
    // A new manager is needed because rm already holds a dungeon.json.
    ResourceManager many;
    test::storeTables(many, {{"dungeon.json", wide + "}]"}});
    many.loadDungeonData();
    ASSERT_NE(many.getLevelData(1001), nullptr);
    ASSERT_EQ(many.getLevelData(1001)->mobGroups.size(), 20u);
    EXPECT_EQ(many.getLevelData(1001)->mobGroups[19][0].mobId, 19);
}

// Level 1 reaches mobs 1001, 1002 and 1003, whose avatars are wolf, bandit and wolf. After sorting
// and removing duplicates, that leaves bandit and wolf.
TEST(LevelTableTest, PreloadNamesAreDistinctSortedAndFollowLinks) {
    ResourceManager rm;
    test::storeTables(rm, {{"level.json", kLevels}, {"dungeon.json", kDungeons},
                           {"mob.json", R"([
        {"id":1001,"avatar":"wolf","skillId":"20000,,20001"},
        {"id":1002,"avatar":"bandit","skillId":"20001"},
        {"id":1003,"avatar":"wolf","skillId":"20002,x"},
        {"id":1104,"avatar":"ghost","skillId":"20003"}])"},
                           {"skill.json", R"([
        {"id":20000,"act0":"a","act0eff0":"fx_b","act0eff1":"fx_a"},
        {"id":20001,"act0":"a","act1":"b","act1eff3":"fx_a","act3eff0":"fx_z"},
        {"id":20003,"act0":"a","act0eff0":"fx_ghost"}])"}});
    rm.loadLevelData();
    rm.loadDungeonData();
    rm.loadMobData();
    rm.loadHeroSkillData();

    std::vector<std::string> avatars = {"kept"};
    rm.getAvatarResName(1, avatars);
    // The names are appended, and only the new ones are sorted: "kept" stays in front although it
    // sorts after "bandit".
    EXPECT_EQ(avatars, (std::vector<std::string>{"kept", "bandit", "wolf"}));
    std::vector<std::string> effects;
    rm.getSkillResName(1, effects);
    // Skill 20000 gives fx_b and fx_a, and 20001 gives fx_a and fx_z. Skill 20002 is not in the
    // table and "x" is no id, so both add nothing. fx_z counts even though its action slot 3 has
    // no action name.
    EXPECT_EQ(effects, (std::vector<std::string>{"fx_a", "fx_b", "fx_z"}));

    std::vector<std::string> linked;
    rm.getAvatarResName(2, linked);  // level 2 borrows bonus dungeon 1300
    EXPECT_EQ(linked, (std::vector<std::string>{"ghost"}));
    std::vector<std::string> none;
    rm.getAvatarResName(99, none);
    // An unknown level id adds nothing and is not an error.
    rm.getSkillResName(99, none);
    EXPECT_TRUE(none.empty());

    // This mark is separate from the tables: level 1 has its data by now and is still not marked
    // until setLevelLoaded is called, and marking it does not touch level 2.
    EXPECT_FALSE(rm.isLevelLoaded(1));
    rm.setLevelLoaded(1);
    EXPECT_TRUE(rm.isLevelLoaded(1));
    EXPECT_FALSE(rm.isLevelLoaded(2));
}

// The lines of a scene arrive out of order and with a repeated number, and the text table holds
// several malformed records, so ordering and filtering are both put to work.
TEST(CutSceneAndLangTableTest, GroupsLinesAndLooksUpTexts) {
    ResourceManager rm;
    test::storeTables(rm, {{"cutScene.json", R"([
        {"sceneId":11,"linesId":2,"charName":"hero","position":1,"emotion":"angry","lines":"Second","bgm":"b1"},
        {"sceneId":11,"linesId":1,"charName":"elder","lines":"First"},
        {"sceneId":11,"linesId":1,"charName":"elder","lines":"Dropped"},
        {"sceneId":12,"linesId":1,"lines":"Other"}])"},
                           {"lang.json", R"([
        {"id":0,"content":"确定"},{"id":18,"content":"铜钱"},{"id":19,"content":"铁"},{"id":0,"content":"dup"},
        {"id":5},{"content":"no id"},{"id":"6","content":"bad id"},{"id":7,"content":7}])"}});
    rm.loadCutSceneData();
    rm.loadLangData();

    const auto* scene = rm.getCutSceneData(11);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->size(), 2u);
    EXPECT_EQ(scene->begin()->second.lines, "First");  // ordered by line number; first one wins
    // The scene is keyed by linesId, so 2 is the line number from the table and not a position.
    const CutSceneData& second = scene->at(2);
    EXPECT_EQ(second.charName, "hero");
    EXPECT_EQ(second.position, 1);
    EXPECT_EQ(second.emotion, "angry");
    EXPECT_EQ(second.bgm, "b1");
    EXPECT_EQ(rm.getCutSceneData(13), nullptr);

    EXPECT_EQ(rm.getLangData(0), "确定");
    EXPECT_EQ(rm.getLangData(5), "");
    EXPECT_EQ(rm.getLangData(6), "");
    EXPECT_EQ(rm.getLangData(7), "");
    EXPECT_EQ(rm.getLangData(-1), "");
    // Only ids 0, 18 and 19 remain. The repeated 0, the record without content, the one without an
    // id, the id given as a string and the numeric content are all left out. Unlike in the skill
    // table, 0 is a valid id here.
    EXPECT_EQ(rm.langTexts().size(), 3u);

    // Item names come from the text table: item 2000 uses text 18 and item 2110 uses text 19. An
    // item whose text is missing gets an empty name, just as an unknown item does.
    EXPECT_EQ(rm.getItemName(2000), "铜钱");
    EXPECT_EQ(rm.getItemName(2110), "铁");
    EXPECT_EQ(rm.getItemName(2111), "");  // text 20 is not in this table
    EXPECT_EQ(rm.getItemName(2200), "");
    EXPECT_EQ(rm.getItemIconName(2000), "Icon/money.png");
    EXPECT_EQ(rm.getItemIconName(2101), "Icon/soul2.png");
    EXPECT_EQ(rm.getItemIconName(2210), "");
}

TEST(ConfigStoreTest, FirstTextWinsAndPreloadEntries) {
    ResourceManager rm;
    rm.loadConfigData("skill.json", "[1]");
    rm.loadConfigData("skill.json", "[2]");
    EXPECT_EQ(rm.getConfigData("skill.json"), "[1]");
    EXPECT_EQ(rm.getConfigData("none.json"), "");

    std::string preload = R"([{"id":0,"file":"skill|mob"},{"id":1,"file":"fx1|fx2"},{"id":0,"file":"later"})";
    // Three entries come first, so id 100 + i is element i + 4 counting from 1. Id 196 is
    // therefore the hundredth element and 197 the one after it.
    for (int i = 0; i < 100; ++i) preload += ",{\"id\":" + std::to_string(100 + i) + ",\"file\":\"x\"}";
    rm.loadPreLoadConfig(preload + "]");
    // The file list is returned as written, with its | separators, so splitting it is left to the
    // caller. The later entry for id 0 does not replace the first.
    EXPECT_EQ(rm.getPreLoadConfig(0), "skill|mob");
    EXPECT_EQ(rm.getPreLoadConfig(1), "fx1|fx2");
    EXPECT_EQ(rm.getPreLoadConfig(2), "");
    EXPECT_EQ(rm.getPreLoadConfig(196), "x");  // element 100 of the array
    EXPECT_EQ(rm.getPreLoadConfig(197), "");   // element 101 is beyond the first 100

    // This manager was given no font table, so the values below are the ones the loader supplies
    // by itself.
    rm.loadFontData();
    FontConfig font = rm.getFontConfig();
    EXPECT_EQ(font.fontFilePath, "HKHLJ.ttf");
    EXPECT_FLOAT_EQ(font.fontSize, 28.f);
    EXPECT_TRUE(font.distanceFieldEnabled);
    EXPECT_TRUE(font.dynamicGlyphs);
    EXPECT_EQ(font.outlineSize, 0);
}

}  // namespace
}  // namespace zol
