/*
 * Feeds damaged, missing and extreme table data to ResourceManager and checks that loading ends in
 * empty tables or default values. Each test stores text under the table file names, loads
 * everything, then looks records up through the getters. Broken JSON costs the whole table, while
 * a member of the wrong type falls back to its default and an oversized number is clamped to its
 * type's limit. Physics and options are globals, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

// Adds up the record tables so one comparison with 0 covers them. Player properties are left out
// because their getter returns a record even when nothing was loaded.
size_t recordCount(const ResourceManager& rm) {
    return rm.skills().size() + rm.combos().size() + rm.weapons().size() + rm.fashions().size() +
           rm.mobs().size() + rm.projectiles().size() + rm.reactors().size() + rm.lottos().size() +
           rm.dailyGifts().size() + rm.guides().size() + rm.ranks().size() + rm.fakeRanks().size() +
           rm.levels().size() + rm.cutScenes().size() + rm.langTexts().size() +
           rm.getAchievementRecords().size();
}

class BadInputTest : public ::testing::Test {
protected:
    void TearDown() override {
        physics::combat::setDefaults();
        physics::env::setDefaults();
        option::setDefaults();
    }
};

TEST_F(BadInputTest, UnreadableTablesLoadEmpty) {
    const std::string deep(100000, '[');
    // The inputs cover empty text, cut-off JSON, a top level that is not an array, and elements
    // that are not objects. A valid array followed by extra text is rejected too, and 100000 open
    // brackets check that deep nesting does not exhaust the stack.
    const std::vector<std::string> texts = {
        "", "not json", "{\"id\":1}", "[", "[{\"id\":1,", "[1,2,3]", "[\"a\",null,true]", "[[{\"id\":1}]]",
        deep, "[{\"id\":1}] trailing", "\xff\xfe[]",
    };
    for (const std::string& text : texts) {
        ResourceManager rm;
        for (const std::string& table : ResourceManager::tableFileNames()) rm.loadConfigData(table, text);
        rm.loadAllTables();
        // The text is cut to 40 characters so that a failure on the deep input does not print all
        // its brackets.
        EXPECT_EQ(recordCount(rm), 0u) << text.substr(0, 40);
        EXPECT_NE(rm.getPlayerPropData(1), nullptr);
        EXPECT_FLOAT_EQ(physics::env::gravity, 800.f);
    }
}

TEST_F(BadInputTest, MissingTablesLoadEmpty) {
    ResourceManager rm;
    rm.loadAllTables();
    EXPECT_EQ(recordCount(rm), 0u);
    // Lookups of absent records answer in different ways: skills and levels give null, language
    // texts an empty string, and player properties a usable record of zeros.
    EXPECT_EQ(rm.getSkillData(10100), nullptr);
    EXPECT_EQ(rm.getLevelData(1), nullptr);
    EXPECT_EQ(rm.getLangData(49), "");
    EXPECT_EQ(rm.getPlayerPropData(1)->maxHp, 0);
    EXPECT_EQ(option::spRefillRate, 10);
}

TEST_F(BadInputTest, WrongMemberTypesGiveDefaults) {
    // Every member of the wrong kind: strings where numbers go, numbers where texts go, objects and
    // arrays everywhere else.
    const char* row = R"({"id":5,"name":7,"type":"x","flags":3,"range":"far","attackPct":"big","act0":[1],
        "act0eff0":{"a":1},"loop0":"2","camshake0":"no","skill1":"10001","attack":{},"avatar":[],
        "templateID":"1","HP":"100","scale":"1","sprite":9,"state0Scale":"2","itemId0":"2000",
        "itemChance0":[50],"level1":"3","posX":"10","content":[],"s1-1":12,"reactors":5,"group0":7,
        "sceneId":"1","linesId":{},"lines":1,"lottoId":"7","file":3,"mapID":"1","timeLimit":"9"})";
    ResourceManager rm;
    // The same row goes into each table. Its id is a valid 5, so what is tested is how single
    // members fail, not whether the row is found.
    for (const std::string& table : ResourceManager::tableFileNames())
        rm.loadConfigData(table, std::string("[") + row + "]");
    rm.loadAllTables();

    const SkillData* skill = rm.getSkillData(5);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->name.empty());
    EXPECT_EQ(skill->type, 0);
    EXPECT_EQ(skill->flags, 0u);
    EXPECT_FLOAT_EQ(skill->range, 0.f);
    // Defaults are not all zero: the attack percentage and the projectile state scale fall back to
    // 1, and the camera shake to -1.
    EXPECT_FLOAT_EQ(skill->attackPct, 1.f);
    EXPECT_EQ(skill->attack, 0);
    EXPECT_EQ(skill->actCount, 0);
    EXPECT_EQ(skill->acts[0].effCount, 0);
    EXPECT_EQ(skill->acts[0].loop, 0);
    EXPECT_EQ(skill->acts[0].camshake, -1);

    EXPECT_EQ(rm.getComboActionData(5), nullptr);  // "skill1" is not an integer
    const MobData* mob = rm.getMobData(5);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->HP, 0);
    EXPECT_EQ(mob->templateID, 0);
    EXPECT_TRUE(mob->avatar.empty());
    EXPECT_FLOAT_EQ(mob->scale, 0.f);
    EXPECT_EQ(mob->lottoId, 0);
    ASSERT_NE(rm.getProjectileData(5), nullptr);
    EXPECT_TRUE(rm.getProjectileData(5)->sprite.empty());
    EXPECT_FLOAT_EQ(rm.getProjectileData(5)->state0Scale, 1.f);
    // Combos and lottos drop a row that has lost an essential member, while skills, mobs and
    // levels keep theirs with defaults.
    EXPECT_EQ(rm.getLottoData(5), nullptr);  // item 0 has no usable id
    ASSERT_NE(rm.getGuideData(5), nullptr);
    EXPECT_FLOAT_EQ(rm.getGuideData(5)->posX, 0.f);
    EXPECT_TRUE(rm.getGuideData(5)->content.empty());
    const LevelData* level = rm.getLevelData(5);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->sections.empty());
    EXPECT_TRUE(level->reactors.empty());
    EXPECT_TRUE(level->mobGroups.empty());
    EXPECT_EQ(level->mapID, 0);
    EXPECT_FLOAT_EQ(level->timeLimit, 0.f);
    EXPECT_EQ(rm.getLangData(5), "");
    ASSERT_EQ(rm.getAchievementRecords().size(), 1u);
    EXPECT_EQ(rm.getAchievementRecords()[0]->level1, 0);
    // Neither the scene id, a string, nor the line id, an object, is a number, so both read as 0
    // and the record is found under scene 0, entry 0.
    ASSERT_NE(rm.getCutSceneData(0), nullptr);
    EXPECT_TRUE(rm.getCutSceneData(0)->at(0).lines.empty());
}

TEST_F(BadInputTest, IdsOutOfRangeAndHugeNumbers) {
    ResourceManager rm;
    // The level text has three lines: one with huge numbers, one of commas only and one with a
    // single field. Each must still give a spawn.
    test::storeTables(rm, {{"skill.json", R"([{"id":99999999999,"attack":-99999999999,"cooldown":1e400}])"},
                           {"mob.json", R"([{"id":-5,"skillId":"99999999999,-1,,,"}])"},
                           {"level.json", R"([{"id":-1,"s1-1":"-5,-99999999999,7,1e50\n,,,,,\n-5"}])"},
                           {"playerProps.json", R"([{"level":-3,"maxHp":1e20}])"},
                           {"lotto.json", R"([{"id":1,"itemId0":2000,"itemChance0":2147483647,
                              "itemId1":2000,"itemChance1":2147483647,"itemId2":2000,"itemChance2":2147483647}])"}});
    rm.loadAllTables();
    // 1e400 is not a JSON number RapidJSON accepts: the whole skill table is unreadable.
    EXPECT_TRUE(rm.skills().empty());
    ASSERT_NE(rm.getMobData(-5), nullptr);
    const LevelData* level = rm.getLevelData(-1);
    ASSERT_NE(level, nullptr);
    const auto& spawns = level->sections.at("s1-1");
    ASSERT_EQ(spawns.size(), 3u);
    // The second field, -99999999999, is clamped to the smallest 32-bit integer, and the fourth,
    // 1e50, to the largest finite float.
    EXPECT_EQ(spawns[0].spawnPoint, INT32_MIN);
    EXPECT_FLOAT_EQ(spawns[0].time, 3.40282347e38f);
    std::vector<std::string> names;
    rm.getSkillResName(-1, names);  // out-of-range skill ids simply have no record
    EXPECT_TRUE(names.empty());
    // The only row has level -3, yet the lookup for level 1 returns it, with 1e20 clamped to the
    // largest 32-bit integer.
    EXPECT_EQ(rm.getPlayerPropData(1)->maxHp, INT32_MAX);
    const LottoData* pool = rm.getLottoData(1);
    ASSERT_NE(pool, nullptr);
    // Three equal chances of 2147483647 sum to 6442450941, which does not fit in 32 bits. The
    // percentages are cumulative: the first item ends at a third, rounded down to 33, and the last
    // at 100.
    EXPECT_EQ(pool->items[0].percent, 33);  // no overflow in the sum
    EXPECT_EQ(pool->items[2].percent, 100);
}

}  // namespace
}  // namespace zol
