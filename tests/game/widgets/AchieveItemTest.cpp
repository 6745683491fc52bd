// The achievement row and the effect caster's achievement pop-up.
#include <map>

#include "WidgetFixture.h"
#include "app/ActionCaster.h"
#include "data/ProgressRecords.h"
#include "data/ResourceManager.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "ui/menu/AchieveItem.h"
#include "ui/widgets/ProgressBar.h"

namespace {

using zol::AchieveItem;
using zol::Achievement;

// The row gets its records through a static lookup, so the fixture puts its own map behind that
// lookup and takes it away again afterwards. Tests may edit the records in place, because every
// test runs on a fresh fixture.
class AchieveItemTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The base set-up may skip the test. Then neither records nor lookup are installed, but
        // TearDown still runs and has to work without them.
        if (IsSkipped()) return;
        // Record 7 is part way (23 of 50), 8 has passed its last threshold (3100 against 3000) and
        // 9 has reached no stage yet.
        records[7] = make(7, 2, 10, 50, 100, 1, 23, 50);
        records[8] = make(8, 5, 300, 1000, 3000, 3, 3100, 3000);
        records[9] = make(9, 1, 5, 20, 50, 0, 2, 5);
        // The lookup hands out pointers into the map. Map nodes stay where they are when others
        // are added, so a pointer holds until its own record is erased.
        AchieveItem::setAchievementLookup([this](int id) -> const Achievement* {
            auto it = records.find(id);
            return it == records.end() ? nullptr : &it->second;
        });
    }
    void TearDown() override {
        // The installed lambda captures this fixture, so it has to be dropped before the fixture
        // is destroyed.
        AchieveItem::setAchievementLookup(nullptr);
        WidgetTest::TearDown();
        // No scene now: what is still queued is dropped, one id per call.
        for (int i = 0; i < 4; ++i) zol::ActionCaster::instance().updateAchieveTips();
    }
    // The arguments run: id, type, the three thresholds, stage, current value, next target. The
    // {0} in the description is the place where the row writes a threshold.
    static Achievement make(int id, int type, int l1, int l2, int l3, int stage, int value, int next) {
        Achievement a;
        a.id = id;
        a.type = type;
        a.name = "name" + std::to_string(id);
        a.desc = "beat {0} foes";
        a.level1 = l1;
        a.level2 = l2;
        a.level3 = l3;
        a.stage = stage;
        a.value = value;
        a.nextTarget = next;
        return a;
    }
    // An empty star slot gives null, so this counts the slots that hold a star.
    static int starCount(AchieveItem* item) {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += item->getStar(i) ? 1 : 0;
        return n;
    }
    std::map<int, Achievement> records;
};

// Record 7 puts the bar at 23 * 100 / 50 = 46; record 8 would give about 103 and so covers the
// upper limit. The same row is used throughout, so each updateView has to replace what the
// previous one drew.
TEST_F(AchieveItemTest, TheRowShowsTheRecordsProgressMarkAndStars) {
    AchieveItem* item = AchieveItem::create();
    ASSERT_NE(item, nullptr);
    item->updateView(7);
    EXPECT_EQ(item->getNameLabel()->getString(), "name7");
    EXPECT_EQ(item->getDescLabel()->getString(), "beat 50 foes");
    EXPECT_EQ(item->getProgressLabel()->getString(), "23/50");
    EXPECT_TRUE(item->getProgressLabel()->isVisible());
    EXPECT_FLOAT_EQ(item->getProgressBar()->getTimer()->getPercentage(), 46.f);
    ASSERT_NE(item->getMark(), nullptr);
    EXPECT_EQ(item->getMark()->getPosition(), engine::Vec2(-108, 0));
    EXPECT_EQ(starCount(item), 1);

    item->updateView(8);
    EXPECT_EQ(starCount(item), 3);
    EXPECT_FLOAT_EQ(item->getProgressBar()->getTimer()->getPercentage(), 100.f);  // the bar clamps
    EXPECT_EQ(item->getStar(1)->getLocalZOrder(), 3);

    // Unknown and negative ids leave the row as it was.
    item->updateView(99);
    item->updateView(-1);
    EXPECT_EQ(item->getNameLabel()->getString(), "name8");
    item->updateStarView(0);
    EXPECT_EQ(starCount(item), 0);
}

// A bar that goes from 65 to 100 in one second stands at 65 + 35 / 2 = 82.5 after half a second,
// the value expected half way.
TEST_F(AchieveItemTest, ThePopUpShowsTheStagesThresholdFillsTheBarAndLandsTheNewStar) {
    AchieveItem* item = AchieveItem::create();
    ASSERT_NE(item, nullptr);
    scene->addChild(item);
    item->playAchieveUp(9);  // no star yet: nothing
    EXPECT_EQ(item->getNameLabel()->getString(), "");

    // The lookup points into this map, so the row sees the new stage without installing anything
    // again.
    records[7].stage = 2;
    item->playAchieveUp(7);
    EXPECT_EQ(item->getDescLabel()->getString(), "beat 50 foes");  // the second threshold
    EXPECT_FALSE(item->getProgressLabel()->isVisible());
    EXPECT_FLOAT_EQ(item->getProgressBar()->getTimer()->getPercentage(), 65.f);
    advance(0.5f);
    EXPECT_NEAR(item->getProgressBar()->getTimer()->getPercentage(), 82.5f, 2.f);
    advance(0.65f);  // past 1.1 s: redrawn, the second star lands from scale 5
    EXPECT_TRUE(item->getProgressLabel()->isVisible());
    ASSERT_EQ(starCount(item), 2);
    EXPECT_GT(item->getStar(1)->getScale(), 1.f);
    // The star already held is not animated again; it stands at full size while the new one is
    // still shrinking.
    EXPECT_FLOAT_EQ(item->getStar(0)->getScale(), 1.f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(item->getStar(1)->getScale(), 1.f);
}

// 240 frames of 0.05 s make 12 s, which covers two pop-ups of 5.1 s each and leaves time for the
// last row to go.
TEST_F(AchieveItemTest, TwoAchievementsPopUpOneAfterTheOtherForFivePointOneSecondsEach) {
    auto& caster = zol::ActionCaster::instance();
    caster.castAchieve(7);
    caster.castAchieve(8);
    auto rows = [&] {
        int n = 0;
        for (const auto& child : scene->getChildren()) n += dynamic_cast<AchieveItem*>(child.get()) ? 1 : 0;
        return n;
    };
    std::vector<float> shownAt;
    float t = 0.f;
    for (int frame = 0; frame < 240; ++frame) {
        caster.updateAchieveTips();
        // The sum drops below 2 just when an id has left the queue without a time noted for it. It
        // starts at 2 + 0; taking the first id gives 1 + 0, so t is stored and the sum is 2 again;
        // the second id gives 0 + 1.
        if (caster.pendingAchievements().size() + shownAt.size() < 2) shownAt.push_back(t);
        EXPECT_LE(rows(), 1);
        director()->mainLoop(0.05f);
        t += 0.05f;
    }
    ASSERT_EQ(shownAt.size(), 2u);
    // Start times are only known to a frame of 0.05 s, hence a tolerance slightly above one frame.
    EXPECT_NEAR(shownAt[1] - shownAt[0], 5.1f, 0.06f);
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(caster.isAchieveShown());
}

TEST_F(AchieveItemTest, ThePopUpSlidesInFromTheLeftEdge) {
    auto& caster = zol::ActionCaster::instance();
    caster.castAchieve(8);
    caster.updateAchieveTips();
    AchieveItem* row = nullptr;
    for (const auto& child : scene->getChildren()) {
        if (auto* item = dynamic_cast<AchieveItem*>(child.get())) row = item;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getLocalZOrder(), 1000);
    // No frame has run since the row was added, so this is still the starting point of the slide.
    EXPECT_EQ(row->getPosition(), engine::Vec2(-140, 240 + 60));
    advance(0.2f);
    EXPECT_EQ(row->getPosition(), engine::Vec2(140, 300));
}

// Dropping the id matters: if it stayed queued, it would come up later in a scene it was not cast
// for.
TEST_F(AchieveItemTest, WithoutARunningSceneTheQueuedIdIsDropped) {
    auto& caster = zol::ActionCaster::instance();
    director()->reset();
    caster.castAchieve(7);
    caster.updateAchieveTips();
    EXPECT_TRUE(caster.pendingAchievements().empty());
    EXPECT_FALSE(caster.isAchieveShown());
}

// The first row goes away with its scene long before its 5.1 s are over. The caster must notice
// that, or it would wait for a row that can't finish and show nothing more.
TEST_F(AchieveItemTest, APopUpCutShortBySceneChangeDoesNotBlockTheNextOne) {
    auto& caster = zol::ActionCaster::instance();
    caster.castAchieve(7);
    caster.updateAchieveTips();
    ASSERT_TRUE(caster.isAchieveShown());
    director()->replaceScene(engine::Scene::create());
    director()->mainLoop(0.05f);
    caster.castAchieve(8);
    caster.updateAchieveTips();
    EXPECT_TRUE(caster.pendingAchievements().empty());
    EXPECT_TRUE(caster.isAchieveShown());
}

// Both entries share id 31, so the name tells which one was found. The table text has to be loaded
// before loadAchievementData can turn it into records.
TEST_F(AchieveItemTest, TheDefaultLookupReadsTheResourceManagersRecordsFirstOfAnIdWins) {
    AchieveItem::setAchievementLookup(nullptr);
    auto& tables = zol::ResourceManager::instance();
    tables.loadConfigData("achievement.json", R"([
        {"id":31,"type":3,"name":"Picker","desc":"pick {0}","level1":10,"level2":50,"level3":100},
        {"id":31,"type":4,"name":"later","desc":"","level1":1,"level2":2,"level3":3}])");
    tables.loadAchievementData();
    const Achievement* record = AchieveItem::findAchievement(31);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "Picker");
    EXPECT_EQ(AchieveItem::findAchievement(32), nullptr);
    EXPECT_EQ(AchieveItem::findAchievement(-31), nullptr);
    AchieveItem* item = AchieveItem::create();
    ASSERT_NE(item, nullptr);
    item->updateView(31);
    EXPECT_EQ(item->getNameLabel()->getString(), "Picker");
}

}  // namespace
