// The menu scene through the game context: what it shows for a hero, its tabs (hosted by
// factories), the mode tabs, the help drop-down, the device keys, the pause view over a battle and
// the panels the context opens.
#include <cmath>
#include "MenuFixture.h"

#include "app/Consts.h"
#include "app/VisibleRect.h"
#include "engine/Label.h"
#include "progress/HeroInfo.h"
#include "skel/SkeletonNode.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ConfirmPanel.h"
#include "ui/widgets/FlashButton.h"
#include "ui/widgets/MuiltButton.h"
#include "ui/widgets/ShieldLayer.h"

namespace {

using engine::Vec2;
using zol::BattleMenu;
using zol::MenuUILayer;
namespace GameContext = zol::GameContext;

using MenuSceneTest = MenuTest;

// A stand-in for a later tab's menu, counting how often it is made.
struct TabStandIn {
    int made = 0;
    zol::MenuTabs::Factory factory() {
        return [this] {
            ++made;
            return engine::Node::create();
        };
    }
};

// Gives the screen position of the node's own origin (0, 0). That is a point to tap only where the
// node's content lies round its origin, as with the buttons and tabs used here.
Vec2 centreOf(const engine::Node* node) {
    return node->convertToWorldSpace(Vec2());
}

TEST_F(MenuSceneTest, ANewMenuShowsTheBattleTabWithTheHerosChapterBetweenItsNeighbours) {
    hero().setLevelProgress(7);  // chapter 2
    zol::MenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(director()->getRunningScene(), menu);
    MenuUILayer* layer = tabs();
    EXPECT_EQ(layer->getCurrTab(), MenuUILayer::TAB_BATTLE);
    ASSERT_NE(layer->getCurrMenu(), nullptr);
    EXPECT_EQ(layer->getContent(), layer->getCurrMenu());
    EXPECT_EQ(layer->getCurrMenu()->getChapter(), 2);
    ASSERT_NE(layer->getPrevMenu(), nullptr);
    ASSERT_NE(layer->getNextMenu(), nullptr);
    EXPECT_EQ(layer->getPrevMenu()->getChapter(), 1);
    EXPECT_EQ(layer->getNextMenu()->getChapter(), 3);
    // Pages stand 660 points apart: 400 - 660 = -260 and 400 + 660 = 1060. The neighbours' centres
    // are therefore off the 800 wide screen while the hero's chapter is in the middle.
    EXPECT_EQ(centreOf(layer->getCurrMenu()), Vec2(400.f, 270.f));
    EXPECT_EQ(centreOf(layer->getPrevMenu()), Vec2(-260.f, 270.f));
    EXPECT_EQ(centreOf(layer->getNextMenu()), Vec2(1060.f, 270.f));
    EXPECT_NE(layer->getLeftArrow()->getParent(), nullptr);
    EXPECT_NE(layer->getModeTabNode()->getParent(), nullptr);
    EXPECT_TRUE(layer->getMainTab(MenuUILayer::TAB_BATTLE)->getInner()->isSelected());
    EXPECT_TRUE(layer->getModeTab(BattleMenu::BATTLE_STORY)->isSelected());
    EXPECT_EQ(layer->getModeTab(BattleMenu::BATTLE_STORY)->getOpacity(), 255);
    // The mode that is not chosen stays in place but is drawn fainter, at 170 against 255 for the
    // chosen one.
    EXPECT_EQ(layer->getModeTab(BattleMenu::BATTLE_HARD)->getOpacity(), 170);
}

TEST_F(MenuSceneTest, TheFirstAndLastChaptersHaveOnlyOneNeighbour) {
    // A chapter has five levels, so the chapter is progress / 5 + 1: 4 gives 1, 5 gives 2 and 20
    // gives 5. A progress of 25 would give 6 and is held at the last chapter, 5.
    struct Case {
        int levelProgress, chapter;
        bool prev, next;
    } cases[] = {{0, 1, false, true},
                 {4, 1, false, true},
                 {5, 2, true, true},
                 {20, 5, true, false},
                 {25, 5, true, false}};
    for (const Case& c : cases) {
        // The progress is set before the menu is entered because the pages are chosen on entry.
        // Reopening goes through an empty scene, so that the menu is really entered again in each
        // round.
        hero().setLevelProgress(c.levelProgress);
        reopenMenu();
        MenuUILayer* layer = tabs();
        ASSERT_NE(layer->getCurrMenu(), nullptr);
        EXPECT_EQ(layer->getCurrMenu()->getChapter(), c.chapter) << c.levelProgress;
        EXPECT_EQ(layer->getPrevMenu() != nullptr, c.prev) << c.levelProgress;
        EXPECT_EQ(layer->getNextMenu() != nullptr, c.next) << c.levelProgress;
    }
}

TEST_F(MenuSceneTest, TheCurrencyBarShowsTheHerosAmountsAndFollowsEveryChange) {
    hero().addMoney(1234);
    hero().addIron1(5);
    hero().addIron2(6);
    hero().addSoul1(7);
    hero().addSoul2(8);
    // The total is read back instead of assuming the hero began with nothing, so a starting amount
    // in the store does not upset the sums below.
    const int money = hero().getMoney();
    openMenu();
    MenuUILayer* layer = tabs();
    EXPECT_EQ(layer->getCashLabel(0)->getString(), std::to_string(money));
    EXPECT_EQ(layer->getCashLabel(1)->getString(), std::to_string(hero().getIron1()));
    EXPECT_EQ(layer->getCashLabel(2)->getString(), std::to_string(hero().getIron2()));
    EXPECT_EQ(layer->getCashLabel(3)->getString(), std::to_string(hero().getSoul1()));
    EXPECT_EQ(layer->getCashLabel(4)->getString(), std::to_string(hero().getSoul2()));
    // A write of the store raises the data event that refreshes the bar.
    ASSERT_TRUE(hero().costMoney(234));
    // No frame is stepped between the payment and this check, so the label has to change within
    // the call that spends the money and not on a later update.
    EXPECT_EQ(layer->getCashLabel(0)->getString(), std::to_string(money - 234));
    hero().addSoul2(10);
    EXPECT_EQ(layer->getCashLabel(4)->getString(), std::to_string(hero().getSoul2()));
}

TEST_F(MenuSceneTest, TabsWithoutAMenuAreLeftOutOfTheBarAndHostedOnesOpenTheirMenu) {
    TabStandIn upgrade, character;
    // The factories go in before the menu opens, because the bar gets its tabs from what is
    // registered by then. The martial-world tab is left out on purpose.
    zol::MenuTabs::instance().set(MenuUILayer::TAB_LEVELUP, upgrade.factory());
    zol::MenuTabs::instance().set(MenuUILayer::TAB_CHAR, character.factory());
    hero().setLevelProgress(3);
    openMenu();
    MenuUILayer* layer = tabs();
    EXPECT_NE(layer->getMainTab(MenuUILayer::TAB_BATTLE), nullptr);
    EXPECT_NE(layer->getMainTab(MenuUILayer::TAB_LEVELUP), nullptr);
    EXPECT_EQ(layer->getMainTab(MenuUILayer::TAB_JIANGHU), nullptr) << "no martial-world menu yet";
    EXPECT_NE(layer->getMainTab(MenuUILayer::TAB_CHAR), nullptr);
    EXPECT_EQ(upgrade.made, 0) << "built on first use";

    // Two taps on the upgrade tab within one frame: the first switches, the second finds it current.
    const Vec2 at = centreOf(layer->getMainTab(MenuUILayer::TAB_LEVELUP));
    tap(1, at);
    tap(2, at);
    frameStep();
    EXPECT_EQ(layer->getCurrTab(), MenuUILayer::TAB_LEVELUP);
    // A count of 2 here would mean that the second tap built the menu again although its tab was
    // already the current one.
    EXPECT_EQ(upgrade.made, 1);
    ASSERT_NE(layer->getTabMenu(MenuUILayer::TAB_LEVELUP), nullptr);
    EXPECT_EQ(layer->getContent(), layer->getTabMenu(MenuUILayer::TAB_LEVELUP));
    EXPECT_EQ(centreOf(layer->getContent()), Vec2(400.f, 270.f));
    // The page is taken off its parent but getCurrMenu still returns it, so a missing parent, not
    // a null page, is the sign that the battle tab is hidden.
    EXPECT_EQ(layer->getCurrMenu()->getParent(), nullptr) << "the chapter pages are off the screen";
    EXPECT_EQ(layer->getLeftArrow()->getParent(), nullptr);
    EXPECT_EQ(layer->getRightArrow()->getParent(), nullptr);
    EXPECT_EQ(layer->getModeTabNode()->getParent(), nullptr);
    EXPECT_TRUE(layer->getMainTab(MenuUILayer::TAB_LEVELUP)->getInner()->isSelected());
    EXPECT_FALSE(layer->getMainTab(MenuUILayer::TAB_BATTLE)->getInner()->isSelected());

    tap(3, centreOf(layer->getMainTab(MenuUILayer::TAB_CHAR)));
    EXPECT_EQ(layer->getCurrTab(), MenuUILayer::TAB_CHAR);
    // The menu of the tab just left is still held by the layer and merely has no parent. That is
    // why going back to it below needs no second call of the factory.
    EXPECT_EQ(layer->getTabMenu(MenuUILayer::TAB_LEVELUP)->getParent(), nullptr);
    // The position read earlier still holds, because switching tabs does not move the bar.
    tap(4, at);
    EXPECT_EQ(upgrade.made, 1) << "kept once built";
    EXPECT_EQ(character.made, 1);

    tap(5, centreOf(layer->getMainTab(MenuUILayer::TAB_BATTLE)));
    EXPECT_EQ(layer->getCurrTab(), MenuUILayer::TAB_BATTLE);
    ASSERT_NE(layer->getCurrMenu(), nullptr);
    EXPECT_EQ(layer->getContent(), layer->getCurrMenu());
    EXPECT_NE(layer->getLeftArrow()->getParent(), nullptr);
    EXPECT_NE(layer->getModeTabNode()->getParent(), nullptr);
}

TEST_F(MenuSceneTest, TheModeTabsOpenTheHardAndNightmarePagesTintedAndBackToTheStory) {
    hero().setLevelProgress(12);
    openMenu();
    MenuUILayer* layer = tabs();
    ASSERT_NE(layer->getBackground(), nullptr) << "the backdrop picture is readable";
    // The story comes last, so its white tint is seen as a return from red and not as the colour
    // the backdrop had from the start. White leaves the picture's own colours as they are.
    struct Case {
        int type;
        engine::Color3B tint;
    } cases[] = {{BattleMenu::BATTLE_HARD, zol::Consts::BLOOD_PURPLE},
                 {BattleMenu::BATTLE_NIGHTMARE, zol::Consts::BLOOD_RED},
                 {BattleMenu::BATTLE_STORY, engine::Color3B(255, 255, 255)}};
    for (const Case& c : cases) {
        // The tab's place is looked up again in each round, and the tap goes through the
        // dispatcher, so the mode changes as it would for a player and without a frame in between.
        tap(1, centreOf(layer->getModeTab(c.type)));
        EXPECT_EQ(layer->getBattleType(), c.type);
        ASSERT_NE(layer->getCurrMenu(), nullptr);
        EXPECT_EQ(layer->getCurrMenu()->getType(), c.type);
        EXPECT_EQ(layer->getBackground()->getColor(), c.tint) << c.type;
        EXPECT_EQ(layer->getLeftArrow()->getColor(), c.tint) << c.type;
        EXPECT_TRUE(layer->getModeTab(c.type)->isSelected());
        EXPECT_EQ(layer->getModeTab(c.type)->getOpacity(), 255);
        const bool special = c.type != BattleMenu::BATTLE_STORY;
        EXPECT_EQ(layer->getPrevMenu() == nullptr, special) << "the special pages stand alone";
        EXPECT_EQ(layer->getNextMenu() == nullptr, special);
    }
    // The loop ended in the story mode, so this is the hero's own chapter again: 12 / 5 + 1 = 3.
    EXPECT_EQ(layer->getCurrMenu()->getChapter(), 3);
}

TEST_F(MenuSceneTest, TheModeKeptUnderTheBattleTabComesBackWithIt) {
    TabStandIn upgrade;
    zol::MenuTabs::instance().set(MenuUILayer::TAB_LEVELUP, upgrade.factory());
    openMenu();
    MenuUILayer* layer = tabs();
    tap(1, centreOf(layer->getModeTab(BattleMenu::BATTLE_NIGHTMARE)));
    // Despite its name this is the place of the hard tab. It is read now, while the mode tabs are
    // still on the screen. If the later touch there did anything, the mode would turn from
    // nightmare to hard, so an unchanged mode shows that nothing was hit.
    const Vec2 nightmare = centreOf(layer->getModeTab(BattleMenu::BATTLE_HARD));
    tap(2, centreOf(layer->getMainTab(MenuUILayer::TAB_LEVELUP)));
    // Off the battle tab the mode tabs are gone and a touch where they were does nothing.
    tap(3, nightmare);
    EXPECT_EQ(layer->getBattleType(), BattleMenu::BATTLE_NIGHTMARE);
    tap(4, centreOf(layer->getMainTab(MenuUILayer::TAB_BATTLE)));
    ASSERT_NE(layer->getCurrMenu(), nullptr);
    EXPECT_EQ(layer->getCurrMenu()->getType(), BattleMenu::BATTLE_NIGHTMARE);
    // The red tint of the arrows has to come back together with the page, since other tabs take
    // the arrows off the screen in the meantime.
    EXPECT_EQ(layer->getLeftArrow()->getColor(), zol::Consts::BLOOD_RED);
}

TEST_F(MenuSceneTest, TheDeviceKeysAskTheHostToQuitAlsoOverThePauseView) {
    zol::MenuScene* menu = openMenu();
    for (engine::KeyCode key :
         {engine::KeyCode::KEY_BACK, engine::KeyCode::KEY_BACKSPACE, engine::KeyCode::KEY_MENU}) {
        touches()->handleKey(key, true);
        touches()->handleKey(key, false);
    }
    // A key that is not one of the device keys must not ask, so the count below stays at one for
    // each of the three keys above.
    touches()->handleKey(engine::KeyCode::KEY_SPACE, false);
    EXPECT_EQ(quitCalls, 3);
    menu->setPauseLayerVisible(true);
    // Only the release is sent, and it is enough to ask. With the count of 3 above for three full
    // presses, this shows that the question hangs on the release and that the press adds none.
    touches()->handleKey(engine::KeyCode::KEY_BACK, false);
    EXPECT_EQ(quitCalls, 4);
    tap(1, centreOf(menu->getQuitButton()));
    EXPECT_EQ(quitCalls, 5) << "and so does the leave button";
}

TEST_F(MenuSceneTest, TheHelpButtonTogglesItsDropDown) {
    zol::MenuScene* menu = openMenu();
    EXPECT_EQ(menu->getHelpPanel(), nullptr);
    const Vec2 at = centreOf(menu->getHelpButton());
    EXPECT_EQ(at, Vec2(670.f, 454.f));
    tap(1, at);
    ASSERT_NE(menu->getHelpPanel(), nullptr);
    EXPECT_EQ(menu->getHelpPanel()->getParent(), menu->getTopLayer());
    EXPECT_EQ(centreOf(menu->getHelpPanel()), Vec2(672.f, 415.f));
    tap(2, at);
    // Closing takes the drop-down off its parent and keeps it, so getHelpPanel is still not null.
    // Callers have to look at the parent to know whether it is open.
    EXPECT_EQ(menu->getHelpPanel()->getParent(), nullptr);
    tap(3, at);
    EXPECT_NE(menu->getHelpPanel()->getParent(), nullptr);
}

TEST_F(MenuSceneTest, TheHelpEntriesOpenTheirPanelsOverAShieldAndTheLastLeadsToTheTitle) {
    std::vector<int> made;
    // The factory writes into a local of this test. TearDown empties panelFactories, so it does
    // not reach into the next test.
    GameContext::panelFactories.info = [&made](int type) {
        made.push_back(type);
        return engine::Node::create();
    };
    zol::MenuScene* menu = openMenu();
    tap(1, centreOf(menu->getHelpButton()));
    tap(2, centreOf(menu->getHelpEntry(0)));
    ASSERT_EQ(made, std::vector<int>{0});
    ASSERT_NE(GameContext::infoPanel_, nullptr);
    EXPECT_EQ(GameContext::infoPanel_->getParent(), menu);
    // The order on the menu matters: the shield at 1500 covers the menu's own controls, and the
    // panel at 2002 lies above the shield so that it still gets its touches.
    EXPECT_EQ(GameContext::infoPanel_->getLocalZOrder(), 2002);
    EXPECT_EQ(GameContext::infoPanel_->getPosition(), Vec2(400.f, 270.f));
    ASSERT_NE(GameContext::shieldLayer_, nullptr);
    EXPECT_EQ(GameContext::shieldLayer_->getParent(), menu);
    EXPECT_EQ(GameContext::shieldLayer_->getLocalZOrder(), 1500);

    GameContext::showInfoPanel(true);  // only closes
    EXPECT_EQ(GameContext::infoPanel_, nullptr);
    // The shield is reused: closing the panel takes it off the menu but the context keeps it, so
    // its parent tells whether it is up.
    EXPECT_EQ(GameContext::shieldLayer_->getParent(), nullptr);
    // With false a panel is opened, and the factory is asked for type 1, while the first help
    // entry asked for type 0. With true nothing new is made.
    GameContext::showInfoPanel(false);
    EXPECT_EQ(made, (std::vector<int>{0, 1}));
    GameContext::showInfoPanel(true);

    tap(3, centreOf(menu->getHelpEntry(2)));
    // The switch of scenes takes effect in the main loop, so the title is the running scene after
    // this frame and not straight after the tap.
    frameStep();
    EXPECT_NE(GameContext::welcomeScene_, nullptr);
    EXPECT_EQ(director()->getRunningScene(), static_cast<engine::Scene*>(GameContext::welcomeScene_.get()));
}

TEST_F(MenuSceneTest, WithoutAHelpPanelTheEntrySaysSoAndShowsNothing) {
    zol::MenuScene* menu = openMenu();
    // Starts recording after the menu is open, so lines logged on the way in are not counted.
    LogLines log;
    tap(1, centreOf(menu->getHelpButton()));
    tap(2, centreOf(menu->getHelpEntry(0)));
    EXPECT_EQ(log.count("menu|no help panel yet"), 1);
    EXPECT_EQ(GameContext::infoPanel_, nullptr);
    // Both outcomes are fine: the shield may never have been made, or it may be kept without a
    // parent. What must not happen is a shield left over the menu with no panel to close.
    EXPECT_TRUE(GameContext::shieldLayer_ == nullptr || GameContext::shieldLayer_->getParent() == nullptr);
}

// A battle below the menu: a plain scene with its music.
class PauseTest : public MenuTest {
protected:
    engine::Scene* runBattle() {
        openMenu();  // the menu exists before the first battle, as after the welcome screen
        battle = engine::Scene::create();
        // The battle becomes the running scene in the frame that follows, and the music starts
        // after that, so the tests can see a pause stop it.
        director()->replaceScene(battle);
        frameStep();
        zol::Audio::playBackgroundMusic("music/title_loop", true);
        return battle;
    }
    // Not owned here. The director holds the scene while it is on its stack, so the pointer may be
    // used only as long as the battle has not been left.
    engine::Scene* battle = nullptr;
};

TEST_F(PauseTest, PausingPushesTheMenuOverTheBattleWithOnlyTheUpgradeAndCharacterTabs) {
    TabStandIn upgrade, character, world;
    zol::MenuTabs::instance().set(MenuUILayer::TAB_LEVELUP, upgrade.factory());
    zol::MenuTabs::instance().set(MenuUILayer::TAB_CHAR, character.factory());
    // The world menu is registered although the pause view does not offer it. Without it the tab
    // would not exist, and its place off the screen could not be checked.
    zol::MenuTabs::instance().set(MenuUILayer::TAB_JIANGHU, world.factory());
    runBattle();
    ASSERT_TRUE(zol::Audio::isBackgroundMusicPlaying());
    GameContext::pauseBattleScene();
    GameContext::pauseBattleScene();  // a second press while paused changes nothing
    frameStep();
    zol::MenuScene* menu = GameContext::menuScene_.get();
    EXPECT_EQ(director()->getRunningScene(), menu);
    // Two scenes are the battle with the menu on top of it. If the second pause had pushed again,
    // there would be three.
    EXPECT_EQ(director()->getSceneCount(), 2u);
    EXPECT_FALSE(zol::Audio::isBackgroundMusicPlaying());
    EXPECT_TRUE(menu->isPauseLayerVisible());
    EXPECT_EQ(menu->getPauseLayer()->getParent(), menu);
    MenuUILayer* layer = tabs();
    EXPECT_EQ(layer->getCurrTab(), MenuUILayer::TAB_LEVELUP);
    EXPECT_EQ(centreOf(layer->getMainTab(MenuUILayer::TAB_LEVELUP)), Vec2(310.f, 52.f));
    EXPECT_EQ(centreOf(layer->getMainTab(MenuUILayer::TAB_CHAR)), Vec2(440.f, 52.f));
    // In the pause view the other two tabs still exist and are moved past the right edge, so code
    // that looks for them must not take a non-null tab as one the player can reach.
    EXPECT_GT(centreOf(layer->getMainTab(MenuUILayer::TAB_BATTLE)).x, 1000.f) << "off the screen";
    EXPECT_GT(centreOf(layer->getMainTab(MenuUILayer::TAB_JIANGHU)).x, 1000.f);

    tap(1, centreOf(menu->getContinueButton()));
    frameStep();
    EXPECT_EQ(director()->getRunningScene(), battle);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(zol::Audio::isBackgroundMusicPlaying());
    EXPECT_FALSE(GameContext::isBattlePaused());
    // Just the battle is left on the stack now. A pop at this point would take away the running
    // scene, so a resume without a pause has to leave the stack alone.
    GameContext::resumeBattleScene();  // not paused: nothing to pop
    frameStep();
    EXPECT_EQ(director()->getRunningScene(), battle);
}

// A node's box on the screen, in design points.
engine::Rect screenBox(const engine::Node* node) {
    // The bounding box is in the parent's space, so its corners go through the parent's transform
    // and the node must have one. The min and fabs keep the size positive when a parent is
    // mirrored. Two corners are enough as long as nothing is rotated.
    const engine::Rect box = node->getBoundingBox();
    const Vec2 a = node->getParent()->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY()));
    const Vec2 b = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

TEST_F(PauseTest, ThePauseCaptionsStandOnTheScreenClearOfTheirArrows) {
    runBattle();
    GameContext::pauseBattleScene();
    frameStep();
    zol::MenuScene* menu = GameContext::menuScene_.get();
    const engine::Rect visible = zol::VisibleRect::getVisibleRect();
    for (zol::Button* button : {menu->getContinueButton(), menu->getPauseQuitButton()}) {
        ASSERT_NE(button, nullptr);
        const engine::Node* group = button->getParent();
        const engine::Label* caption = nullptr;
        // The caption has no getter, so it is looked for among the button's siblings. If there
        // were several labels, the last one would be taken.
        for (const auto& child : group->getChildren())
            if (auto* label = dynamic_cast<const engine::Label*>(child.get())) caption = label;
        ASSERT_NE(caption, nullptr);
        const engine::Rect text = screenBox(caption);
        const engine::Rect arrow = screenBox(button->getNormalSprite());
        // Four characters at 44 points are about 4 x 44 = 176 wide, so a text below 100 means that
        // glyphs are missing, and the overlap check below would pass for an empty caption.
        EXPECT_GT(text.size.width, 100.f) << "four characters at 44 points";
        EXPECT_FALSE(text.intersectsRect(arrow)) << caption->getString();
        EXPECT_GE(text.getMinX(), visible.getMinX()) << caption->getString();
        EXPECT_LE(text.getMaxX(), visible.getMaxX()) << caption->getString();
    }
}

TEST_F(PauseTest, QuitAsksFirstThenLeavesTheBattleForTheMenu) {
    runBattle();
    GameContext::pauseBattleScene();
    frameStep();
    zol::MenuScene* menu = GameContext::menuScene_.get();
    tap(1, centreOf(menu->getPauseQuitButton()));
    ASSERT_NE(GameContext::quitPanel_, nullptr);
    EXPECT_EQ(GameContext::quitPanel_->getParent(), menu);
    EXPECT_EQ(GameContext::quitPanel_->getLocalZOrder(), 2000);
    EXPECT_EQ(GameContext::shieldLayer_->getParent(), menu);
    auto* panel = static_cast<zol::ConfirmPanel*>(GameContext::quitPanel_.get());
    EXPECT_EQ(panel->getMessage()->getString(), zol::ResourceManager::instance().getLangData(123));

    // The shield takes a touch on the continue button while the question is up.
    tap(2, centreOf(menu->getContinueButton()));
    frameStep();
    EXPECT_EQ(director()->getRunningScene(), menu);

    tap(3, centreOf(panel->getLeftButton()));  // stay
    EXPECT_EQ(GameContext::quitPanel_, nullptr);
    EXPECT_EQ(GameContext::shieldLayer_->getParent(), nullptr);
    frameStep();
    EXPECT_EQ(director()->getRunningScene(), menu);

    // The first question was closed, so its panel must not be used any more. Asking again makes
    // the context hold a panel of its own, and the pointer is read anew from there.
    tap(4, centreOf(menu->getPauseQuitButton()));
    panel = static_cast<zol::ConfirmPanel*>(GameContext::quitPanel_.get());
    ASSERT_NE(panel, nullptr);
    tap(5, centreOf(panel->getRightButton()));  // leave
    EXPECT_EQ(GameContext::quitPanel_, nullptr);
    // 0.1 s is six frames, time for the change of scenes to go through before the stack is looked
    // at.
    advance(0.1f);
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_EQ(director()->getSceneCount(), 1u) << "the battle is gone";
    EXPECT_FALSE(menu->isPauseLayerVisible());
    EXPECT_FALSE(GameContext::isBattlePaused());
    EXPECT_EQ(tabs()->getCurrTab(), MenuUILayer::TAB_BATTLE)
        << "no upgrade menu in this game: the level select";
    EXPECT_NE(tabs()->getCurrMenu(), nullptr);
    // The battle tab was past x = 1000 in the pause view. Its return to 133 shows that the bar has
    // its normal layout again.
    EXPECT_EQ(centreOf(tabs()->getMainTab(MenuUILayer::TAB_BATTLE)), Vec2(133.f, 52.f));
}

TEST_F(PauseTest, QuittingKeepsTheUpgradeTabOfThePauseViewWhenItsMenuExists) {
    TabStandIn upgrade;
    zol::MenuTabs::instance().set(MenuUILayer::TAB_LEVELUP, upgrade.factory());
    runBattle();
    GameContext::pauseBattleScene();
    frameStep();
    EXPECT_EQ(tabs()->getContent(), tabs()->getTabMenu(MenuUILayer::TAB_LEVELUP));
    // Asks the same question as the pause view's quit button, called directly here because the
    // button itself is covered by the test before.
    GameContext::quitCheckConfirm();
    auto* panel = static_cast<zol::ConfirmPanel*>(GameContext::quitPanel_.get());
    ASSERT_NE(panel, nullptr);
    tap(1, centreOf(panel->getRightButton()));
    advance(0.1f);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(tabs()->getCurrTab(), MenuUILayer::TAB_LEVELUP);
    // Leaving the battle keeps the menu that was built during the pause, so the factory is not
    // called a second time.
    EXPECT_EQ(upgrade.made, 1);
}

TEST_F(PauseTest, SwitchingToTheMenuFlushesTheStoreAndForgetsTheBattle) {
    runBattle();
    // Changes the hero during the battle, so that there is a new amount which the switch to the
    // menu has to write to the store.
    hero().addMoney(77);
    GameContext::switchToMenuScene(MenuUILayer::TAB_BATTLE);
    frameStep();
    EXPECT_EQ(director()->getRunningScene(), GameContext::menuScene_.get());
    EXPECT_EQ(GameContext::gameScene, nullptr);
    EXPECT_FALSE(zol::Audio::isBackgroundMusicPlaying());
    EXPECT_TRUE(GameContext::isMenuLoaded);
    // Reads what the store holds, not the hero in memory, so the check fails if the change was
    // never flushed.
    const std::string stored = store.stored("Hero");
    EXPECT_NE(stored.find(std::to_string(hero().getMoney())), std::string::npos) << stored;
}

TEST_F(MenuSceneTest, TheDailyGiftIsOfferedAtTheFirstMenuEntryOfEachDay) {
    std::vector<int> days;
    GameContext::panelFactories.dailyGift = [&days](int day) {
        days.push_back(day);
        return engine::Node::create();
    };
    // A start day of 0 stands for a gift that was never offered. The first entry puts today's
    // number there, and that is what stops a second offer on the same day.
    ASSERT_EQ(hero().getdailyGiftStart(), 0) << "never offered";
    zol::MenuScene* menu = openMenu();
    ASSERT_EQ(days, std::vector<int>{1});
    ASSERT_NE(GameContext::popupLayer_, nullptr);
    EXPECT_EQ(GameContext::popupLayer_->getParent(), menu);
    EXPECT_EQ(GameContext::popupLayer_->getLocalZOrder(), 1000);
    EXPECT_EQ(hero().getdailyGiftStart(), zol::HeroInfo::today());

    // Claiming closes the panel; the next entry the same day offers nothing.
    GameContext::getDailyGift();
    EXPECT_EQ(GameContext::popupLayer_, nullptr);
    EXPECT_EQ(hero().getDailyGiftGetted(), 1);
    // The menu has to leave the stage first, because replacing the running menu by itself enters
    // nothing, and then the offer would not be tried at all.
    director()->replaceScene(engine::Scene::create());
    frameStep();
    openMenu();
    EXPECT_EQ(days.size(), 1u);
    EXPECT_FALSE(GameContext::checkDailyGift());

    // Moving the stored day back by one does the work of a night passing. One gift has been
    // claimed, so the next offer is for day 2 and not day 1 again.
    hero().setdailyGiftStart(zol::HeroInfo::today() - 1);  // a day later
    EXPECT_TRUE(GameContext::checkDailyGift());
    EXPECT_EQ(days, (std::vector<int>{1, 2}));
}

TEST_F(MenuSceneTest, WithoutADailyGiftPanelTheDayIsNotUsedUp) {
    openMenu();
    EXPECT_FALSE(GameContext::checkDailyGift());
    // The day stays at 0, so a check made later the same day, once a panel can be shown, would
    // still offer the gift.
    EXPECT_EQ(hero().getdailyGiftStart(), 0);
    EXPECT_EQ(GameContext::popupLayer_, nullptr);
}

TEST_F(MenuSceneTest, AMenuGuideOpensItsOverlayAndAnUnknownOneDoesNothing) {
    std::vector<int> shown;
    GameContext::panelFactories.menuGuide = [&shown](const zol::GuideData& guide) {
        shown.push_back(guide.id);
        return engine::Node::create();
    };
    openMenu();
    const auto& guides = zol::ResourceManager::instance().guides();
    ASSERT_FALSE(guides.empty());
    // Takes whichever guide comes first in the loaded table, so the test does not depend on a
    // certain id being there.
    const int id = guides.begin()->first;
    GameContext::showMenuGuide(id);
    ASSERT_EQ(shown, std::vector<int>{id});
    ASSERT_NE(GameContext::popupLayer_, nullptr);
    EXPECT_EQ(GameContext::popupLayer_->getLocalZOrder(), 1000);
    // The open overlay is closed before the id is looked up. An unknown id therefore still ends
    // the earlier guide, though the factory is not called.
    GameContext::showMenuGuide(987654);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(GameContext::popupLayer_, nullptr) << "the earlier overlay was closed first";
}

TEST_F(MenuSceneTest, TheMenuStartsTheGuidesThatAreDueOnItsTab) {
    zol::GuideManager& guides = zol::GuideManager::instance();
    openMenu();  // entering checks the guides: a first run is shown the level select
    EXPECT_EQ(guides.getCurrentGuide(), 6);

    hero().setLevelProgress(3);
    GameContext::checkGuide();
    EXPECT_EQ(guides.getCurrentGuide(), 7) << "the first costume is not upgraded yet";

    // The amounts are far more than needed in each currency, so the upgrade cannot fail for want
    // of any one of them.
    hero().addMoney(1000000);
    hero().addIron1(10000);
    hero().addIron2(10000);
    hero().addSoul1(10000);
    hero().addSoul2(10000);
    hero().upgradeFashion(zol::GuideManager::FIRST_COSTUME);
    // Guide 7 is due as long as the first costume is as it came, so a failed upgrade would spoil
    // all the cases below. This stops the test there with a clear reason.
    ASSERT_GT(hero().getCurFashionIdInChain(zol::GuideManager::FIRST_COSTUME),
              zol::GuideManager::FIRST_COSTUME);
    // With the costume upgraded, progress 3 and 4 both lead to guide 10. At 5, where chapter 2
    // begins, the context goes on to 101.
    struct Case {
        int levelProgress, guide;
    } cases[] = {{3, 10}, {4, 10}, {5, 101}};
    for (const Case& c : cases) {
        hero().setLevelProgress(c.levelProgress);
        GameContext::checkGuide();
        EXPECT_EQ(guides.getCurrentGuide(), c.guide) << c.levelProgress;
    }
    // The progress is still 5 from the last case, so marking 101 as done is the one thing that
    // changes, and it makes 102 the next guide due.
    guides.setIsGuided(101);
    GameContext::checkGuide();
    EXPECT_EQ(guides.getCurrentGuide(), 102);
}

TEST_F(MenuSceneTest, AMenuGuideWithoutAStandInOpensTheGuideShadow) {
    zol::MenuScene* menu = openMenu();
    GameContext::panelFactories.menuGuide = nullptr;
    GameContext::showMenuGuide(8);
    auto* shadow = dynamic_cast<zol::ShadowLayer*>(GameContext::popupLayer_);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), menu);
    EXPECT_EQ(shadow->getShadowType(), zol::ShadowLayer::SHADOW_GUIDE);
    EXPECT_EQ(shadow->guideData, zol::ResourceManager::instance().getGuideData(8));
    GameContext::closePopup();
    EXPECT_EQ(GameContext::popupLayer_, nullptr);
    // Runs the loop once more after the close, so that a leftover action or draw of the overlay
    // would show up here and not in a later test.
    frameStep();
}

TEST_F(MenuSceneTest, TheDayAndNightBackgroundPlaysDayFastThenAlternatesSlowly) {
    openMenu();
    MenuUILayer* layer = tabs();
    skel::SkeletonNode* anim = layer->getBackAnim();
    ASSERT_NE(anim, nullptr);
    // The flag names the clip that comes after the running one, so true means day is playing and
    // false means night is.
    EXPECT_TRUE(layer->isNightNext()) << "the first clip is day";
    // The four-second day clip plays at full speed; night then starts at 5 %, and lasts.
    advance(3.5f);
    EXPECT_TRUE(layer->isNightNext()) << "day is still playing";
    // 3.5 s and 1 s make 4.5 s, half a second past the end of the four-second day clip.
    advance(1.f);
    EXPECT_FALSE(layer->isNightNext()) << "night has started";
    // Night has now run for about 20.5 s, but at 5 % that is only about 1 s of the clip (20.5 x
    // 0.05), so it is far from its end.
    advance(20.f);
    EXPECT_FALSE(layer->isNightNext()) << "slowly";
    // A tab switch lets the running clip finish at full speed.
    tabs()->switchMenu(MenuUILayer::TAB_BATTLE, true);
    // At full speed 4.5 s is enough for what is left of the night clip, while at 5 % it would move
    // on by only about 0.2 s. The flag changing back thus shows that the speed was raised.
    advance(4.5f);
    EXPECT_TRUE(layer->isNightNext()) << "night finished; day is playing slowly";
}


TEST_F(MenuSceneTest, AMenuGuideStepStartedByTheGuidesOpensItsOverlay) {
    std::vector<int> shown;
    GameContext::panelFactories.menuGuide = [&shown](const zol::GuideData& guide) {
        shown.push_back(guide.id);
        return engine::Node::create();
    };
    openMenu();
    // Entering the menu checks the guides by itself, so anything shown on the way in is dropped
    // before the step under test.
    shown.clear();
    // 7 is a menu step (the first costume's), 3 a first-run step of the battle's controls.
    GameContext::heroInfo->setLevelProgress(1);
    // The guide manager is called here, not the context, so the overlay shows that a started menu
    // step finds its way to the menu's factory.
    zol::GuideManager::instance().guideStart(7);
    EXPECT_EQ(shown, std::vector<int>{7});
    EXPECT_NE(GameContext::popupLayer_, nullptr);
    shown.clear();
    zol::GuideManager::instance().guideStart(3);  // past the first run it does not start at all
    EXPECT_TRUE(shown.empty());
}

}  // namespace
