// Story levels: the step order over the steps a record defines, cut-scene ids and spawn lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "battle/NormalLevel.h"

namespace zol {
namespace {

// Every step a level walks through from its start, in order.
std::vector<std::string> walk(Level& level) {
    // The walk moves the level it is given, so the level is left on its last step afterwards.
    std::vector<std::string> steps{level.getCurrentStep()};
    // Asking for the last step before moving on keeps the empty name that getNextStep gives at the
    // end out of the list. The final step is pushed by the round that reaches it, so it appears
    // once.
    while (!level.isLastStep()) {
        level.setCurrentStep(level.getNextStep());
        steps.push_back(level.getCurrentStep());
        // The longest order in these cases has ten steps, so a correct walk never gets here. A
        // loop is cut off at 21 entries and then fails the comparison instead of hanging the run.
        if (steps.size() > 20) break;  // a loop would be a fault of its own
    }
    return steps;
}

struct StepCase {
    const char* what;
    // A run of JSON members without braces. It is spliced in behind a trailing comma, so it must
    // hold at least one member, which is why the case with nothing defined still passes a
    // cutScene1 of 0.
    const char* record;
    std::vector<std::string> steps;
};

class StoryStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StoryStepTest, WalksTheDefinedSteps) {
    const std::string levels =
        std::string("[{\"id\":1,\"name\":\"L\",\"mapID\":1,") + GetParam().record + "}]";
    test::LevelTables tables(levels);
    auto level = tables.make(1);
    // A fatal check, because the next line dereferences the level.
    ASSERT_TRUE(level);
    EXPECT_EQ(walk(*level), GetParam().steps);
}

// The expected lists pin three rules. cutScene1 is the start whether or not the record has it, a
// later cut scene with id 0 is skipped like an absent one, and a section counts as soon as its key
// is there, even with empty text. Test names use the index because the descriptions contain spaces
// and commas, which gtest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Records, StoryStepTest,
    ::testing::Values(StepCase{"first section only, no cut scene",
                               R"("s1-1":"1,0,0,0","s1-2":"2,0,0,0")",
                               {"cutScene1", "s1-1", "s1-2"}},
                      StepCase{"first section with its cut scene",
                               R"("cutScene1":7,"s1-1":"1,0,0,0","s1-2":"2,0,0,0")",
                               {"cutScene1", "s1-1", "s1-2"}},
                      StepCase{"s2-1 without cutScene2",
                               R"("s1-1":"1,0,0,0","s1-2":"2,0,0,0","s2-1":"3,0,0,0")",
                               {"cutScene1", "s1-1", "s1-2", "s2-1"}},
                      StepCase{"every step",
                               R"("cutScene1":1,"s1-1":"1,0,0,0","s1-2":"1,0,0,0","cutScene2":2,
                 "s2-1":"1,0,0,0","s2-2":"1,0,0,0","cutScene3":3,"s3-1":"1,0,0,0","s3-2":"1,0,0,0","cutScene4":4)",
                               {"cutScene1", "s1-1", "s1-2", "cutScene2", "s2-1", "s2-2", "cutScene3", "s3-1",
                                "s3-2", "cutScene4"}},
                      StepCase{"gaps skipped, an empty section text still a step",
                               R"("s1-1":"1,0,0,0","cutScene3":9,"s3-2":"","cutScene4":0)",
                               {"cutScene1", "s1-1", "cutScene3", "s3-2"}},
                      StepCase{"ends on cutScene4",
                               R"("s2-2":"1,0,0,0","cutScene4":5)",
                               {"cutScene1", "s2-2", "cutScene4"}},
                      StepCase{"nothing defined", R"("cutScene1":0)", {"cutScene1"}}),
    [](const ::testing::TestParamInfo<StepCase>& param) { return "Case" + std::to_string(param.index); });

TEST(StoryLevelTest, AStepOutsideTheOrderLooksFromTheStart) {
    test::LevelTables tables(R"([{"id":1,"s1-2":"1,0,0,0","cutScene4":3}])");
    auto level = tables.make(1);
    level->setCurrentStep("somewhere");
    // With an unknown current step the search starts at the front of the order. cutScene1 and s1-1
    // are not in this record, so the first hit is s1-2.
    EXPECT_EQ(level->getNextStep(), "s1-2");
    level->setCurrentStep(LevelData::CUTSCENE4);
    // Nothing follows cutScene4, and the end is reported as an empty name, not as the same step
    // again.
    EXPECT_EQ(level->getNextStep(), "");
    EXPECT_TRUE(level->isLastStep());
}

TEST(StoryLevelTest, CutSceneIdsAndSpawnListsOfTheCurrentStep) {
    // The \n stays two characters in the raw string and becomes a line break only when the JSON is
    // parsed, so s1-1 holds two spawn lines.
    test::LevelTables tables(
        R"([{"id":3,"mapID":4,"cutScene2":22,"s1-1":"101,0,0,0\n102,3,1,1.5","s2-1":""}])");
    auto level = tables.make(3);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getType(), Level::TYPE_NORMAL);
    EXPECT_EQ(level->getLevelMapId(), 4);

    // A story level begins at cutScene1 even when the record has none: a scene without lines.
    EXPECT_EQ(level->getCurrentStep(), "cutScene1");
    // Type 1 is a cut scene and type 0, checked further down, is a section.
    EXPECT_EQ(level->getCurrentStepType(), 1);
    EXPECT_EQ(level->getCutSceneId(), 0);
    EXPECT_EQ(level->getBattleInfo(), nullptr);

    level->setCurrentStep(LevelData::SECTION_1_1);
    EXPECT_EQ(level->getCurrentStepType(), 0);
    EXPECT_EQ(level->getCutSceneId(), 0);
    const std::vector<SpawnMob>* spawns = level->getBattleInfo();
    ASSERT_NE(spawns, nullptr);
    ASSERT_EQ(spawns->size(), 2u);
    // The second line, 102,3,1,1.5, starts with the mob id and then the spawn point, giving 102
    // and 3.
    EXPECT_EQ((*spawns)[1].mobId, 102);
    EXPECT_EQ((*spawns)[1].spawnPoint, 3);

    level->setCurrentStep(LevelData::CUTSCENE2);
    EXPECT_EQ(level->getCutSceneId(), 22);
    level->setCurrentStep(LevelData::SECTION_2_1);
    // A section defined with empty text gives a list with no entries, while the undefined s2-2
    // below gives null. Callers therefore have to test the pointer before they look at the size.
    ASSERT_NE(level->getBattleInfo(), nullptr);
    EXPECT_TRUE(level->getBattleInfo()->empty());
    level->setCurrentStep(LevelData::SECTION_2_2);
    EXPECT_EQ(level->getBattleInfo(), nullptr);
}

TEST(StoryLevelTest, StateKillsAndTheKillCondition) {
    // The two records differ in the condition type and in the kills wanted: two of mob 1003 for
    // level 4, one for level 5.
    test::LevelTables tables(
        R"([{"id":4,"condType":1,"arg1":1003,"arg2":2},{"id":5,"condType":0,"arg1":1003,"arg2":1}])");
    auto level = tables.make(4);
    EXPECT_EQ(level->getLevelState(), Level::LEVEL_IDLE);
    level->setLevelState(Level::LEVEL_RUNNING);
    EXPECT_EQ(level->getLevelState(), Level::LEVEL_RUNNING);

    EXPECT_FALSE(level->updateFinishCondition());
    level->mobDie(1, 1003);
    // A kill of another mob adds to the total but not to the condition: after these two deaths
    // 1003 stands at 1 of 2. The third death makes it 2 of 2, with a total of 3.
    level->mobDie(2, 1001);
    EXPECT_FALSE(level->updateFinishCondition());
    level->mobDie(3, 1003);
    EXPECT_TRUE(level->updateFinishCondition());
    EXPECT_EQ(level->getKillCount(1003), 2);
    EXPECT_EQ(level->getKillCount(1001), 1);
    // A mob that was never killed counts as 0.
    EXPECT_EQ(level->getKillCount(7), 0);
    EXPECT_EQ(level->getKillTotal(), 3);
    // The boss is the mob named by arg1 of the kill condition.
    EXPECT_TRUE(level->isBoss(1003));
    EXPECT_FALSE(level->isBoss(1001));

    // Only condition type 1 is won by kills.
    auto other = tables.make(5);
    // One kill would meet arg2 of this record if its type were 1, so the type alone keeps the
    // level unfinished.
    other->mobDie(1, 1003);
    EXPECT_FALSE(other->updateFinishCondition());
}

}  // namespace
}  // namespace zol
