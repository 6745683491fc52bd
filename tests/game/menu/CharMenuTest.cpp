// The character tab on the built assets: the sheet for a hero state, equipping chains by taps and
// what is saved of it.
#include "HeroMenuFixture.h"
#include "ui/menu/UpgradeItem.h"

namespace {

using zol::CharMenu;
using zol::HeroInfo;
using zol::UpgradeItem;

// "+" and the value, with "%" for a rate.
std::string plus(int value, bool rate = false) {
    std::string text = "+";
    text += std::to_string(value);
    if (rate) text += "%";
    return text;
}

// Expected figures come from UpgradeItem and the hero's own power functions rather than from
// literals, so the tests check that the sheet agrees with them and go on holding when the tables
// are rebalanced.
class CharMenuTest : public HeroMenuTest {
protected:
    // Null when the tab holds no CharMenu, so each caller asserts the result before using it.
    CharMenu* openChar() {
        openMenu(zol::MenuUILayer::TAB_CHAR);
        return charMenu();
    }
    // The sheet's expected bonus texts for a worn costume and weapon.
    static std::vector<std::string> bonuses(int fashionId, int weaponId) {
        // The order is health, attack, armor, critical rate, the same as the indices 0 to 3 of
        // getBonusLabel. Health takes the costume's value alone; the other three add costume and
        // weapon.
        const UpgradeItem f = UpgradeItem::of(HeroInfo::KIND_FASHION, fashionId);
        const UpgradeItem w = UpgradeItem::of(HeroInfo::KIND_WEAPON, weaponId);
        return {plus(f.maxHp), plus(f.attack + w.attack), plus(f.armor + w.armor),
                plus(f.crtRate + w.crtRate, true)};
    }
    static std::vector<std::string> bonusTexts(const CharMenu* menu) {
        std::vector<std::string> texts;
        for (int stat = 0; stat < 4; ++stat) texts.push_back(menu->getBonusLabel(stat)->getString());
        return texts;
    }
    int combatOf(int level, int fashionId, int weaponId) {
        return hero().heroCombatPower(level) + hero().fashionCombatPower(fashionId) +
               hero().weaponCombatPower(weaponId);
    }
};

TEST_F(CharMenuTest, TheSheetShowsTheLevelsStatsTheWornBonusesAndTheBestCombo) {
    // Both worn ids belong to the second row: 8000103 is a step of chain 8000100 and 91004 one of
    // chain 91001. A sheet that fell back to row 0 would therefore fail the checks below.
    startWith(R"("level":7,"maxCombo":42,"weaponId":8000103,"fashionId":91004,)"
              R"("weapons":[{"chain":8000000,"id":8000000},{"chain":8000100,"id":8000103}],)"
              R"("fashions":[{"chain":92001,"id":92001},{"chain":91001,"id":91004}])");
    CharMenu* menu = openChar();
    ASSERT_NE(menu, nullptr);
    const zol::PlayerPropData* p = zol::ResourceManager::instance().getPlayerPropData(7);
    ASSERT_NE(p, nullptr);
    // The level text is a template whose |0| stands for the number, so the expected string is
    // built from the language table and not spelled out.
    std::string level = lang(26);
    zol::strreplace(level, "|0|", "7");
    EXPECT_EQ(menu->getLevelLabel()->getString(), level);
    EXPECT_EQ(menu->getBaseLabel(0)->getString(), std::to_string(p->maxHp));
    EXPECT_EQ(menu->getBaseLabel(1)->getString(), std::to_string(p->attack));
    EXPECT_EQ(menu->getBaseLabel(2)->getString(), std::to_string(p->armor));
    EXPECT_EQ(menu->getBaseLabel(3)->getString(), std::to_string(p->crtRate) + "%");
    EXPECT_EQ(bonusTexts(menu), bonuses(91004, 8000103));
    EXPECT_EQ(menu->getCombatLabel()->getString(), std::to_string(combatOf(7, 91004, 8000103)));
    EXPECT_EQ(menu->getComboLabel()->getString(), "42");
    EXPECT_EQ(menu->getCurWeapon(), 1);
    EXPECT_EQ(menu->getCurFashion(), 1);
    // Exactly one row may be selected: with i == 1 as the expected value, the loop also fails when
    // a second icon stays lit. Unselected weapon rows are dimmed in both icon and name.
    for (int i = 0; i < CharMenu::CHAIN_COUNT; ++i) {
        EXPECT_EQ(menu->getWeaponIcon(i)->isSelected(), i == 1);
        EXPECT_EQ(menu->getWeaponIcon(i)->getOpacity(), i == 1 ? 255 : CharMenu::DIMMED);
        EXPECT_EQ(menu->getWeaponName(i)->getOpacity(), i == 1 ? 255 : CharMenu::DIMMED);
        EXPECT_EQ(menu->getFashionIcon(i)->isSelected(), i == 1);
    }
    // The save lists no entry for chain 8000200, yet its row must still carry the name of that
    // first step.
    EXPECT_EQ(menu->getWeaponName(2)->getString(), UpgradeItem::of(HeroInfo::KIND_WEAPON, 8000200).name);
    EXPECT_EQ(menu->getFashionName(0)->getString(), UpgradeItem::of(HeroInfo::KIND_FASHION, 92001).name);
}

TEST_F(CharMenuTest, TappingAnIconWearsThatChainsCurrentStepAndTheChoiceIsSaved) {
    // Row 2 of each kind is saved past its first step (8000205, 90002), so a tap that wore the
    // start of the chain instead of the step reached would be caught.
    startWith(R"("weapons":[{"chain":8000000,"id":8000002},{"chain":8000200,"id":8000205}],)"
              R"("fashions":[{"chain":92001,"id":92003},{"chain":90001,"id":90002}])");
    CharMenu* menu = openChar();
    ASSERT_NE(menu, nullptr);
    tap(1, centre(menu->getWeaponIcon(2)));
    tap(2, centre(menu->getFashionIcon(2)));
    EXPECT_EQ(hero().getWeaponId(), 8000205);
    EXPECT_EQ(hero().getFashionId(), 90002);
    EXPECT_EQ(menu->getCurWeapon(), 2);
    EXPECT_EQ(menu->getCurFashion(), 2);
    EXPECT_TRUE(menu->getWeaponIcon(2)->isSelected());
    EXPECT_FALSE(menu->getWeaponIcon(0)->isSelected());
    EXPECT_EQ(bonusTexts(menu), bonuses(90002, 8000205));
    EXPECT_EQ(menu->getCombatLabel()->getString(),
              std::to_string(combatOf(hero().getLevel(), 90002, 8000205)));

    // The restart reopens the store and builds a new hero from it, so these ids are read back from
    // what was saved and not from the state the taps changed.
    HeroInfo& again = restartHero();
    EXPECT_EQ(again.getWeaponId(), 8000205);
    EXPECT_EQ(again.getFashionId(), 90002);
}

TEST_F(CharMenuTest, TappingTheSelectedIconAgainChangesNothing) {
    startWith(R"("weapons":[{"chain":8000000,"id":8000000},{"chain":8000100,"id":8000101}])");
    CharMenu* menu = openChar();
    ASSERT_NE(menu, nullptr);
    // The rest depends on row 0 being the selected one, since the tap below must land on the icon
    // already chosen.
    ASSERT_EQ(menu->getCurWeapon(), 0);
    // Worn elsewhere behind the menu's back: a tap on the selected icon must not swap back.
    ASSERT_TRUE(hero().swapWeapon(8000101));
    // Read after the swap and before the tap, so the comparison shows whether the tap redrew the
    // label.
    const std::string bonus = menu->getBonusLabel(1)->getString();
    tap(1, centre(menu->getWeaponIcon(0)));
    EXPECT_EQ(hero().getWeaponId(), 8000101);
    EXPECT_EQ(menu->getBonusLabel(1)->getString(), bonus);
    // The menu goes on reporting the id it last showed, 8000000, while the hero wears 8000101.
    EXPECT_EQ(menu->getWeaponId(), 8000000);
}

TEST_F(CharMenuTest, AnUpgradeOfTheWornChainIsWornAndCountedWhenTheSheetOpensAgain) {
    startWith(R"("weapons":[{"chain":8000000,"id":8000004}],"weaponId":8000004)");
    // Has to follow startWith, which replaces the hero state; balances set earlier would be lost
    // with the old one.
    setBalances(100000);
    CharMenu* menu = openChar();
    ASSERT_NE(menu, nullptr);
    tap(1, centre(tabs()->getMainTab(zol::MenuUILayer::TAB_LEVELUP)));
    ASSERT_NE(upgradeMenu(), nullptr);
    tap(2, centre(upgradeMenu()->getItemIcon(zol::LevelUpMenu::LU_WEAPON, 0)));
    tapUpgrade(3);
    // Stops here if the purchase did not go through, as every check after the return to the sheet
    // needs step 8000005 to be owned.
    ASSERT_EQ(hero().getCurWeaponIdInChain(8000000), 8000005);
    tap(4, centre(tabs()->getMainTab(zol::MenuUILayer::TAB_CHAR)));
    // The tab hands back the same CharMenu object, so its labels must be refreshed on showing;
    // building them once at creation would leave the figures of 8000004.
    EXPECT_EQ(tabs()->getContent(), menu);
    EXPECT_EQ(hero().getWeaponId(), 8000005);
    EXPECT_EQ(bonusTexts(menu), bonuses(hero().getFashionId(), 8000005));
    EXPECT_EQ(menu->getCombatLabel()->getString(),
              std::to_string(combatOf(hero().getLevel(), hero().getFashionId(), 8000005)));
    EXPECT_EQ(restartHero().getWeaponId(), 8000005);
}

TEST_F(CharMenuTest, EquippedIdsMapToTheirRowIndex) {
    struct Case {
        int id, index;
    };
    // An id anywhere in a chain gives the chain's row: 8000119 is 19 past 8000100 and yields 1.
    // 7000300 lies in none of the three chains and falls back to 0.
    for (const Case c : {Case{8000000, 0}, Case{8000119, 1}, Case{8000207, 2}, Case{7000300, 0}})
        EXPECT_EQ(CharMenu::weaponIndex(c.id), c.index) << c.id;
    // Costume rows run against the ids: the 92001 chain is row 0 and the 90001 chain row 2. The
    // unknown 93005 and the id 0 both give row 0.
    for (const Case c : {Case{92004, 0}, Case{91020, 1}, Case{90001, 2}, Case{93005, 0}, Case{0, 0}})
        EXPECT_EQ(CharMenu::fashionIndex(c.id), c.index) << c.id;
}

TEST_F(CharMenuTest, BonusLabelsStartWithPlusAndTheCriticalRatesEndWithPercent) {
    startWith("");
    CharMenu* menu = openChar();
    ASSERT_NE(menu, nullptr);
    for (int stat = 0; stat < 4; ++stat) {
        const std::string text = menu->getBonusLabel(stat)->getString();
        // Must be an assert, because front() and back() on an empty string are undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '+') << stat;
        // Comparing the two conditions checks both directions: stat 3 has to end with the percent
        // sign and stats 0 to 2 must not.
        EXPECT_EQ(text.back() == '%', stat == 3) << text;
        EXPECT_TRUE(menu->getBonusLabel(stat)->isVisible());
    }
    EXPECT_EQ(menu->getBaseLabel(3)->getString().back(), '%');
    // A weapon adds no health: a new hero's health bonus is its costume's alone.
    EXPECT_EQ(menu->getBonusLabel(0)->getString(),
              plus(UpgradeItem::of(HeroInfo::KIND_FASHION, hero().getFashionId()).maxHp));
}

}  // namespace
