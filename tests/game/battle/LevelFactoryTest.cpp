// Which level class an id selects, and links between records.
#include <gtest/gtest.h>

#include <typeinfo>

#include "LevelFixture.h"
#include "LogCapture.h"
#include "battle/BonusDungeonLevel.h"
#include "battle/BossDungeonLevel.h"
#include "battle/MobDungeonLevel.h"
#include "battle/NormalLevel.h"
#include "battle/PKDungeonLevel.h"

namespace zol {
namespace {

// Record 1 is the target of Bridge's link, 77 exists in neither table, and 1050 is a level record
// that links into the dungeon table. Ids 999 and 1400 sit just outside the dungeon range.
const char* kLevels = R"([
    {"id":1,"name":"Village","mapID":3,"cutScene1":5,"s1-1":"1,0,0,0","gradeDieNum":2},
    {"id":2,"name":"Bridge","link":1,"mapID":9},
    {"id":25,"name":"Last"},
    {"id":99,"name":"Lost","link":77},
    {"id":999,"name":"Edge"},
    {"id":1400,"name":"Beyond"},
    {"id":1050,"name":"Borrowed cave","link":1099}
])";

// Both ends of each hundred from 1000 to 1399 are present, so a boundary that is off by one picks
// a wrong class.
const char* kDungeons = R"([
    {"id":1000,"group0":"1,0,0,0"},{"id":1099,"name":"Cave","mapID":6,"maxMobNum":3,"group0":"1,0,0,0"},
    {"id":1100},{"id":1199},{"id":1200},{"id":1299},{"id":1300},{"id":1399}
])";

struct ClassCase {
    int id;
    Level::Type type;
    // A pointer, since type_info cannot be copied; the objects typeid refers to last until the
    // program ends. The type alone would not do: bonus dungeons also report TYPE_MOB_DUNGEON.
    const std::type_info* cls;
};

class LevelClassTest : public ::testing::TestWithParam<ClassCase> {
protected:
    test::LevelTables tables{kLevels, kDungeons};
};

TEST_P(LevelClassTest, IdHundredsPickTheClass) {
    auto level = tables.make(GetParam().id);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getType(), GetParam().type);
    // Applied to the dereferenced level, typeid gives its dynamic class, and the match must be
    // exact: a class derived from the expected one would fail.
    EXPECT_EQ(typeid(*level), *GetParam().cls);
    EXPECT_EQ(level->getLevelId(), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, LevelClassTest,
    ::testing::Values(ClassCase{1, Level::TYPE_NORMAL, &typeid(NormalLevel)},
                      ClassCase{25, Level::TYPE_NORMAL, &typeid(NormalLevel)},
                      ClassCase{999, Level::TYPE_NORMAL, &typeid(NormalLevel)},
                      ClassCase{1000, Level::TYPE_MOB_DUNGEON, &typeid(MobDungeonLevel)},
                      ClassCase{1099, Level::TYPE_MOB_DUNGEON, &typeid(MobDungeonLevel)},
                      ClassCase{1100, Level::TYPE_BOSS_DUNGEON, &typeid(BossDungeonLevel)},
                      ClassCase{1199, Level::TYPE_BOSS_DUNGEON, &typeid(BossDungeonLevel)},
                      ClassCase{1200, Level::TYPE_PK_DUNGEON, &typeid(PKDungeonLevel)},
                      ClassCase{1299, Level::TYPE_PK_DUNGEON, &typeid(PKDungeonLevel)},
                      ClassCase{1300, Level::TYPE_MOB_DUNGEON, &typeid(BonusDungeonLevel)},
                      ClassCase{1399, Level::TYPE_MOB_DUNGEON, &typeid(BonusDungeonLevel)},
                      ClassCase{1400, Level::TYPE_NORMAL, &typeid(NormalLevel)}));

TEST(LevelLinkTest, ALinkedLevelPlaysTheLinkedRecordUnderItsOwnIdAndName) {
    test::LevelTables tables(kLevels, kDungeons);
    auto bridge = tables.make(2);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->getLevelId(), 2);
    EXPECT_EQ(bridge->getLevelName(), "Bridge");
    // Compares addresses, not contents: the level refers to the record held in the tables, so the
    // tables must outlive it. Here they are declared first and so destroyed last.
    EXPECT_EQ(bridge->getData(), tables.record(1));
    EXPECT_EQ(bridge->getLevelMapId(), 3);  // the linked map, not the record's own
    EXPECT_EQ(bridge->getCutSceneId(), 5);
    EXPECT_EQ(bridge->getNextStep(), "s1-1");
    // Two deaths are within the linked record's gradeDieNum of 2 and miss nothing. Bridge sets no
    // thresholds itself, so grading by its own record would count the deaths as a miss.
    EXPECT_EQ(bridge->calcGrade({2, 0.f, 0, 0}), 0);

    // The class follows the record's own id; the content comes from the link.
    auto borrowed = tables.make(1050);
    ASSERT_TRUE(borrowed);
    EXPECT_EQ(typeid(*borrowed), typeid(MobDungeonLevel));
    EXPECT_EQ(borrowed->getLevelName(), "Borrowed cave");
    EXPECT_EQ(borrowed->getLevelMapId(), 6);
}

TEST(LevelLinkTest, AStoryLevelThatBorrowsABonusDungeonPlaysItsGroups) {
    test::LevelTables tables(R"([{"id":4,"name":"Treasure","link":1300}])",
                             R"([{"id":1300,"name":"Vault","mapID":2,"group0":"1,0,0,0"}])");
    // Id 4 alone would pick NormalLevel, as 1 and 25 do; here the link to 1300 decides the class,
    // while id and name still come from record 4.
    auto treasure = tables.make(4);
    ASSERT_TRUE(treasure);
    EXPECT_EQ(typeid(*treasure), typeid(BonusDungeonLevel));
    EXPECT_EQ(treasure->getType(), Level::TYPE_MOB_DUNGEON);
    EXPECT_EQ(treasure->getLevelId(), 4);
    EXPECT_EQ(treasure->getLevelName(), "Treasure");
    // A freshly made level already stands at its first step, before any manager has started it.
    EXPECT_EQ(treasure->getCurrentStep(), "s1-1");
}

TEST(LevelLinkTest, NoRecordOrABrokenLinkMakesNoLevel) {
    test::LevelTables tables(kLevels, kDungeons);
    EXPECT_EQ(LevelFactory::make(nullptr, tables.tables), nullptr);
    // Capturing starts after the null record call, so the count below covers the broken link only.
    test_support::LogCapture log;
    EXPECT_EQ(tables.make(99), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    // The line has to name the level that holds the link, 99, and not just the absent target 77.
    EXPECT_NE(log.text().find("99"), std::string::npos);
}

}  // namespace
}  // namespace zol
