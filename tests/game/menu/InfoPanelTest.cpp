// The help and info cards from the menu's help drop-down on the built assets: what each shows, the
// sound switch and its mark, the switch kept in the store, and each close button closing its own card.
#include "WorldFixture.h"
#include "engine/Sprite.h"
#include "ui/menu/InfoPanel.h"
#include "ui/menu/SoundSwitch.h"
#include "ui/widgets/Button.h"

namespace {

using engine::Vec2;
using zol::InfoPanel;

class InfoPanelTest : public WorldMenuTest {
protected:
    // Opens a card through the game context and returns it, or null if none came up. The context's
    // infoPanel_ holds the card, so a caller that needs it after closing must take its own
    // reference.
    InfoPanel* open(int type) {
        // The menu is entered only when no scene exists, so a test can open several cards in a
        // row. The first entry of a day brings up the gift overlay, which would take the taps
        // meant for a card; hence giftOfferedToday comes before openMenu.
        if (!zol::GameContext::menuScene_) {
            giftOfferedToday();
            openMenu();
        }
        if (type == InfoPanel::INFO_HELP)
            zol::GameContext::showHelpPanel(false);
        else
            zol::GameContext::showInfoPanel(false);
        frameStep();
        return dynamic_cast<InfoPanel*>(zol::GameContext::infoPanel_.get());
    }
    // Looks at direct children only, in child order. A label nested deeper, such as one inside a
    // button, is not collected.
    static std::vector<std::string> texts(const engine::Node* panel) {
        std::vector<std::string> all;
        for (const auto& child : panel->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) all.push_back(label->getString());
        return all;
    }
};

TEST_F(InfoPanelTest, EachCardShowsItsTexts) {
    InfoPanel* help = open(InfoPanel::INFO_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), zol::GameContext::menuScene_.get());
    // Comparing whole vectors fixes the number and the order of the texts as well as their
    // wording.
    EXPECT_EQ(texts(help), (std::vector<std::string>{lang(132), lang(133), lang(134)}));
    EXPECT_NE(help->getSoundButton(), nullptr);
    // Opened while the help card is still up; the help pointer is not used from here on, as
    // infoPanel_ now refers to the new card.
    InfoPanel* info = open(InfoPanel::INFO_INFO);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(texts(info), (std::vector<std::string>{lang(135), lang(136), lang(137), lang(138), lang(139),
                                                     lang(140), lang(145)}));
    EXPECT_EQ(info->getSoundButton(), nullptr);
    EXPECT_EQ(info->getSoundMark(), nullptr);
}

TEST_F(InfoPanelTest, TheSoundSwitchTurnsTheSoundAndItsMarkAndEndsWhereTwoTapsLeaveIt) {
    // Set before the card is built, so the first check shows that the mark takes its starting
    // state from the audio. A visible mark means sound off.
    zol::Audio::enableSound(false);
    InfoPanel* help = open(InfoPanel::INFO_HELP);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->getSoundMark()->isVisible()) << "sound was off";
    const Vec2 at = onScreen(help->getSoundButton());
    tap(1, at);
    EXPECT_TRUE(zol::Audio::isSoundEnabled());
    EXPECT_FALSE(help->getSoundMark()->isVisible());
    tap(1, at);
    EXPECT_FALSE(zol::Audio::isSoundEnabled());
    EXPECT_TRUE(help->getSoundMark()->isVisible());
}

TEST_F(InfoPanelTest, TheSoundSwitchIsKeptForTheNextStart) {
    InfoPanel* help = open(InfoPanel::INFO_HELP);
    ASSERT_NE(help, nullptr);
    // Turns the sound off only if it was on before; the assert that follows ends the test
    // otherwise.
    tap(1, onScreen(help->getSoundButton()));
    ASSERT_FALSE(zol::Audio::isSoundEnabled());
    // The stored value is inverted: 1 stands for sound off.
    EXPECT_NE(store.stored("Hero").find(std::string("\"") + zol::SoundSwitch::KEY + "\":1"),
              std::string::npos)
        << "stored at once: " << store.stored("Hero");
    // A new start: the facade starts with sound on, the stored choice turns it off again.
    ASSERT_TRUE(store.reopen());
    zol::Audio::enableSound(true);
    zol::SoundSwitch::restore();
    EXPECT_FALSE(zol::Audio::isSoundEnabled());
    InfoPanel* again = open(InfoPanel::INFO_HELP);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getSoundMark()->isVisible());
    tap(1, onScreen(again->getSoundButton()));
    ASSERT_TRUE(store.reopen());
    // The opposite of the stored choice again, so restore() has to act on a stored "on" and not
    // treat it like an absent entry, which leaves the switch alone.
    zol::Audio::enableSound(false);
    zol::SoundSwitch::restore();
    EXPECT_TRUE(zol::Audio::isSoundEnabled()) << "turned on again and kept";
}

TEST_F(InfoPanelTest, WithNothingStoredTheSwitchIsLeftAsItIs) {
    // Off is the telling state here: a restore() that fell back to a default of on would be
    // noticed.
    zol::Audio::enableSound(false);
    zol::SoundSwitch::restore();
    EXPECT_FALSE(zol::Audio::isSoundEnabled());
}

TEST_F(InfoPanelTest, EachCloseButtonClosesItsOwnCardAndTheShield) {
    for (int type : {InfoPanel::INFO_HELP, InfoPanel::INFO_INFO}) {
        InfoPanel* card = open(type);
        ASSERT_NE(card, nullptr) << type;
        // Without this the last check of the loop would also pass for a shield that was never put
        // up.
        ASSERT_NE(zol::GameContext::shieldLayer_->getParent(), nullptr);
        // Keeps the card alive past its closing, so that its parent can still be read below.
        engine::RefPtr<InfoPanel> held(card);
        tap(1, onScreen(card->getCloseButton()));
        EXPECT_EQ(zol::GameContext::infoPanel_, nullptr) << type;
        EXPECT_EQ(held->getParent(), nullptr) << type;
        EXPECT_EQ(zol::GameContext::shieldLayer_->getParent(), nullptr) << type;
    }
}

}  // namespace
