// The battle HUD on level 1 of the real game: the hero's bars, the mob bar, the time meter, the
// counters, the boost icons and the flow signs with the events they post.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BattleStage.h"
#include "app/EventUI.h"
#include "app/GameContext.h"
#include "battle/GameScene.h"
#include "data/ResourceManager.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "battle/LevelManager.h"
#include "ui/battle/BattleScene.h"
#include "ui/battle/BattleUILayer.h"
#include "ui/battle/HeroBattlePanel.h"
#include "ui/widgets/ProgressBar.h"

namespace zol::test {
namespace {

// Calls the battle scene's HUD methods on a running level and reads the outcome from the HUD's
// widgets, from drawn pixels and from posted events. SetUp enters level 1, starts the battle,
// skips the cut scene and only then shows the HUD and fetches it. A listener collects flow types
// in `posted` in order of arrival, so tests can count how often an end was announced. Most tests
// follow one pattern: make a call, check what changes at once, advance the clock, and check what
// the animation reached.
class BattleHudTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so this one has to stop as
        // well. TearDown then finds flows null.
        if (IsSkipped()) return;
        scene = enterBattle(1, 1);
        ASSERT_NE(scene, nullptr);
        scene->battleStart();  // the screen only: no hero feeds the bars in these tests
        // Past the opening cut scene, whose dialogue would cover the HUD.
        for (int i = 0; i < 10 && LevelManager::instance().isCutsceneNow(); ++i)
            LevelManager::instance().skipCutScene();
        scene->showBattleUI();
        hud = scene->getUILayer();
        ASSERT_NE(hud, nullptr);
        // The cast relies on EventUI::EVENT_NAME being used for EventUI events only. The lambda
        // holds this, so the listener must not outlive the fixture.
        flows = engine::EventListenerCustom::create(EventUI::EVENT_NAME, [this](engine::EventCustom* event) {
            auto* ui = static_cast<EventUI*>(event);
            if (ui->eventType == EventUI::EVENT_FLOW) posted.push_back(ui->flowType);
        });
        events()->addEventListenerWithFixedPriority(flows.get(), -1);
    }
    void TearDown() override {
        // Removed before the base class takes the stage down, so events posted during that no
        // longer reach the fixture.
        if (flows) events()->removeEventListener(flows.get());
        BattleStageTest::TearDown();
    }
    int postedCount(EventUI::FlowType type) const {
        int n = 0;
        for (int f : posted) n += f == type ? 1 : 0;
        return n;
    }

    BattleScene* scene = nullptr;
    BattleUILayer* hud = nullptr;
    engine::RefPtr<engine::EventListenerCustom> flows;
    std::vector<int> posted;
};

TEST_F(BattleHudTest, HeroBarsJumpToTheOldValueAndRunToTheNew) {
    HeroBattlePanel* panel = hud->getHeroPanel();
    // The arguments are the old and the new percentage. The bar stands at 80 before any frame has
    // run, then moves to 30 within 1.2 seconds.
    scene->setHeroHp(80, 30);
    EXPECT_FLOAT_EQ(panel->getHpBar()->getTimer()->getPercentage(), 80.f);
    advance(1.2f);
    EXPECT_FLOAT_EQ(panel->getHpBar()->getTimer()->getPercentage(), 30.f);
    scene->setHeroSp(10, 90);
    EXPECT_FLOAT_EQ(panel->getSpBar()->getTimer()->getPercentage(), 10.f);
    advance(1.2f);
    EXPECT_FLOAT_EQ(panel->getSpBar()->getTimer()->getPercentage(), 90.f);

    // Drawn: the HP bar's colour covers less of the panel at 30 % than at 100 %.
    auto hpPixels = [&] {
        // Counts pixels near the bar's colour, each channel less than 40 away, inside a window
        // around the panel.
        const std::vector<uint8_t> frame = readFrame();
        int n = 0;
        for (int y = 400; y < 445; ++y)
            for (int x = 40; x < 300; ++x) {
                const uint8_t* p = pixelAt(frame, x, y);
                n += std::abs(p[0] - 217) < 40 && std::abs(p[1] - 26) < 40 && std::abs(p[2] - 97) < 40;
            }
        return n;
    };
    const int low = hpPixels();
    scene->setHeroHp(30, 100);
    advance(1.2f);
    const int full = hpPixels();
    // Full against 30 % would be about 3.3 times the pixels; asking for more than twice leaves
    // room for edges and overlapping art.
    EXPECT_GT(full, low * 2);
    // Guards the comparison above: if the colour were not found at low health, low would be 0 and
    // nearly any full count would pass.
    EXPECT_GT(low, 100);
}

TEST_F(BattleHudTest, EverySignOfTheHudIsDrawn) {
    // Everything is raised together, so the frame also shows that the signs can be drawn side by
    // side.
    scene->setMobHpVisible(true);
    scene->setMobHp(60, 60);
    scene->updateBonus(1250, 3, 2);
    scene->updateTimeMeter(75.f);
    scene->enableGo(true);
    scene->enableBossWarning();
    scene->enableWarning(true);
    advance(1.f);
    const std::vector<uint8_t> frame = readFrame();
    EXPECT_TRUE(saveFrame("/tmp/zol_battle_hud.png"));
    // The mob bar's red at the top right, 60 % of its width.
    int red = 0;
    for (int y = 400; y < 440; ++y)
        for (int x = 420; x < 800; ++x) {
            const uint8_t* p = pixelAt(frame, x, y);
            red += std::abs(p[0] - 178) < 30 && p[1] < 30 && p[2] < 30;
        }
    // A full bar is taken as 355 x 21 = 7455 pixels. At 60 % about 4473 are expected, between the
    // lower bound of 3727 and the full count.
    EXPECT_GT(red, 355 * 21 / 2);
    EXPECT_LT(red, 355 * 21);
}

TEST_F(BattleHudTest, TheMobBarShowsAndHidesAndRunsToItsValue) {
    ProgressBar* bar = hud->getMobHpBar();
    EXPECT_FALSE(bar->isVisible());
    scene->setMobHpVisible(true);
    EXPECT_TRUE(bar->isVisible());
    scene->setMobHp(100, 25);
    advance(1.2f);
    EXPECT_FLOAT_EQ(bar->getTimer()->getPercentage(), 25.f);
    scene->setMobHpVisible(false);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(BattleHudTest, TheTimeMeterShowsMinutesAndSecondsAndBlinksRedInTheLastFifteen) {
    engine::Label* label = hud->getTimeLabel();
    EXPECT_EQ(label->getString(), "00:00");
    const engine::Color4B white(255, 255, 255, 255), red(255, 0, 0, 255);
    // The rows run in order on one label, so each starts from the state the last one left: 15.9
    // starts the blinking, 15.2 falls in the same second and keeps it, and 20 ends it. Seconds are
    // cut, not rounded, so 16.9 shows 00:16 and is still white.
    const struct {
        float left;
        const char* text;
        bool blinking;
        engine::Color4B color;
    } cases[] = {
        {0.5f, "00:00", false, white},  // the whole second shown at the start: nothing changes
        {75.5f, "01:15", false, white}, {16.9f, "00:16", false, white}, {15.9f, "00:15", true, red},
        {15.2f, "00:15", true, red},    {3.f, "00:03", true, red},      {20.f, "00:20", false, white},
    };
    for (const auto& c : cases) {
        scene->updateTimeMeter(c.left);
        EXPECT_EQ(label->getString(), c.text) << c.left;
        EXPECT_EQ(hud->isTimeBlinking(), c.blinking) << c.left;
        EXPECT_EQ(label->getTextColor(), c.color) << c.left;
        // Exactly one action while blinking: further updates below fifteen must not stack a second
        // blink on the first.
        EXPECT_EQ(label->getNumberOfRunningActions(), c.blinking ? 1u : 0u) << c.left;
    }
    // After 0.6 seconds the blink may be in its hidden half. Stopping it has to show the label
    // again as well as end the action.
    scene->updateTimeMeter(10.f);
    advance(0.6f);
    scene->updateTimeMeter(30.f);  // extra time: steady again, and visible
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);

    scene->setTimeMeterVisible(false);
    EXPECT_FALSE(hud->getTimeNode()->isVisible());
}

TEST_F(BattleHudTest, ACounterShowsWithItsFirstGainAndAllThreeKeepTheirValues) {
    ASSERT_NE(hud->getMoneyIcon(), nullptr);
    ASSERT_NE(hud->getIronIcon(), nullptr);
    ASSERT_NE(hud->getSoulIcon(), nullptr);
    EXPECT_FALSE(hud->getMoneyIcon()->isVisible());
    // Only iron is above zero, so only its icon and label appear. The hidden money label already
    // carries "0".
    scene->updateBonus(0, 3, 0);
    EXPECT_FALSE(hud->getMoneyIcon()->isVisible());
    EXPECT_FALSE(hud->getMoneyLabel()->isVisible());
    EXPECT_TRUE(hud->getIronIcon()->isVisible());
    EXPECT_TRUE(hud->getIronLabel()->isVisible());
    EXPECT_FALSE(hud->getSoulIcon()->isVisible());
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "0");
    EXPECT_EQ(hud->getIronLabel()->getString(), "3");
    scene->updateBonus(120, 3, 7);
    EXPECT_TRUE(hud->getMoneyIcon()->isVisible());
    EXPECT_TRUE(hud->getSoulLabel()->isVisible());
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "120");
    EXPECT_EQ(hud->getSoulLabel()->getString(), "7");
}

TEST_F(BattleHudTest, TheBoostIconsStandInARowWithoutGaps) {
    HeroBattlePanel* panel = hud->getHeroPanel();
    std::vector<engine::Vec2> icons;
    // The icons are picked out of the panel's children by their scale of 0.4.
    for (const auto& child : panel->getChildren())
        if (child->getScale() == 0.4f) icons.push_back(child->getPosition());
    ASSERT_EQ(icons.size(), 3u);
    // The icons stand 25 apart in x, at -36, -11 and 14, with the middle one a unit higher.
    EXPECT_EQ(icons[0], engine::Vec2(-36.f, -43.f));
    EXPECT_EQ(icons[1], engine::Vec2(-11.f, -42.f));
    EXPECT_EQ(icons[2], engine::Vec2(14.f, -43.f));
    EXPECT_EQ(panel->getLevelLabel()->getString(), std::to_string(GameContext::heroInfo->getLevel()));
}

TEST_F(BattleHudTest, TheGoSignBlinksUntilSwitchedOffAndOffTwiceIsNothing) {
    scene->enableGo(true);
    engine::Node* sign = hud->getGoSign();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->getChildrenCount(), 2u);
    // Switching on a sign that is already on builds a new one. The old pointer is only compared
    // after this, not used.
    scene->enableGo(true);
    EXPECT_NE(hud->getGoSign(), sign);
    advance(1.25f);
    EXPECT_LT(hud->getGoSign()->getOpacity(), 255);
    scene->enableGo(false);
    EXPECT_EQ(hud->getGoSign(), nullptr);
    scene->enableGo(false);
    EXPECT_EQ(hud->getGoSign(), nullptr);
}

TEST_F(BattleHudTest, ABossWarningRaisedDuringAnotherReplacesItAndOnlyTheLastPostsItsEnd) {
    scene->enableBossWarning();
    // Holding a reference keeps the replaced sprite alive, so its parent can be read and its
    // address cannot be taken by the new one.
    engine::RefPtr<engine::Sprite> first(hud->getBossWarning());
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->getPosition().x, 800.f);  // comes in from beyond the right edge
    advance(1.f);
    scene->enableBossWarning();
    EXPECT_NE(hud->getBossWarning(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
    // Now 2.5 seconds after the first warning and 1.5 after the second. The next step brings the
    // second to 2.7, and only then is the end posted.
    advance(1.5f);
    EXPECT_EQ(postedCount(EventUI::FLOW_BOSS_WARNING_END), 0);
    advance(1.2f);
    EXPECT_EQ(postedCount(EventUI::FLOW_BOSS_WARNING_END), 1);
    EXPECT_EQ(hud->getBossWarning(), nullptr);
    // Two more seconds would reveal a late end from the first warning.
    advance(2.f);
    EXPECT_EQ(postedCount(EventUI::FLOW_BOSS_WARNING_END), 1);
}

TEST_F(BattleHudTest, TheCountDownShowsThreeTwoOneAndTheFightCallThenPostsItsEndOnce) {
    scene->battleCountStart();
    engine::Label* label = hud->getCountLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "3");
    EXPECT_FLOAT_EQ(label->getScale(), 3.f);
    // Each number stands for a second; the extra 0.05 moves the check clear of the change.
    advance(1.05f);
    EXPECT_EQ(label->getString(), "2");
    advance(1.f);
    EXPECT_EQ(label->getString(), "1");
    advance(1.f);
    EXPECT_EQ(label->getString(), ResourceManager::instance().getLangData(BattleUILayer::FIGHT_CALL_TEXT));
    EXPECT_EQ(postedCount(EventUI::FLOW_COUNT_END), 0);
    advance(1.f);
    EXPECT_EQ(postedCount(EventUI::FLOW_COUNT_END), 1);
    // The counter is back at its start value once the end is posted, while the label stays until
    // battleCountEnd removes it.
    EXPECT_EQ(hud->getCountValue(), BattleUILayer::COUNT_FROM);
    advance(3.f);
    EXPECT_EQ(postedCount(EventUI::FLOW_COUNT_END), 1);
    scene->battleCountEnd();
    EXPECT_EQ(hud->getCountLabel(), nullptr);
    scene->battleCountEnd();  // none shown: nothing
}

TEST_F(BattleHudTest, TheLevelUpBannerPopsAndGoes) {
    // The banner is recognised by the child count alone: one more while it shows, the old number
    // after 2.3 seconds.
    const size_t before = hud->getChildrenCount();
    scene->updateHeroLv();
    EXPECT_EQ(hud->getChildrenCount(), before + 1);
    advance(2.3f);
    EXPECT_EQ(hud->getChildrenCount(), before);
}

TEST_F(BattleHudTest, HudAnimationsStopWhileTheBattleIsPaused) {
    scene->battleCountStart();
    scene->battlePause(false);
    // Five seconds are longer than the whole count down, so a "3" means it stood still. After
    // resuming it goes on from there and needs about a second for "2".
    advance(5.f);
    EXPECT_EQ(hud->getCountLabel()->getString(), "3");
    scene->battleResume();
    advance(1.05f);
    EXPECT_EQ(hud->getCountLabel()->getString(), "2");
}

}  // namespace
}  // namespace zol::test
