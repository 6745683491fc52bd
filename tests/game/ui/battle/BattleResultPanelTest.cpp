// The result views of a battle on the built content: the victory view's count against level 1's
// thresholds, its grade, the chest draws paid into the hero state, the leave button, the rank
// battle's variant, and the failure and time-out views' revive and way back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "OverlayFixture.h"
#include "app/Consts.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "data/ProgressRecords.h"
#include "engine/Sprite.h"
#include "progress/Reward.h"
#include "ui/battle/BattleResultPanel.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LabelIcon.h"

namespace zol::test {
namespace {

// Opens the result view with made-up battle statistics and follows it through its stages: the rows
// count up, a stamp lands, chests are drawn and the leave button goes back to the menu; the losing
// views offer their own buttons. Tests build a result, show the panel in the scene, run frames and
// tap nodes, then read labels, the hero's currencies, the tip hold count and the log. Victory
// tests call startLevel first, because the view is built from the level's record. What a draw pays
// is random, so it is checked by comparing the wallet before and after.
BattleResult resultOf(float passTime, int hpPct, int maxCombo, int dieNum, int grade = 1,
                      int resultKind = 1) {
    BattleResult result;
    result.statistics.passTime = passTime;
    result.statistics.hpPct = hpPct;
    result.statistics.maxCombo = maxCombo;
    result.statistics.dieNum = dieNum;
    result.grade = grade;
    result.resultKind = resultKind;
    return result;
}

// The hero's five currencies, to see what one draw paid.
std::vector<int> wallet() {
    const HeroInfo& hero = *GameContext::heroInfo;
    return {hero.getMoney(), hero.getSoul1(), hero.getSoul2(), hero.getIron1(), hero.getIron2()};
}

// Gives an item's place in the list wallet() returns, so the two orders must stay the same: 2000
// is the money at 0, 2111 the last entry at 4. Any other id gives -1, which must not be used as an
// index.
int itemIndex(int itemId) {
    switch (itemId) {
        case 2000:
            return 0;
        case 2100:
            return 1;
        case 2101:
            return 2;
        case 2110:
            return 3;
        case 2111:
            return 4;
        default:
            return -1;
    }
}

// Compares the whole message, so "tab 1" does not match a line that ends in "tab -1".
bool hasLine(const test_support::LogCapture& log, const std::string& message) {
    for (const auto& line : log.lines())
        if (line.message == message) return true;
    return false;
}

class BattleResultPanelTest : public OverlayTest {
protected:
    // Hands a null panel back for the test to assert on. The callback is set before the panel
    // joins the scene, so a completion cannot come before it is counted.
    BattleResultPanel* show(BattleResultPanel::RESULT_TYPE type, const BattleResult& result) {
        BattleResultPanel* panel = BattleResultPanel::create(type, result);
        if (!panel) return nullptr;
        panel->onComplete = [this] { ++completions; };
        panel->setPosition(VisibleRect::center());
        scene->addChild(panel);
        return panel;
    }
    // Runs frames until the stamp starts the count (the banner, the title and the stamp's wait).
    static void untilCounting(const BattleResultPanel& panel) {
        // At most 100 frames, about 1.7 seconds. If the count has not begun by then the loop
        // simply ends, and the checks that follow have to notice.
        for (int i = 0; i < 100 && !panel.isCounting(); ++i) director()->mainLoop(1.f / 60.f);
    }
    // The node's local origin in world coordinates, which is the point the tests tap.
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2::ZERO);
    }
    // The reward nodes the draws added (z 100), in the order they came.
    static std::vector<engine::Node*> rewardNodes(const BattleResultPanel& panel) {
        std::vector<engine::Node*> nodes;
        for (const auto& child : panel.getChildren())
            if (child->getLocalZOrder() == 100) nodes.push_back(child.get());
        return nodes;
    }
    // The first LabelIcon among the children, or null when the reward node has none.
    static const LabelIcon* iconOf(const engine::Node* rewardNode) {
        for (const auto& child : rewardNode->getChildren())
            if (auto* icon = dynamic_cast<const LabelIcon*>(child.get())) return icon;
        return nullptr;
    }
    std::string lang(int id) const { return ResourceManager::instance().getLangData(id); }

    // The texts each value row showed, one entry per change, from the view's start to the end of
    // its count.
    struct Shown {
        std::vector<std::string> time, hp, combo, die;
    };
    static Shown countUp(const BattleResultPanel& panel) {
        Shown shown;
        // Adds a text only when it differs from the last one noted, so a value that stands for
        // many frames appears once.
        auto note = [](std::vector<std::string>& seen, const engine::Label* label) {
            if (seen.empty() || seen.back() != label->getString()) seen.push_back(label->getString());
        };
        // The panel is not counting at first either, so the loop needs to know that the count has
        // begun before its end can stop it. The limit of 400 frames, some 6.7 seconds, covers a
        // count that never starts.
        bool started = false;
        for (int i = 0; i < 400 && (!started || panel.isCounting()); ++i) {
            note(shown.time, panel.getTimeLabel());
            note(shown.hp, panel.getHpLabel());
            note(shown.combo, panel.getComboLabel());
            note(shown.die, panel.getDieLabel());
            director()->mainLoop(1.f / 60.f);
            started = started || panel.isCounting();
        }
        // The last frame may have changed a row after it was read, so the final texts are noted
        // once more.
        note(shown.time, panel.getTimeLabel());
        note(shown.hp, panel.getHpLabel());
        note(shown.combo, panel.getComboLabel());
        note(shown.die, panel.getDieLabel());
        return shown;
    }

    // A counter and not a flag, so that a second completion would show.
    int completions = 0;
};

TEST_F(BattleResultPanelTest, TheTimeRowCountsUpInSixSecondStepsToTheTruncatedTime) {
    startLevel();
    // Of 75.4 seconds 75 are shown. Twelve steps of six reach 72, or 01:12, and the next would be
    // 78, so it stops at 01:15 instead.
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(75.4f, 0, 0, 0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTimeLabel()->getString(), "00:00");
    const Shown shown = countUp(*panel);
    const std::vector<std::string> expected = {"00:00", "00:06", "00:12", "00:18", "00:24", "00:30", "00:36",
                                               "00:42", "00:48", "00:54", "01:00", "01:06", "01:12", "01:15"};
    EXPECT_EQ(shown.time, expected);
    // Health 0 and no deaths are final from the first counted frame.
    EXPECT_EQ(shown.hp, (std::vector<std::string>{"0", "0%"}));
    EXPECT_EQ(shown.die, (std::vector<std::string>{"0"}));
    advance(1.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(BattleResultPanelTest, EveryRowStepsAtItsOwnPaceToItsFinalValueAndTheCountCompletesOnce) {
    startLevel();
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(12.9f, 7, 8, 3));
    ASSERT_TRUE(panel);
    // The steps are 6 seconds, 2 %, 3 combo and 1 death per count. Health 7 goes 2, 4, 6 and then
    // 7, since 8 would pass the final value. Health takes four steps and time only two, so the
    // count lasts as long as its slowest row.
    const Shown shown = countUp(*panel);
    EXPECT_EQ(shown.time, (std::vector<std::string>{"00:00", "00:06", "00:12"}));
    EXPECT_EQ(shown.hp, (std::vector<std::string>{"0", "2%", "4%", "6%", "7%"}));
    EXPECT_EQ(shown.combo, (std::vector<std::string>{"0", "3", "6", "8"}));
    EXPECT_EQ(shown.die, (std::vector<std::string>{"0", "1", "2", "3"}));
    advance(1.f);
    EXPECT_EQ(completions, 1);
}

// Level 1: at most 0 deaths, 141 s, at least 13 combo and 50 % health.
TEST_F(BattleResultPanelTest, AValueIsGoldWhenItsThresholdIsMetAndRedWhenMissed) {
    startLevel();
    const engine::Color4B red(255, 0, 0, 255);
    struct Case {
        BattleResult result;
        const char* row;
        bool missed;
    };
    // The pairs sit on a limit and just past it: meeting it exactly is enough. The time is
    // compared before it is cut to whole seconds, so 141.5 misses although it would be shown as
    // 141.
    const std::vector<Case> cases = {
        {resultOf(141.f, 100, 20, 0), "time", false},  {resultOf(141.5f, 100, 20, 0), "time", true},
        {resultOf(60.f, 50, 20, 0), "health", false},  {resultOf(60.f, 49, 20, 0), "health", true},
        {resultOf(60.f, 100, 13, 0), "combo", false},  {resultOf(60.f, 100, 12, 0), "combo", true},
        {resultOf(60.f, 100, 20, 0), "deaths", false}, {resultOf(60.f, 100, 20, 1), "deaths", true},
    };
    for (const Case& c : cases) {
        // The panel is not added to the scene and no frame runs, so the colours must already be
        // right after create.
        BattleResultPanel* panel = BattleResultPanel::create(BattleResultPanel::RESULT_SUCCESS, c.result);
        ASSERT_TRUE(panel);
        const std::string row = c.row;
        engine::Label* label = row == "time"     ? panel->getTimeLabel()
                               : row == "health" ? panel->getHpLabel()
                               : row == "combo"  ? panel->getComboLabel()
                                                 : panel->getDieLabel();
        EXPECT_EQ(label->getTextColor(), c.missed ? red : Consts::TUHAO_GOLD)
            << row << " missed " << c.missed;
        // The other rows of these cases all meet their thresholds.
        for (engine::Label* other :
             {panel->getTimeLabel(), panel->getHpLabel(), panel->getComboLabel(), panel->getDieLabel()})
            if (other != label) {
                EXPECT_EQ(other->getTextColor(), Consts::TUHAO_GOLD) << row;
            }
    }
}

TEST_F(BattleResultPanelTest, TheStampIsTheGradeSpriteScalingDownFromSix) {
    startLevel();
    // The last two arguments are grade 0 and result kind 1; the grade picks the sprite frame
    // Result/0.png.
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0, 0, 1));
    ASSERT_TRUE(panel);
    untilCounting(*panel);
    const engine::Sprite* stamp = nullptr;
    for (const auto& child : panel->getChildren()) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        // Read just as the count begins, when the stamp has barely started to shrink from 6, so a
        // scale above 5 finds it.
        if (sprite && sprite->getScale() > 5.f) stamp = sprite;
    }
    ASSERT_TRUE(stamp) << "no stamp at scale 6";
    EXPECT_EQ(stamp->getSpriteFrame(),
              engine::SpriteFrameCache::instance().getSpriteFrameByName("Result/0.png"));
    EXPECT_EQ(stamp->getPosition(), engine::Vec2(200.f, 0.f));
    advance(1.1f);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.f);
}

TEST_F(BattleResultPanelTest, WithoutALevelRecordTheVictoryViewStaysEmptyAndNeverCompletes) {
    // Without startLevel there is no level record. The panel is still created, but with no
    // children, and it does not start counting.
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    advance(3.f);
    EXPECT_FALSE(panel->isCounting());
    EXPECT_EQ(completions, 0);
}

TEST_F(BattleResultPanelTest, OneDrawPaysOneRewardOnceAndPlacesTheLeaveButton) {
    startLevel();
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0, 1, 1));
    ASSERT_TRUE(panel);
    // The view holds tips back while it is open; the tests of the leave button and of a removed
    // panel follow this count down.
    EXPECT_EQ(ActionCaster::instance().tipHoldCount(), 1);
    EXPECT_EQ(panel->getLottoTotal(), 1);
    // Text 42 has a placeholder |0| for the number of draws left.
    std::string oneLeft = lang(42);
    strreplace(oneLeft, "|0|", "1");
    EXPECT_EQ(panel->getLottoLabel()->getString(), oneLeft);
    EXPECT_FALSE(panel->isEndButtonShown());

    const std::vector<int> before = wallet();
    tap(worldOf(panel->getChest(2)));
    EXPECT_TRUE(panel->getChest(2)->isSelected());
    EXPECT_EQ(panel->getLottoChances(), 0);
    // The last chance is spent and the leave button is there right after the tap, before the
    // reward has finished its flight.
    EXPECT_TRUE(panel->isEndButtonShown());
    ASSERT_TRUE(panel->getLeaveButton());

    const std::vector<engine::Node*> rewards = rewardNodes(*panel);
    ASSERT_EQ(rewards.size(), 1u);
    const LabelIcon* icon = iconOf(rewards[0]);
    ASSERT_TRUE(icon);
    const std::vector<int> after = wallet();
    // Exactly one currency may differ, and the icon must name the amount really paid: a gain of 5
    // would have to read "X5".
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        std::string count("X");
        count += std::to_string(after[i] - before[i]);
        EXPECT_EQ(icon->getSubLabel()->getString(), count);
    }
    EXPECT_EQ(changed, 1) << "one reward, paid once";
    // The reward flies to the single slot.
    advance(1.1f);
    EXPECT_EQ(rewards[0]->getPosition(), engine::Vec2(-295.f, 0.f));

    // No draw is left: other chests stay closed, the opened one does nothing again.
    tap(worldOf(panel->getChest(0)));
    tap(worldOf(panel->getChest(2)));
    EXPECT_FALSE(panel->getChest(0)->isSelected());
    EXPECT_EQ(wallet(), after);
    EXPECT_EQ(rewardNodes(*panel).size(), 1u);
    std::string noneLeft = lang(42);
    strreplace(noneLeft, "|0|", "0");
    EXPECT_EQ(panel->getLottoLabel()->getString(), noneLeft);
}

TEST_F(BattleResultPanelTest, AFirstBestWinDrawsTwiceTheSecondFromTheSpecialTable) {
    startLevel();
    HeroInfo& hero = *GameContext::heroInfo;
    // Called before the record is updated, and the assertion below confirms that this win counts
    // as a first pass. The view then grants a second draw.
    hero.setUpPreLevel();
    hero.updateLevelRecord(1, 0, 20, 30.f);
    ASSERT_TRUE(hero.isFirstPass());
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0, 0, 2));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLottoTotal(), 2);
    std::string oneLeft = lang(42);
    strreplace(oneLeft, "|0|", "1");
    EXPECT_EQ(panel->getLottoLabel()->getString(), oneLeft) << "two draws are announced as one";

    const ResourceManager& tables = ResourceManager::instance();
    // A table's rewards as pairs of item and amount. The draw is random, so the tests can only ask
    // whether the pair belongs to the table.
    auto pool = [&](int id) {
        std::set<std::pair<int, int>> items;
        const LottoData* lotto = tables.getLottoData(id);
        for (int i = 0; i < lotto->itemCount; ++i)
            items.insert({lotto->items[i].itemId, lotto->items[i].itemNum});
        return items;
    };
    const LevelData* level1 = tables.getLevelData(1);
    // Finds the one currency that changed and by how much, or (0, 0) when nothing was paid. It
    // asks only for the five ids that itemIndex knows, so the cast from a negative index does not
    // happen.
    auto drawnOf = [](const std::vector<int>& before, const std::vector<int>& after) {
        for (int id : {2000, 2100, 2101, 2110, 2111}) {
            const auto i = static_cast<size_t>(itemIndex(id));
            if (after[i] != before[i]) return std::make_pair(id, after[i] - before[i]);
        }
        return std::make_pair(0, 0);
    };

    std::vector<int> before = wallet();
    tap(worldOf(panel->getChest(0)));
    const auto first = drawnOf(before, wallet());
    // The first draw comes from the level's lotto table, the second, further down, from lottoS.
    EXPECT_TRUE(pool(level1->lotto).count(first)) << first.first << " x" << first.second;
    EXPECT_EQ(panel->getLottoChances(), 1);
    // A chance is left, so leaving is not offered yet.
    EXPECT_FALSE(panel->isEndButtonShown());
    // In this time the chests close again, the text changes to 103 and askFirst is set on every
    // chest.
    advance(1.1f);
    EXPECT_EQ(panel->getLottoLabel()->getString(), lang(103));
    for (int i = 0; i < BattleResultPanel::CHEST_COUNT; ++i) {
        EXPECT_FALSE(panel->getChest(i)->isSelected()) << i;
        EXPECT_TRUE(panel->getChest(i)->askFirst) << i;
    }

    before = wallet();
    tap(worldOf(panel->getChest(0)));  // the same chest again, closed by the reset
    const auto second = drawnOf(before, wallet());
    EXPECT_TRUE(pool(level1->lottoS).count(second)) << second.first << " x" << second.second;
    EXPECT_EQ(panel->getLottoChances(), 0);
    EXPECT_TRUE(panel->isEndButtonShown());
    advance(1.1f);
    const std::vector<engine::Node*> rewards = rewardNodes(*panel);
    ASSERT_EQ(rewards.size(), 2u);
    // Two rewards stand at -330 and -260, evenly around -295, the place of a single reward.
    EXPECT_EQ(rewards[0]->getPosition(), engine::Vec2(-330.f, 0.f));
    EXPECT_EQ(rewards[1]->getPosition(), engine::Vec2(-260.f, 0.f));
}

TEST_F(BattleResultPanelTest, ARepeatedBestWinGrantsOneDrawAndOneSlot) {
    startLevel();
    // Grade 0 and kind 2 are the same as in the first best win above. Only this flag differs, and
    // it brings the draws down from two to one.
    ASSERT_FALSE(GameContext::heroInfo->isFirstPass());
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0, 0, 2));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLottoTotal(), 1);
    EXPECT_EQ(panel->getLottoChances(), 1);
    // Counts the slot markers by their sprite frame: a view with one draw must not show the two
    // places of a first win.
    int markers = 0;
    for (const auto& child : panel->getChildren()) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        if (sprite && sprite->getSpriteFrame() == engine::SpriteFrameCache::instance().getSpriteFrameByName(
                                                      "Icon/weaponIconUp.png")) {
            ++markers;
            EXPECT_EQ(sprite->getPosition(), engine::Vec2(-295.f, 0.f));
        }
    }
    EXPECT_EQ(markers, 1);
}

TEST_F(BattleResultPanelTest, TheLeaveButtonReleasesTheTipsOnceAndLeavesAfterTwoSeconds) {
    startLevel();
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0));
    ASSERT_TRUE(panel);
    // The hold count is 2 from here on. Leaving may give back only the panel's own hold, even when
    // the button is tapped twice.
    ActionCaster::instance().holdTips();  // someone else's hold stays
    tap(worldOf(panel->getChest(1)));
    ASSERT_TRUE(panel->getLeaveButton());
    test_support::LogCapture log;
    tap(worldOf(panel->getLeaveButton()));
    tap(worldOf(panel->getLeaveButton()));
    EXPECT_EQ(ActionCaster::instance().tipHoldCount(), 1);
    // Checked on both sides of the two-second delay, at 1.9 and 2.1.
    advance(1.9f);
    EXPECT_FALSE(hasLine(log, "back to the menu, tab -1")) << log.text();
    advance(0.2f);
    int leaves = 0;
    // Matches the beginning of the message, so a second departure would be counted whatever tab it
    // names.
    for (const auto& line : log.lines()) leaves += line.message.rfind("back to the menu", 0) == 0;
    EXPECT_EQ(leaves, 1) << log.text();
    EXPECT_TRUE(hasLine(log, "back to the menu, tab -1")) << log.text();
}

TEST_F(BattleResultPanelTest, APanelGoneWithoutLeavingLetsTheTipsGo) {
    startLevel();
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(ActionCaster::instance().tipHoldCount(), 1);
    panel->removeFromParent();
    // Removing the panel may leave a reference in the pool. Clearing it lets the panel be
    // destroyed now, and with it goes its hold on the tips.
    engine::AutoreleasePool::instance().clear();
    EXPECT_EQ(ActionCaster::instance().tipHoldCount(), 0);
}

TEST_F(BattleResultPanelTest, ARankBattleShowsTheScoreNoDrawAndLeavesByItself) {
    startLevel();
    // Has to come before the panel is made: it turns the same result into a rank battle, with no
    // chests, no draw text and no hold on the tips.
    ASSERT_TRUE(LeaderboardManager::instance().startBattle(0));
    test_support::LogCapture log;
    BattleResultPanel* panel = show(BattleResultPanel::RESULT_SUCCESS, resultOf(30.f, 90, 20, 0));
    ASSERT_TRUE(panel);
    for (int i = 0; i < BattleResultPanel::CHEST_COUNT; ++i) EXPECT_FALSE(panel->getChest(i)) << i;
    EXPECT_FALSE(panel->getLottoLabel());
    EXPECT_EQ(ActionCaster::instance().tipHoldCount(), 0);
    untilCounting(*panel);
    const std::string score =
        std::to_string(LeaderboardManager::instance().calScore(panel->getResult().statistics));
    bool scoreShown = false;
    for (const auto& child : panel->getChildren()) {
        auto* label = dynamic_cast<const engine::Label*>(child.get());
        // The score is found by its position, (200, 0), where the normal victory view places its
        // stamp.
        if (label && label->getPosition() == engine::Vec2(200.f, 0.f))
            scoreShown = label->getString() == score;
    }
    EXPECT_TRUE(scoreShown) << score;
    // No button is tapped here. After 3.5 seconds nothing has happened, and by 4.5 the view has
    // left on its own, to tab 1 and not to -1.
    advance(3.5f);
    EXPECT_FALSE(hasLine(log, "back to the menu, tab 1")) << log.text();
    advance(1.f);
    EXPECT_TRUE(hasLine(log, "back to the menu, tab 1")) << log.text();
}

// (result type, revive text) on a first run.
class LoseViewTest : public BattleResultPanelTest,
                     public ::testing::WithParamInterface<std::tuple<BattleResultPanel::RESULT_TYPE, int>> {};

TEST_P(LoseViewTest, AFirstRunOffersTheReviveWhichCompletesTheView) {
    const auto [type, reviveText] = GetParam();
    test_support::LogCapture log;
    // An empty result is enough, since these tests look only at the buttons and where they lead.
    BattleResultPanel* panel = show(type, BattleResult{});
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->getReviveButton());
    EXPECT_EQ(panel->getReviveButton()->getLabel()->getString(), lang(reviveText));
    advance(2.5f);
    tap(worldOf(panel->getReviveButton()));
    // Reviving completes the view and writes no menu line, so the two lines counted below come
    // from the restart and close buttons.
    EXPECT_EQ(completions, 1);
    tap(worldOf(panel->getRestartButton()));
    tap(worldOf(panel->getCloseButton()));
    int toChoice = 0;
    for (const auto& line : log.lines()) toChoice += line.message == "back to the menu, tab -1";
    EXPECT_EQ(toChoice, 2) << log.text();
}

TEST_P(LoseViewTest, AfterTheFirstLevelWasWonThereIsNoReviveAndBothButtonsGoToTheUpgrades) {
    const auto [type, reviveText] = GetParam();
    (void)reviveText;
    // A recorded win of level 1 ends the first run. It must be in place before the panel is made,
    // as it decides whether there is a revive button.
    GameContext::heroInfo->updateLevelRecord(1, 2, 10, 100.f);
    ASSERT_GE(GameContext::heroInfo->getLevelProgress(), 1);
    test_support::LogCapture log;
    BattleResultPanel* panel = show(type, BattleResult{});
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->getReviveButton());
    advance(2.5f);
    tap(worldOf(panel->getRestartButton()));
    tap(worldOf(panel->getCloseButton()));
    int toUpgrades = 0;
    for (const auto& line : log.lines()) toUpgrades += line.message == "back to the menu, tab 1";
    EXPECT_EQ(toUpgrades, 2) << log.text();
    // Both buttons only lead to the menu; completing the view is left to the revive, which is
    // absent here.
    EXPECT_EQ(completions, 0);
}

// Runs both tests for both losing views, four runs in all. Each result type is paired with the id
// of its revive text, 5 for a failure and 70 for a time-out.
INSTANTIATE_TEST_SUITE_P(FailureAndTimeout, LoseViewTest,
                         ::testing::Values(std::make_tuple(BattleResultPanel::RESULT_FAILED, 5),
                                           std::make_tuple(BattleResultPanel::RESULT_TIMEOUT, 70)));

}  // namespace
}  // namespace zol::test
