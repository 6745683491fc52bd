// The menus by keyboard and controller: real key events through the director's dispatcher move the
// focus, press what it is on as a tap would, and go back; the ring is drawn round the focus.
#include "WorldFixture.h"
#include "engine/FocusNavigator.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/BattleMenu.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/menu/DungeonPart.h"
#include "ui/menu/HeroMenus.h"
#include "ui/menu/RankBattleItem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/MuiltButton.h"

namespace {

using engine::KeyCode;
using zol::MenuUILayer;

class MenuKeys : public WorldMenuTest {
protected:
    void SetUp() override {
        WorldMenuTest::SetUp();
        // A return out of the base SetUp ends just that function, so a skip or failure there has
        // to be looked up before this one goes on without assets or a GL context.
        if (IsSkipped() || HasFatalFailure()) return;
        // The bar leaves out a tab that has no menu in MenuTabs, and MenuTest's TearDown removes
        // the registrations, so the hero menus are put in again for each test.
        zol::registerHeroMenus();
    }
    void TearDown() override {
        // The navigator is a singleton that outlives the test. The focus goes first, while the
        // scene it points into is still there, because the base TearDown resets the director.
        nav().hideFocus();
        WorldMenuTest::TearDown();
    }
    static engine::FocusNavigator& nav() { return engine::FocusNavigator::instance(); }
    // Press and release go out in the same call with no frame between them, so a test that looks
    // at something drawn or timed has to step the loop itself.
    static void key(KeyCode code) {
        touches()->handleKey(code, true);
        touches()->handleKey(code, false);
    }
    // Presses the key until the focus is on the node (at most `tries` times).
    static bool keyUntil(KeyCode code, engine::Node* node, int tries = 6) {
        // The focus is compared before a press, so a node that already has it costs no key. The
        // check after the loop catches the case where the last allowed press got there.
        for (int i = 0; i < tries && nav().getFocused() != node; ++i) key(code);
        return nav().getFocused() == node;
    }
    // Whether the ring's colour is on its line just left of the node's box, half way up.
    static bool ringBeside(const std::vector<uint8_t>& picture, engine::Node* node) {
        // Design points are used as pixels, which holds at the 800 x 480 frame, where renderScene
        // draws at scale 1. A box middle at height 270 is read from row 480 - 270 = 210.
        const engine::Rect box = nav().worldRect(node);
        const int x = static_cast<int>(box.getMinX() - 3.f);
        const int y = 480 - static_cast<int>(box.getMidY());  // rows top first
        if (picture.empty() || x < 0 || y < 0 || x >= 800 || y >= 480) return false;
        const uint8_t* p = &picture[(static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 4];
        // The bounds ask for strong red, green from 191 to 239 and blue below 110, a range rather
        // than one exact value, so slight blending at the line does not matter.
        return p[0] > 230 && p[1] > 190 && p[1] < 240 && p[2] < 110;
    }
    zol::DungeonPart* tile(int levelId) {
        zol::BattleMenu* page = tabs()->getCurrMenu();
        return page ? page->getTileForLevel(levelId) : nullptr;
    }
};

TEST_F(MenuKeys, TheFirstFocusIsTheHighlightedLevelAndEnterStartsItAsATapDoes) {
    // Without this the daily gift would open over the menu on entry, as the last test here relies
    // on, and the keys would go to its overlay.
    giftOfferedToday();
    // Progress counts the levels passed, so 7 makes level 8 the next one to play and the
    // highlighted tile.
    hero().setLevelProgress(7);
    openMenu();
    ASSERT_NE(tile(8), nullptr);
    ASSERT_TRUE(tile(8)->isSelected());
    // Only the page in the middle: the neighbouring chapters' tiles at the edges are out of reach.
    for (engine::Node* node : nav().candidates()) {
        if (auto* part = dynamic_cast<zol::DungeonPart*>(node)) {
            EXPECT_EQ(part->getParent(), tabs()->getCurrMenu()) << part->getLevelId();
        }
    }
    LogLines log;
    // Enter as the very first key both shows the focus and presses what it is on, while a first
    // arrow key just shows it, as the next test sees.
    key(KeyCode::KEY_RETURN);
    EXPECT_EQ(nav().getFocused(), tile(8));
    EXPECT_TRUE(tile(8)->isStarting()) << "the highlighted tile blinks as after a tap";
    // The start is logged after the blink, not on the key. 1.4 s is 84 frames of 1/60 s.
    advance(1.4f);
    EXPECT_EQ(log.count("menu|start level 8"), 1);
}

TEST_F(MenuKeys, ArrowsReachTheUpgradeTabEnterOpensItAndEscapeGoesBackThenAsksToQuit) {
    giftOfferedToday();
    hero().setLevelProgress(7);
    openMenu();
    ASSERT_NE(tabs()->getMainTab(MenuUILayer::TAB_LEVELUP), nullptr);
    zol::Button* upgrade = tabs()->getMainTab(MenuUILayer::TAB_LEVELUP)->getInner();
    key(KeyCode::KEY_DOWN_ARROW);  // shows the focus on the highlighted level
    EXPECT_EQ(nav().getFocused(), tile(8));
    key(KeyCode::KEY_DOWN_ARROW);  // down to the row of main tabs
    ASSERT_NE(nav().getFocused(), nullptr);
    // Which main tab the down key lands on depends on the layout, so the side is worked out from
    // the boxes. If it is the upgrade tab already, keyUntil presses nothing.
    const bool leftOfIt = nav().worldRect(nav().getFocused()).getMidX() < nav().worldRect(upgrade).getMidX();
    ASSERT_TRUE(keyUntil(leftOfIt ? KeyCode::KEY_DPAD_RIGHT : KeyCode::KEY_DPAD_LEFT, upgrade, 3));
    key(KeyCode::KEY_GAMEPAD_SOUTH);
    EXPECT_EQ(tabs()->getCurrTab(), MenuUILayer::TAB_LEVELUP);
    EXPECT_EQ(quitCalls, 0);
    key(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(tabs()->getCurrTab(), MenuUILayer::TAB_BATTLE) << "back leaves the page";
    EXPECT_EQ(quitCalls, 0);
    key(KeyCode::KEY_GAMEPAD_EAST);
    EXPECT_EQ(quitCalls, 1) << "back on the battle tab is the device's back";
}

TEST_F(MenuKeys, TheRingIsDrawnRoundTheFocusAndATouchHidesIt) {
    giftOfferedToday();
    hero().setLevelProgress(7);
    openMenu();
    key(KeyCode::KEY_UP_ARROW);
    ASSERT_EQ(nav().getFocused(), tile(8));
    frameStep();
    EXPECT_TRUE(ringBeside(renderScene(), tile(8)));
    // The tap is in the top left corner, away from the tile, so the ring goes because of the touch
    // and not because the level was pressed.
    tap(1, engine::Vec2(20.f, 470.f));
    EXPECT_FALSE(nav().isFocusVisible());
    EXPECT_FALSE(ringBeside(renderScene(), tile(8)));
}

TEST_F(MenuKeys, TheRingHidesWhileAPanelIsOverTheFocusAndComesBackAfter) {
    giftOfferedToday();
    hero().setLevelProgress(7);
    openMenu();
    key(KeyCode::KEY_UP_ARROW);
    ASSERT_EQ(nav().getFocused(), tile(8));
    zol::GameContext::showInfoPanel(false);
    ASSERT_NE(zol::GameContext::infoPanel_, nullptr);
    frameStep();
    EXPECT_FALSE(ringBeside(renderScene(), tile(8))) << "the level under the card is out of reach";
    key(KeyCode::KEY_ESCAPE);  // closes the card
    EXPECT_EQ(zol::GameContext::infoPanel_, nullptr);
    EXPECT_EQ(quitCalls, 0);
    frameStep();
    EXPECT_TRUE(ringBeside(renderScene(), tile(8)));
}

TEST_F(MenuKeys, OverAPausedBattleTheFirstFocusIsContinueEvenAtTheScreensEdge) {
    giftOfferedToday();
    hero().setLevelProgress(7);
    zol::MenuScene* menu = openMenu();
    // The pause view is shown directly on the menu, with no battle under it, since the choice of
    // the first focus is all that is looked at.
    menu->setPauseLayerVisible(true);
    key(KeyCode::KEY_DPAD_DOWN);
    EXPECT_EQ(nav().getFocused(), menu->getContinueButton());
    key(KeyCode::KEY_DPAD_LEFT);
    EXPECT_NE(nav().getFocused(), menu->getContinueButton());
}

TEST_F(MenuKeys, TheRankTiersOfTheMartialWorldTakeTheFocusToo) {
    ASSERT_NE(openWorld(), nullptr);
    int tiers = 0;
    // The comparison adds 1 for a tier and 0 for other nodes, so the sum is the number of tiers
    // within reach of the keys.
    for (engine::Node* node : nav().candidates()) tiers += dynamic_cast<zol::RankBattleItem*>(node) != nullptr;
    EXPECT_EQ(tiers, 5);
}

TEST_F(MenuKeys, TheDailyGiftTakesTheKeysAndEscapeClaimsAndClosesIt) {
    openMenu();
    auto* overlay = dynamic_cast<zol::ShadowLayer*>(zol::GameContext::popupLayer_);
    ASSERT_NE(overlay, nullptr);
    // The overlay is there at once, but its gift panel is looked for after a second of frames.
    advance(1.f);
    ASSERT_NE(overlay->getGiftPanel(), nullptr);
    // Escape closes the overlay, and the panel would go with it. This reference keeps it alive so
    // that isClaimed can still be read afterwards.
    engine::RefPtr<zol::DailyGiftPanel> panel(overlay->getGiftPanel());
    EXPECT_EQ(nav().frontScope(), overlay);
    key(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(nav().getFocused(), panel->getClaimButton()) << "the panel's button, nothing under it";
    key(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(panel->isClaimed());
    EXPECT_EQ(hero().getDailyGiftGetted(), 1);
    EXPECT_EQ(zol::GameContext::popupLayer_, nullptr);
    EXPECT_EQ(quitCalls, 0) << "the back key closed the overlay only";
    frameStep();
    EXPECT_EQ(nav().frontScope(), zol::GameContext::menuScene_.get());
}

}  // namespace
