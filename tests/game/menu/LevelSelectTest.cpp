// The level select under the menu's battle tab, for heroes at given points of the story: tiles,
// grades, veils and the highlight, taps that highlight and start levels, and the carousel's drags,
// flings and taps through the director's dispatcher.
#include "MenuFixture.h"
#include "app/Utils.h"
#include "engine/Label.h"
#include "ui/battle/BattleScene.h"
#include "ui/menu/BattleMenu.h"
#include "ui/menu/DungeonPart.h"
#include "ui/widgets/BackLabel.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/MuiltButton.h"

namespace {

using engine::Vec2;
using zol::BattleMenu;
using zol::DungeonPart;
using zol::MenuUILayer;

using LevelSelectTest = MenuTest;

// Where the current page rests on the screen. The tiles' places and the neighbouring pages, 660
// points to either side, are measured from it.
constexpr Vec2 PAGE_CENTRE(400.f, 270.f);

Vec2 centreOf(const engine::Node* node) {
    // This is the node's own origin on the screen, which is its centre for nodes laid out around
    // that origin.
    return node->convertToWorldSpace(Vec2());
}

class LevelSelect : public LevelSelectTest {
protected:
    // Read anew on each call, because a turn of the carousel or a change of mode puts another page
    // here.
    BattleMenu* page() { return tabs()->getCurrMenu(); }
    DungeonPart* tile(int levelId) { return page() ? page()->getTileForLevel(levelId) : nullptr; }
    // The tile is used without a check, so the level has to be on the page showing: at(7) needs
    // chapter 2 to be open.
    Vec2 at(int levelId) { return centreOf(tile(levelId)); }
    // Finger 90 keeps this tap apart from the low finger ids the tests use themselves.
    void openMode(int type) { tap(90, centreOf(tabs()->getModeTab(type))); }
    void setDungeonFree(bool on) { zol::option::dgnFree = on ? 1 : 0; }
};

TEST_F(LevelSelect, TilesShowStateVeilAndHighlightByProgress) {
    // Progress is the last level passed, and the one after it is next. Progress 7 makes level 8
    // next, the third tile of chapter 2. At 25 nothing is left to be next, and the menu stays on
    // chapter 5.
    struct Case {
        int levelProgress;
        int chapter;
        DungeonPart::DUNGEON_STATE states[5];
    } cases[] = {
        {0,
         1,
         {DungeonPart::DS_NEXT, DungeonPart::DS_LOCKED, DungeonPart::DS_LOCKED, DungeonPart::DS_LOCKED,
          DungeonPart::DS_LOCKED}},
        {7,
         2,
         {DungeonPart::DS_OPEN, DungeonPart::DS_OPEN, DungeonPart::DS_NEXT, DungeonPart::DS_LOCKED,
          DungeonPart::DS_LOCKED}},
        {24,
         5,
         {DungeonPart::DS_OPEN, DungeonPart::DS_OPEN, DungeonPart::DS_OPEN, DungeonPart::DS_OPEN,
          DungeonPart::DS_NEXT}},
        {25,
         5,
         {DungeonPart::DS_OPEN, DungeonPart::DS_OPEN, DungeonPart::DS_OPEN, DungeonPart::DS_OPEN,
          DungeonPart::DS_OPEN}},
    };
    for (const Case& c : cases) {
        hero().setLevelProgress(c.levelProgress);
        reopenMenu();
        ASSERT_EQ(page()->getChapter(), c.chapter);
        for (int i = 0; i < 5; ++i) {
            // A chapter has five levels, so chapter 2 begins at 5 * 2 - 4 = 6 and ends at 10.
            const int level = 5 * c.chapter - 4 + i;
            DungeonPart* t = page()->getTileAt(i);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getLevelId(), level);
            EXPECT_EQ(t->getState(), c.states[i]) << "progress " << c.levelProgress << " level " << level;
            EXPECT_EQ(t->isVeiled(), c.states[i] == DungeonPart::DS_LOCKED) << level;
            // The highlight belongs to the next level alone, so with all 25 levels passed no tile
            // has one.
            EXPECT_EQ(t->isSelected(), c.states[i] == DungeonPart::DS_NEXT) << level;
            EXPECT_EQ(t->getSelectionFrame() != nullptr, c.states[i] == DungeonPart::DS_NEXT) << level;
            // Tiles are 132 points apart, from -297 for the first to 231 for the fifth.
            EXPECT_EQ(centreOf(t), PAGE_CENTRE + Vec2(-297.f + 132.f * i, 0.f));
        }
    }
}

TEST_F(LevelSelect, EachChapterPutsItsPicturesInItsOwnOrderAndNamesItsLevels) {
    openMenu();  // the sheets are loaded with the menu
    // Row chapter - 1, column tile: the picture that tile shows. Each row uses the pictures 0 to 4
    // once, so a chapter repeats none.
    const int orders[5][5] = {
        {0, 1, 2, 3, 4}, {2, 0, 4, 1, 3}, {0, 2, 1, 4, 3}, {4, 3, 1, 2, 0}, {1, 2, 0, 3, 4}};
    for (int chapter = 1; chapter <= 5; ++chapter) {
        // The page is made on its own and put into no scene, so this reference keeps it alive for
        // the checks.
        engine::RefPtr<BattleMenu> menu(BattleMenu::create(chapter, BattleMenu::BATTLE_STORY));
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(menu->getTileAt(i)->getContent(), orders[chapter - 1][i]) << chapter << "/" << i;
            const int level = 5 * chapter - 4 + i;
            EXPECT_EQ(menu->getTileAt(i)->getNameLabel()->getString(),
                      zol::ResourceManager::instance().getLevelData(level)->name);
        }
        EXPECT_EQ(menu->getTitle()->getLabel()->getString(),
                  zol::ResourceManager::instance().getLangData(chapter - 1));
        // In the story the left decoration is for the first chapter, and no chapter has a right
        // one.
        EXPECT_EQ(menu->getLeftDecoration() != nullptr, chapter == 1);
        EXPECT_EQ(menu->getRightDecoration(), nullptr);
    }
    // Chapter 3 is passed in on purpose: the hard page has no chapters to turn through and reports
    // 1 whatever it was given. Its levels start at 1000, those of the nightmare page at 1100.
    engine::RefPtr<BattleMenu> hard(BattleMenu::create(3, BattleMenu::BATTLE_HARD));
    EXPECT_EQ(hard->getChapter(), 1);
    EXPECT_EQ(hard->getTileAt(0)->getLevelId(), 1000);
    EXPECT_EQ(hard->getTileAt(4)->getLevelId(), 1004);
    EXPECT_NE(hard->getLeftDecoration(), nullptr);
    ASSERT_NE(hard->getRightDecoration(), nullptr);
    EXPECT_TRUE(hard->getRightDecoration()->isVeiled());
    EXPECT_EQ(hard->getTitle()->getLabel()->getString(), zol::ResourceManager::instance().getLangData(45));
    engine::RefPtr<BattleMenu> nightmare(BattleMenu::create(1, BattleMenu::BATTLE_NIGHTMARE));
    EXPECT_EQ(nightmare->getTileAt(2)->getLevelId(), 1102);
    EXPECT_EQ(nightmare->getTitle()->getLabel()->getString(),
              zol::ResourceManager::instance().getLangData(46));
}

TEST_F(LevelSelect, GradesShowForLevelsWithARecordAndLinkedLevelsCarryTheBonusBadge) {
    // Levels 1 to 4 are passed, but records are added for 1 and 2 alone. Level 3 shows that a
    // passed level without a record has no grade.
    hero().setLevelProgress(4);
    hero().updateLevelRecord(1, 3, 20, 100.f);
    hero().updateLevelRecord(2, 1, 5, 200.f);
    openMenu();
    ASSERT_NE(tile(1)->getGrade(), nullptr);
    ASSERT_NE(tile(2)->getGrade(), nullptr);
    EXPECT_EQ(tile(3)->getGrade(), nullptr);
    EXPECT_EQ(tile(1)->getGrade()->getPositionY(), -125.f);
    EXPECT_NE(tile(1)->getGrade()->getSpriteFrame(), tile(2)->getGrade()->getSpriteFrame())
        << "one picture per grade";
    // Level 4 leads on to a treasure level: its badge bobs; the others have none.
    ASSERT_NE(tile(4)->getBonusBadge(), nullptr);
    EXPECT_EQ(tile(1)->getBonusBadge(), nullptr);
    // Read before time runs, as the badge moves from here. After 1.5 s it is 10 points higher,
    // give or take half a point for the frame steps.
    const float y0 = tile(4)->getBonusBadge()->getPositionY();
    advance(1.5f);
    EXPECT_NEAR(tile(4)->getBonusBadge()->getPositionY(), y0 + 10.f, 0.5f);

    // A record won in a battle shows once the page enters again.
    hero().updateLevelRecord(3, 2, 5, 90.f);
    // Progress 5 makes level 6 next, so the menu opens on chapter 2 and level 3 has to be looked
    // up on the previous page.
    hero().setLevelProgress(5);
    // An empty scene takes the menu's place for a frame, so that the menu leaves and then enters
    // again.
    director()->replaceScene(engine::Scene::create());
    frameStep();
    openMenu();
    EXPECT_EQ(page()->getChapter(), 2);
    EXPECT_NE(tabs()->getPrevMenu()->getTileForLevel(3)->getGrade(), nullptr);
}

TEST_F(LevelSelect, AFirstTapMovesTheHighlightAndASecondStartsTheLevelAfterTheBlink) {
    hero().setLevelProgress(7);
    openMenu();
    // Collecting starts after the menu is open, so lines written while opening do not count below.
    LogLines log;
    // Progress 7 has put the highlight on level 8. Level 6 is open but not highlighted, so this
    // tap moves the highlight and starts nothing.
    tap(1, at(6));
    EXPECT_TRUE(tile(6)->isSelected());
    EXPECT_FALSE(tile(8)->isSelected()) << "one highlight on the page";
    EXPECT_EQ(tile(8)->getSelectionFrame(), nullptr);
    EXPECT_TRUE(log.lines.empty());

    tap(2, at(6));
    EXPECT_TRUE(tile(6)->isStarting());
    tap(3, at(6));  // taps while it blinks are ignored
    // The waits of 1.1 s and 0.2 s close in on the end of the blink: the level starts somewhere
    // between 1.1 and 1.3 s.
    advance(1.1f);
    EXPECT_EQ(log.count("menu|start level 6"), 0) << "not before the blink is over";
    advance(0.2f);
    EXPECT_EQ(log.count("menu|start level 6"), 1);
    EXPECT_FALSE(tile(6)->isStarting());
    // A single line in all shows that the tap during the blink was dropped and not kept for later.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LevelSelect, AVeiledStoryLevelIsRefusedWithThePrompt) {
    hero().setLevelProgress(7);
    openMenu();
    LogLines log;
    // With level 8 next, levels 9 and 10 are veiled. The refusal must leave the highlight where it
    // was.
    tap(1, at(10));
    EXPECT_FALSE(tile(10)->isSelected()) << "a veiled level takes no highlight";
    EXPECT_TRUE(tile(8)->isSelected());
    EXPECT_EQ(prompts(),
              std::vector<std::string>{zol::ResourceManager::instance().getLangData(49)});
    EXPECT_TRUE(log.lines.empty());
    // The next level is highlighted already: one tap starts it.
    tap(2, at(8));
    advance(1.3f);
    EXPECT_EQ(log.count("menu|start level 8"), 1);
}

TEST_F(LevelSelect, TheHardPageOpensOneDungeonAChapterAndNamesTheChapterThatOpensAVeiledOne) {
    struct Case {
        int levelProgress;
        int open;  // dungeons before the next one
        bool next;
    } cases[] = {{0, 0, false}, {4, 0, false}, {5, 0, true}, {12, 1, true}, {24, 3, true}, {25, 4, true}};
    for (const Case& c : cases) {
        hero().setLevelProgress(c.levelProgress);
        reopenMenu();
        // The menu opens on the story page, so the mode is chosen again for each case.
        openMode(BattleMenu::BATTLE_HARD);
        ASSERT_EQ(page()->getType(), BattleMenu::BATTLE_HARD);
        for (int i = 0; i < 5; ++i) {
            DungeonPart* t = tile(1000 + i);
            ASSERT_NE(t, nullptr);
            const DungeonPart::DUNGEON_STATE expected =
                i < c.open ? DungeonPart::DS_OPEN
                           : (i == c.open && c.next ? DungeonPart::DS_NEXT : DungeonPart::DS_LOCKED);
            EXPECT_EQ(t->getState(), expected) << "progress " << c.levelProgress << " dungeon " << i;
            EXPECT_EQ(t->isVeiled(), expected == DungeonPart::DS_LOCKED);
        }
    }
}

TEST_F(LevelSelect, ATapOnAVeiledDungeonNamesTheChapterThatOpensIt) {
    hero().setLevelProgress(2);
    openMenu();
    openMode(BattleMenu::BATTLE_HARD);
    LogLines log;
    tap(1, at(1003));
    std::string expected = zol::ResourceManager::instance().getLangData(52);
    // Dungeon 1003 is the fourth, so the prompt names chapter 4. The text is changed in place,
    // which is why the result of the call is not used.
    zol::strreplace(expected, "|0|", "4");
    EXPECT_EQ(prompts(), std::vector<std::string>{expected});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LevelSelect, OpenDungeonsStartAtOnceAndTheNextOneAfterTheBlink) {
    // With all five chapters finished, dungeons 1100 to 1103 are open and 1104 is the next one.
    hero().setLevelProgress(25);
    openMenu();
    openMode(BattleMenu::BATTLE_NIGHTMARE);
    LogLines log;
    tap(1, at(1101));  // open, not highlighted: starts without a highlight step
    EXPECT_EQ(log.count("menu|start level 1101"), 1);
    // The start is logged within the tap itself; the battle scene needs some frames before it is
    // the running one.
    advance(0.1f);
    EXPECT_NE(dynamic_cast<zol::BattleScene*>(director()->getRunningScene()), nullptr) << "into the battle";
    openMenu();
    openMode(BattleMenu::BATTLE_NIGHTMARE);
    tap(2, at(1104));  // the next one: blinks first
    EXPECT_EQ(log.count("menu|start level 1104"), 0);
    advance(1.3f);
    EXPECT_EQ(log.count("menu|start level 1104"), 1);
}

TEST_F(LevelSelect, TheDeveloperOptionStartsAVeiledDungeonAtOnce) {
    setDungeonFree(true);
    openMenu();
    openMode(BattleMenu::BATTLE_HARD);
    // The dungeon has to be veiled first, otherwise its start would prove nothing about the
    // option.
    ASSERT_TRUE(tile(1003)->isVeiled());
    LogLines log;
    tap(3, at(1003));
    EXPECT_EQ(log.count("menu|start level 1003"), 1);
    EXPECT_TRUE(prompts().empty());
}

TEST_F(LevelSelect, DecorationsIgnoreTaps) {
    // Progress 0 opens chapter 1, the story page that has a left decoration.
    hero().setLevelProgress(0);
    openMenu();
    LogLines log;
    ASSERT_NE(page()->getLeftDecoration(), nullptr);
    const Vec2 decoration = centreOf(page()->getLeftDecoration()) + Vec2(60.f, 0.f);
    tap(1, decoration);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(tile(1)->isSelected());
}

// --- the carousel ---

TEST_F(LevelSelect, ADragFollowsTheFingerAndAShortOneSpringsBack) {
    hero().setLevelProgress(7);
    openMenu();
    BattleMenu* current = page();
    const Vec2 from = at(7);
    touches()->handleTouchBegan(1, from);
    frameStep();
    // The three points upwards are dropped: pages move sideways only.
    touches()->handleTouchMoved(1, from + Vec2(-20.f, 3.f));
    EXPECT_EQ(centreOf(current), PAGE_CENTRE + Vec2(-20.f, 0.f));
    // The neighbours ride along with the page: 660 - 20 = 640 on the right, -660 - 20 = -680 on
    // the left.
    EXPECT_EQ(centreOf(tabs()->getNextMenu()), PAGE_CENTRE + Vec2(640.f, 0.f));
    EXPECT_EQ(centreOf(tabs()->getPrevMenu()), PAGE_CENTRE + Vec2(-680.f, 0.f));
    advance(0.5f);  // a slow finger
    touches()->handleTouchMoved(1, from + Vec2(-40.f, 0.f));
    // The offset counts from where the finger went down, so the page is at -40 and not at -20 - 40
    // = -60.
    EXPECT_EQ(centreOf(current), PAGE_CENTRE + Vec2(-40.f, 0.f));
    // The wait keeps the finger slow. Forty points in about 0.8 s is some 50 points a second,
    // which is no fling.
    advance(0.3f);
    touches()->handleTouchEnded(1, from + Vec2(-40.f, 0.f));
    EXPECT_EQ(page(), current) << "40 points spring back";
    // No frame has run since the release: a page that springs back is in place at once, unlike one
    // that turns, which glides.
    EXPECT_EQ(centreOf(current), PAGE_CENTRE);
    EXPECT_EQ(centreOf(tabs()->getNextMenu()), PAGE_CENTRE + Vec2(660.f, 0.f));
    EXPECT_FALSE(tabs()->isMoving());
    EXPECT_FALSE(tile(7)->isSelected()) << "a drag is not a tap";
}

TEST_F(LevelSelect, ATapMayWanderTenPointsAndIsStillATap) {
    hero().setLevelProgress(7);
    openMenu();
    // Ten points is the limit and still a tap, so the highlight goes from level 8 to level 6. The
    // 11 points further down are a drag and leave it on 6.
    drag(1, at(6), 10.f, 0.2f);
    EXPECT_TRUE(tile(6)->isSelected());
    EXPECT_EQ(centreOf(page()), PAGE_CENTRE) << "the page is back in place";
    drag(2, at(7), -11.f, 0.3f);
    EXPECT_FALSE(tile(7)->isSelected());
    EXPECT_TRUE(tile(6)->isSelected());
}

TEST_F(LevelSelect, ALongDragTurnsToTheNextChapterAndThePagesGlideIntoPlace) {
    hero().setLevelProgress(7);
    openMenu();
    // Both pages are kept by pointer to show that a turn shifts the same objects along and makes
    // just the missing neighbour.
    BattleMenu* second = page();
    BattleMenu* third = tabs()->getNextMenu();
    drag(1, at(8), -120.f, 0.6f);
    EXPECT_TRUE(tabs()->isMoving());
    // The page counts as current from the release on, while it is still gliding in.
    EXPECT_EQ(page(), third);
    EXPECT_EQ(tabs()->getPrevMenu(), second);
    ASSERT_NE(tabs()->getNextMenu(), nullptr);
    EXPECT_EQ(tabs()->getNextMenu()->getChapter(), 4) << "made for the new neighbour";
    EXPECT_EQ(tabs()->getContent(), third);

    // Touches on the pages are ignored while they glide.
    LogLines log;
    // Taken right after the release, this is where the glide begins and not its middle: about 660
    // - 120 = 540 points right of the centre.
    const float halfway = centreOf(third).x;
    tap(2, centreOf(third->getTileAt(0)));
    EXPECT_TRUE(log.lines.empty());
    advance(0.5f);
    EXPECT_LT(centreOf(third).x, halfway);
    // Ease out: more than half the way is covered in the first half of the time.
    EXPECT_LT(centreOf(third).x - PAGE_CENTRE.x, (halfway - PAGE_CENTRE.x) / 2.f);
    // With the half second before, 1.05 s have passed and the glide is over. Positions are
    // compared exactly, so the pages have to end on their places and not just near them.
    advance(0.55f);
    EXPECT_FALSE(tabs()->isMoving());
    EXPECT_EQ(centreOf(third), PAGE_CENTRE);
    EXPECT_EQ(centreOf(second), PAGE_CENTRE + Vec2(-660.f, 0.f));
    EXPECT_EQ(centreOf(tabs()->getNextMenu()), PAGE_CENTRE + Vec2(660.f, 0.f));

    // And back to the right: chapter 2 again, the old chapter 1 made anew.
    drag(3, centreOf(third->getTileAt(2)), 200.f, 0.5f);
    advance(1.1f);
    EXPECT_EQ(page(), second);
    ASSERT_NE(tabs()->getPrevMenu(), nullptr);
    EXPECT_EQ(tabs()->getPrevMenu()->getChapter(), 1);
    EXPECT_EQ(tabs()->getNextMenu(), third);
}

TEST_F(LevelSelect, AFlingTurnsTheChapterWhereTheSameSlowDragSpringsBack) {
    hero().setLevelProgress(7);
    openMenu();
    BattleMenu* second = page();
    // Distance is the same in both drags, so speed decides: 40 points in 0.4 s is 100 a second and
    // springs back, while 40 in 0.05 s is 800 a second and turns.
    drag(1, at(8), -40.f, 0.4f);
    EXPECT_EQ(page(), second) << "slow: springs back";
    EXPECT_FALSE(tabs()->isMoving());
    drag(2, at(8), -40.f, 0.05f);
    EXPECT_EQ(page()->getChapter(), 3) << "fast: a fling";
    EXPECT_TRUE(tabs()->isMoving());
}

TEST_F(LevelSelect, TheFirstAndLastChaptersAndTheSpecialPagesHoldTheDragAtFiftyPoints) {
    struct Case {
        int levelProgress;
        int mode;
        float dx;
    } cases[] = {
        // in rising progress: the hero's progress never goes back
        {0, BattleMenu::BATTLE_STORY, 200.f},   {12, BattleMenu::BATTLE_HARD, 200.f},
        {12, BattleMenu::BATTLE_HARD, -200.f},  {12, BattleMenu::BATTLE_NIGHTMARE, 200.f},
        {25, BattleMenu::BATTLE_STORY, -200.f},
    };
    for (const Case& c : cases) {
        hero().setLevelProgress(c.levelProgress);
        reopenMenu();
        openMode(c.mode);
        BattleMenu* current = page();
        const Vec2 from = centreOf(current->getTileAt(2));
        touches()->handleTouchBegan(1, from);
        frameStep();
        touches()->handleTouchMoved(1, from + Vec2(c.dx, 0.f));
        // A pull of 200 points moves the page by 50, in the direction of the finger.
        EXPECT_EQ(centreOf(current), PAGE_CENTRE + Vec2(c.dx > 0 ? 50.f : -50.f, 0.f)) << c.levelProgress;
        // One frame lies between touching down and lifting, so this is also a very fast release,
        // and it still must not turn the page.
        touches()->handleTouchEnded(1, from + Vec2(c.dx, 0.f));
        EXPECT_EQ(page(), current) << "springs back, fling or not";
        EXPECT_EQ(centreOf(current), PAGE_CENTRE);
        EXPECT_FALSE(tabs()->isMoving());
    }
}

TEST_F(LevelSelect, ASecondFingerDoesNotTakeOverTheDrag) {
    hero().setLevelProgress(7);
    openMenu();
    BattleMenu* current = page();
    const Vec2 from = at(7);
    touches()->handleTouchBegan(1, from);
    frameStep();
    touches()->handleTouchMoved(1, from + Vec2(-30.f, 0.f));
    // The second finger goes down, moves 200 points and lifts while the first one is held. The
    // page has to stay at the first finger's -30, and the second finger's release must not end
    // that drag.
    touches()->handleTouchBegan(2, at(9));
    touches()->handleTouchMoved(2, at(9) + Vec2(200.f, 0.f));
    EXPECT_EQ(centreOf(current), PAGE_CENTRE + Vec2(-30.f, 0.f));
    touches()->handleTouchEnded(2, at(9) + Vec2(200.f, 0.f));
    EXPECT_EQ(page(), current);
    // Without this wait, 30 points within a frame would be fast enough to look like a fling.
    advance(0.3f);
    touches()->handleTouchEnded(1, from + Vec2(-30.f, 0.f));
    EXPECT_EQ(centreOf(current), PAGE_CENTRE);
}

TEST_F(LevelSelect, ACancelledTouchIsNeitherATapNorATurnAndTheNextDragWorks) {
    hero().setLevelProgress(7);
    openMenu();
    BattleMenu* second = page();
    LogLines log;
    touches()->handleTouchBegan(1, at(8));
    touches()->handleTouchCancelled(1, at(8));
    // Longer than the 1.3 s within which a tapped level starts, so a start would have shown up by
    // now.
    advance(1.5f);
    EXPECT_TRUE(log.lines.empty()) << "the highlighted level did not start";
    const Vec2 from = at(7);
    touches()->handleTouchBegan(2, from);
    frameStep();
    touches()->handleTouchMoved(2, from + Vec2(-120.f, 0.f));
    // The 120 points would turn the page if the finger were lifted; a cancelled touch puts it back
    // at once.
    touches()->handleTouchCancelled(2, from + Vec2(-120.f, 0.f));
    EXPECT_EQ(page(), second) << "no turn";
    EXPECT_EQ(centreOf(second), PAGE_CENTRE);
    // The same distance with a proper release does turn, so the cancelled touches left nothing
    // behind that blocks the next drag.
    drag(3, at(7), -120.f, 0.5f);
    EXPECT_EQ(page()->getChapter(), 3);
}

TEST_F(LevelSelect, ATabTouchInTheMiddleOfADragDropsTheDrag) {
    // An empty node stands in as this tab's content, so that the tab can be opened.
    zol::MenuTabs::instance().set(MenuUILayer::TAB_LEVELUP, [] { return engine::Node::create(); });
    hero().setLevelProgress(7);
    openMenu();
    const Vec2 from = at(7);
    touches()->handleTouchBegan(1, from);
    frameStep();
    touches()->handleTouchMoved(1, from + Vec2(-80.f, 0.f));
    // A second finger changes the tab while finger 1 is still down with the page pulled 80 points
    // aside.
    tap(2, centreOf(tabs()->getMainTab(MenuUILayer::TAB_LEVELUP)));
    // The release of finger 1 arrives when its page is no longer showing, and must neither turn a
    // chapter nor start a glide.
    touches()->handleTouchEnded(1, from + Vec2(-80.f, 0.f));
    EXPECT_EQ(tabs()->getCurrTab(), MenuUILayer::TAB_LEVELUP);
    EXPECT_FALSE(tabs()->isMoving());
    tap(3, centreOf(tabs()->getMainTab(MenuUILayer::TAB_BATTLE)));
    EXPECT_EQ(page()->getChapter(), 2);
    // Back on the battle tab the page rests at the centre, with nothing left of the 80 points.
    EXPECT_EQ(centreOf(page()), PAGE_CENTRE);
}

}  // namespace
