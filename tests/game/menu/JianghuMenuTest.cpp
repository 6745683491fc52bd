// The martial-world tab on the built assets: the achievement pages, the rank board and the hero's
// own rank for a given score, the rank list's drags, flings and taps through the dispatcher, and
// the tier path lit by the score and starting rank battles.
#include <cmath>

#include "WorldFixture.h"
#include "app/Utils.h"
#include "app/VisibleRect.h"
#include "engine/Sprite.h"
#include "ui/menu/AchieveItem.h"
#include "ui/menu/RankBattleItem.h"
#include "ui/menu/RankItem.h"
#include "ui/menu/RankList.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/PageTurner.h"
#include "ui/widgets/ProgressBar.h"

namespace {

using engine::Vec2;
using zol::JianghuMenu;
using zol::LeaderboardManager;
using zol::RankList;

using JianghuMenuTest = WorldMenuTest;

// The pointer is dereferenced without a check, so an id has to be in the table. The ids asked for
// here run from 1 to 24: six pages of four rows, and the last row of page 5 is 5 * 4 + 3 + 1 = 24.
const zol::Achievement& achievement(int id) {
    return *zol::AchievementManager::instance().getAchievement(id);
}

int listedCount() {
    return static_cast<int>(LeaderboardManager::instance().listedOpponents().size());
}

TEST_F(JianghuMenuTest, TheTabShowsTheMenuAndItsFirstAchievementPage) {
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isRunning());
    EXPECT_EQ(menu->getPosition(), zol::VisibleRect::center() + Vec2(0.f, 30.f));
    EXPECT_EQ(menu->getAchievePage(), 0);
    // Rows count from 0 and achievement ids from 1, so row 0 of page 0 is id 1 and row 3 is id 4.
    for (int i = 0; i < JianghuMenu::ACHIEVES_PER_PAGE; ++i)
        EXPECT_EQ(menu->getAchieveItem(i)->getNameLabel()->getString(), achievement(i + 1).name) << i;
}

TEST_F(JianghuMenuTest, ARowShowsItsAchievementsProgressTargetAndStars) {
    struct Case {
        int value;
        std::string progress;
        int target;
        int stars;
    };
    const zol::Achievement& kills = achievement(1);
    // The target is the next level not reached yet, and a star stands for a level passed. Once the
    // third is passed the target stays at level3, so the progress text may show a value above its
    // target.
    const Case cases[] = {
        {0, "0/" + std::to_string(kills.level1), kills.level1, 0},
        {kills.level1 + 5, std::to_string(kills.level1 + 5) + "/" + std::to_string(kills.level2),
         kills.level2, 1},
        {kills.level3 + 1, std::to_string(kills.level3 + 1) + "/" + std::to_string(kills.level3),
         kills.level3, 3},
    };
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        zol::AchievementManager::initAchievement(*zol::AchievementManager::instance().getAchievement(1),
                                                 c.value);
        // Setting the value does not touch the row on screen. Showing page 0 again, although it is
        // already the current page, is what fills the rows from the new value.
        menu->pageAchieveUI(0);
        zol::AchieveItem* row = menu->getAchieveItem(0);
        EXPECT_EQ(row->getProgressLabel()->getString(), c.progress) << c.value;
        // strreplace edits the string it is given, so it works on a copy; the table's own text has
        // to keep its {0} for the next case.
        std::string desc = kills.desc;
        EXPECT_EQ(row->getDescLabel()->getString(), zol::strreplace(desc, "{0}", std::to_string(c.target)));
        // A star not earned is a null slot, and stars fill from slot 0: with one star, slot 0 is
        // set and slots 1 and 2 are null.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(row->getStar(s) != nullptr, s < c.stars) << c.value << " star " << s;
        ASSERT_NE(row->getMark(), nullptr);
    }
}

TEST_F(JianghuMenuTest, ThePageColumnTurnsThroughSixPagesOfFour) {
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    zol::PageTurner* turner = menu->getPageTurner();
    // Page 0 is showing already, so the first tap has to lead to page 1. A missed turn ends the
    // test here, since the row checks below would then compare against the wrong ids.
    for (int page = 1; page < JianghuMenu::ACHIEVE_PAGES; ++page) {
        tap(7, onScreen(turner->getDownArrow()));
        frameStep();
        ASSERT_EQ(menu->getAchievePage(), page);
        for (int i = 0; i < JianghuMenu::ACHIEVES_PER_PAGE; ++i)
            EXPECT_EQ(menu->getAchieveItem(i)->getNameLabel()->getString(),
                      achievement(page * 4 + i + 1).name)
                << "page " << page << " row " << i;
    }
    // Past the last page nothing turns; page 6 would show ids the table does not have.
    tap(7, onScreen(turner->getDownArrow()));
    EXPECT_EQ(menu->getAchievePage(), 5);
    // This goes past the arrow and asks for the page by index. Page 6 would need ids from 25, so
    // the call has to leave the rows alone: the first one still shows 5 * 4 + 1 = 21.
    menu->pageAchieveUI(6);
    EXPECT_EQ(menu->getAchieveItem(0)->getNameLabel()->getString(), achievement(21).name) << "left as it was";
}

TEST_F(JianghuMenuTest, TheBoardListsTheOpponentsAndAHeroWithoutAScoreHasNoRank) {
    // The checks below index the opponents up to 49, so a list too short to fill the board has to
    // end the test before that.
    ASSERT_GE(listedCount(), JianghuMenu::ROWS);
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    const auto& listed = LeaderboardManager::instance().listedOpponents();
    // The first two rows, one in the middle and the last one stand for the whole board.
    for (int i : {0, 1, 25, 49}) {
        EXPECT_EQ(menu->getRankItem(i)->getNameLabel()->getString(), listed[static_cast<size_t>(i)]->charName)
            << i;
        EXPECT_EQ(menu->getRankItem(i)->getScoreLabel()->getString(),
                  std::to_string(listed[static_cast<size_t>(i)]->baseValue));
    }
    EXPECT_EQ(menu->getRankItem(0)->getRankLabel()->getString(), "1");
    EXPECT_EQ(menu->getSelfRankLabel()->getString(), "");
    EXPECT_EQ(menu->getSelfScoreLabel()->getString(), "0");
    RankList* list = menu->getRankList();
    // The distance the content can travel: fifty rows of 28 points make 1400, and 182 less leaves
    // 1218.
    EXPECT_FLOAT_EQ(list->getMaxY() - list->getMinY(), 50.f * 28.f - 182.f);
    // The content sits at its lowest position when the first row shows, and moves up, to larger y,
    // to bring in later rows.
    EXPECT_FLOAT_EQ(list->getContent()->getPositionY(), list->getMinY()) << "first row at the top";
}

TEST_F(JianghuMenuTest, AScoreOnTheBoardPutsTheHeroInItsRowAndOneBelowItGivesAnEstimate) {
    // This reference is read again after the hero's score is set. The list holds the opponents
    // alone; the hero is merged in on the board, which is why listed[10] turns up in row 11 below.
    const auto& listed = LeaderboardManager::instance().listedOpponents();
    ASSERT_GE(listedCount(), JianghuMenu::ROWS);
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    // Between the 10th and the 11th listed scores: the hero is 11th and the 50th opponent drops out.
    const int score = listed[10]->baseValue + 1;
    // There has to be a gap between the two scores. If the 10th were just one point above the
    // 11th, the hero would tie with it and the expected rank would no longer be certain.
    ASSERT_LT(score, listed[9]->baseValue);
    LeaderboardManager::instance().setSelfScore(0, score);
    // The rows are checked on a page opened after the score was set, and the pointer is taken anew
    // with it.
    menu = reopenWorld();
    // Row 10 is the 11th place, as rows count from 0. From there on the opponents sit one row
    // lower than in their own list: listed[10] in row 11, listed[48] in row 49, and listed[49] has
    // no row left.
    EXPECT_EQ(menu->getRankItem(10)->getNameLabel()->getString(), lang(88));
    EXPECT_EQ(menu->getRankItem(10)->getScoreLabel()->getString(), std::to_string(score));
    EXPECT_EQ(menu->getRankItem(11)->getNameLabel()->getString(), listed[10]->charName);
    EXPECT_EQ(menu->getRankItem(49)->getNameLabel()->getString(), listed[48]->charName);
    EXPECT_EQ(menu->getSelfRankLabel()->getString(), "11");
    EXPECT_EQ(menu->getSelfScoreLabel()->getString(), std::to_string(score));

    const int low = listed[49]->baseValue - 1;  // beats nobody
    // This score is lower than the one set before, so the setter has to take it as it is and not
    // keep the better of the two.
    LeaderboardManager::instance().setSelfScore(0, low);
    menu = reopenWorld();
    // The estimate's exact value is left to the manager. What is held here is that it lies beyond
    // the fifty listed places and that the label shows the same number.
    const int estimate = LeaderboardManager::instance().getSelfRank(0);
    EXPECT_GT(estimate, 50);
    EXPECT_EQ(menu->getSelfRankLabel()->getString(), std::to_string(estimate));
    EXPECT_EQ(menu->getRankItem(49)->getNameLabel()->getString(), listed[49]->charName);
}

// --- the rank list under a finger ---

class RankListTest : public WorldMenuTest {
protected:
    void SetUp() override {
        WorldMenuTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before the world is opened.
        if (IsSkipped() || HasFatalFailure()) return;
        menu = openWorld();
        ASSERT_NE(menu, nullptr);
        list = menu->getRankList();
    }
    float y() const { return list->getContent()->getPositionY(); }
    // A point of the list's view on the screen, by its place in the view (0..1 each way).
    Vec2 inView(float fx, float fy) const {
        // The view's rectangle is in the list's own space, hence the conversion. Fractions count
        // from the bottom left corner, and one above 1 gives a point beyond the view, which a test
        // below uses.
        const engine::Rect& v = list->getViewRect();
        return list->convertToWorldSpace(
            Vec2(v.getMinX() + v.size.width * fx, v.getMinY() + v.size.height * fy));
    }
    // A finger moving by dy over the frames given, one touch sample a frame, then lifted.
    void fling(const Vec2& from, float dy, int frames) {
        touches()->handleTouchBegan(3, from);
        // A frame passes before each sample, so the list sees time go by and can work out a speed.
        // The last sample is already at the full dy, and lifting the finger there adds no
        // distance: 170 points over 6 frames is about 28 a sample.
        for (int i = 1; i <= frames; ++i) {
            frameStep();
            touches()->handleTouchMoved(
                3, from + Vec2(0.f, dy * static_cast<float>(i) / static_cast<float>(frames)));
        }
        touches()->handleTouchEnded(3, from + Vec2(0.f, dy));
    }
    JianghuMenu* menu = nullptr;
    RankList* list = nullptr;
};

TEST_F(RankListTest, ADragFollowsTheFingerAfterFivePointsOfSlack) {
    const float start = y();
    const Vec2 from = inView(0.5f, 0.3f);
    touches()->handleTouchBegan(3, from);
    // Exactly five points still count as slack; the list starts to move beyond that.
    touches()->handleTouchMoved(3, from + Vec2(0.f, 5.f));
    EXPECT_FLOAT_EQ(y(), start) << "five points are slack";
    touches()->handleTouchMoved(3, from + Vec2(0.f, 40.f));
    // The slack is a threshold and is not taken off the distance: at 40 points the list has moved
    // 40, not 35.
    EXPECT_FLOAT_EQ(y(), start + 40.f);
    touches()->handleTouchMoved(3, from + Vec2(0.f, 20.f));
    EXPECT_FLOAT_EQ(y(), start + 20.f) << "and back down with the finger";
    touches()->handleTouchEnded(3, from + Vec2(0.f, 20.f));
}

TEST_F(RankListTest, ASlowFingerMovesTheListAsFarAsAFastOne) {
    const float start = y();
    const Vec2 from = inView(0.5f, 0.2f);
    touches()->handleTouchBegan(3, from);
    for (int i = 1; i <= 30; ++i) {
        frameStep();
        // Two points a frame is below the slack. The distance therefore has to be measured from
        // where the finger went down; measured from one sample to the next, it would stay within
        // the slack and the list would not move.
        touches()->handleTouchMoved(3, from + Vec2(0.f, 2.f * static_cast<float>(i)));
    }
    EXPECT_GT(y() - start, 60.f - RankList::DRAG_SLACK - 1.f);
    EXPECT_LE(y() - start, 60.f);
    touches()->handleTouchEnded(3, from + Vec2(0.f, 60.f));
}

TEST_F(RankListTest, AFlingStartsCappedAndDeceleratesToAStopWithinASecond) {
    const float start = y();
    fling(inView(0.5f, 0.05f), 170.f, 6);  // 170 points in 0.1 s: capped at 1000 points a second
    EXPECT_TRUE(list->isInertiaRunning());
    EXPECT_FLOAT_EQ(list->getInertiaSpeed(), RankList::MAX_SPEED);
    // The position at release is the zero for the distances below, so that the 170 points of the
    // drag are not counted as inertia.
    const float released = y();
    EXPECT_NEAR(released - start, 170.f, 0.01f);
    advance(0.5f);
    const float half = y() - released;
    EXPECT_TRUE(list->isInertiaRunning());
    // The two waits add up to 1.05 s. From 1000 points a second, a stop after 500 points means
    // slowing by 1000 a second each second, so the list rests after 1 s.
    advance(0.55f);
    EXPECT_FALSE(list->isInertiaRunning()) << "stopped within a second";
    const float total = y() - released;
    // v * v / 2a = 500 points, three quarters of it in the first half second.
    EXPECT_NEAR(total, 500.f, 20.f);
    // After half a second: 1000 * 0.5 - 1000 * 0.5 * 0.5 / 2 = 375. The margin of 20 leaves room
    // for moving in whole frames.
    EXPECT_NEAR(half, 375.f, 20.f);
}

TEST_F(RankListTest, AFlingDownAtTheTopStaysAndOneTowardsTheEndStopsThereAtOnce) {
    const float top = y();
    fling(inView(0.5f, 0.9f), -150.f, 6);
    EXPECT_FLOAT_EQ(y(), top);
    // Inertia may start at the release even though the list cannot move. It is given a few frames
    // to meet the end and stop.
    advance(0.1f);
    EXPECT_FALSE(list->isInertiaRunning()) << "the end stopped it";
    // The list is put 100 points short of its end, so a drag of 150 would overshoot by 50 if the
    // end did not hold it.
    list->getContent()->setPositionY(list->getMaxY() - 100.f);
    fling(inView(0.5f, 0.05f), 150.f, 6);
    advance(0.2f);
    EXPECT_FLOAT_EQ(y(), list->getMaxY());
    EXPECT_FALSE(list->isInertiaRunning());
}

TEST_F(RankListTest, ATapMovesNothingAndATouchShorterThanAFrameFlingsNothing) {
    const float start = y();
    const Vec2 at = inView(0.5f, 0.5f);
    touches()->handleTouchBegan(3, at);
    // Some time has to pass, so that it is the short distance, three points and within the slack,
    // that rules out a fling and not a missing duration.
    advance(0.1f);
    touches()->handleTouchMoved(3, at + Vec2(0.f, 3.f));
    touches()->handleTouchEnded(3, at + Vec2(0.f, 3.f));
    EXPECT_FALSE(list->isInertiaRunning()) << "a tap is not a fling";
    advance(0.2f);
    EXPECT_FLOAT_EQ(y(), start);

    // No frame runs from here to the release, so there is no time to divide the 60 points by. The
    // list follows the drag but must not start any inertia.
    touches()->handleTouchBegan(3, at);
    touches()->handleTouchMoved(3, at + Vec2(0.f, 60.f));
    touches()->handleTouchEnded(3, at + Vec2(0.f, 60.f));
    EXPECT_FLOAT_EQ(y(), start + 60.f) << "the drag itself moves";
    EXPECT_FALSE(list->isInertiaRunning()) << "no time passed";
}

TEST_F(RankListTest, ATouchOutsideTheViewIsNotTheLists) {
    const float start = y();
    // A fifth of the view's height above its top edge. The 50 points that follow are well past the
    // slack, so the list would move if it had taken the touch.
    const Vec2 outside = inView(0.5f, 1.2f);
    touches()->handleTouchBegan(3, outside);
    touches()->handleTouchMoved(3, outside + Vec2(0.f, 50.f));
    touches()->handleTouchEnded(3, outside + Vec2(0.f, 50.f));
    EXPECT_FLOAT_EQ(y(), start);
    EXPECT_FALSE(list->isTouching());
}

TEST_F(RankListTest, AListShorterThanItsViewDoesNotMove) {
    list->setSize(3.f * JianghuMenu::ROW_HEIGHT);
    const float top = y();
    // With all rows in view there is no travel. The range closes to a single position; it must not
    // turn over, with the maximum below the minimum.
    EXPECT_FLOAT_EQ(list->getMaxY(), list->getMinY());
    for (float dy : {80.f, -80.f}) {
        fling(inView(0.5f, 0.5f), dy, 6);
        advance(0.3f);
        EXPECT_FLOAT_EQ(y(), top) << dy;
    }
}

// --- the tier path ---

TEST_F(JianghuMenuTest, TheScoreLightsThePathUpToItsTier) {
    const zol::ResourceManager& tables = zol::ResourceManager::instance();
    // The last tier's row is needed by the cases and by the count of lines below, so its absence
    // ends the test before it is read.
    ASSERT_NE(tables.getRankData(4), nullptr);
    struct Case {
        int score;
        int current;
    };
    const Case cases[] = {
        {0, 0},
        {tables.getRankData(0)->base, 0},      // a base not beaten yet
        {tables.getRankData(1)->base + 1, 2},  // past two tiers
        {tables.getRankData(4)->base + 1, 4},  // past all: the last tier stays lit
    };
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        LeaderboardManager::instance().setSelfScore(0, c.score);
        menu = reopenWorld();
        // The lines count the tiers beaten, which equals the current tier's index until the last
        // one is beaten too: then five lines show while the current tier stays 4.
        const int passed = c.score > tables.getRankData(4)->base ? 5 : c.current;
        EXPECT_EQ(menu->shownProgressLines(), passed) << c.score;
        for (int i = 0; i < JianghuMenu::TIERS; ++i) {
            zol::RankBattleItem* tier = menu->getTier(i);
            // One tier flashes at a time. With current 2, tiers 0 to 2 are white, tiers 3 and 4
            // are gray, and tier 2 alone flashes.
            EXPECT_EQ(tier->isFlashing(), i == c.current) << c.score << " tier " << i;
            EXPECT_EQ(tier->getColor(), i <= c.current ? engine::Color3B::WHITE : engine::Color3B::GRAY)
                << c.score << " tier " << i;
        }
    }
}

TEST_F(JianghuMenuTest, TouchingAnOpenTierStartsItsRankBattleAndAShutOneShowsWhy) {
    LogLines log;
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    // The hero has no score yet, so tier 0 is open and tier 2 is shut. The touch has to leave the
    // current rank unset and show the prompt.
    tap(4, onScreen(menu->getTier(2)));
    EXPECT_EQ(LeaderboardManager::instance().getCurrentRank(), LeaderboardManager::NO_RANK);
    EXPECT_EQ(prompts(), std::vector<std::string>{lang(90)});
    EXPECT_EQ(log.count("menu|start level 1202"), 0);

    // A tier's level id is 1200 plus its index, so tier 0 starts level 1200.
    tap(4, onScreen(menu->getTier(0)) + Vec2(30.f, -30.f));  // inside its corner
    EXPECT_EQ(LeaderboardManager::instance().getCurrentRank(), 0);
    EXPECT_EQ(log.count("menu|start level 1200"), 1);
    tap(4, onScreen(menu->getTier(0)));
    EXPECT_EQ(log.count("menu|start level 1200"), 1) << "one battle at a time";

    // Back from the battle with a score past tier 0's base: tier 1 opens.
    LeaderboardManager::instance().setSelfScore(0, zol::ResourceManager::instance().getRankData(0)->base + 1);
    // The menu opened anew takes touches again, after the last one had refused a second battle,
    // and it reads the new score.
    menu = reopenWorld();
    tap(4, onScreen(menu->getTier(1)));
    EXPECT_EQ(LeaderboardManager::instance().getCurrentRank(), 1);
    EXPECT_EQ(log.count("menu|start level 1201"), 1);
}

TEST_F(JianghuMenuTest, ATouchBesideATierStartsNothing) {
    LogLines log;
    JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    // Forty points to the side miss, while the test above hits at 30 and -30, which is about 42
    // from the middle. The touch area is therefore no circle: it reaches further into its corners
    // than to its sides.
    tap(4, onScreen(menu->getTier(0)) + Vec2(40.f, 0.f));
    EXPECT_EQ(LeaderboardManager::instance().getCurrentRank(), LeaderboardManager::NO_RANK);
    EXPECT_EQ(log.count("menu|start level 1200"), 0);
}

}  // namespace
