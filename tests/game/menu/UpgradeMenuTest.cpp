// The upgrade tab on the built assets: what each page shows for a hero state, what its taps do,
// what an upgrade spends and saves, refusals, and taps that come twice.
#include <rapidjson/document.h>

#include "HeroMenuFixture.h"
#include "engine/KeyValueStore.h"
#include "ui/menu/UpgradeItem.h"

namespace {

using engine::Vec2;
using zol::HeroInfo;
using zol::LevelUpMenu;
using zol::UpgradeItem;

using UpgradeMenuTest = HeroMenuTest;

// Text colours are compared with their alpha, so the expected ones are built fully opaque.
const engine::Color4B GREEN(engine::Color3B::GREEN, 255);
const engine::Color4B RED(engine::Color3B::RED, 255);

// The cast relies on the page numbers and the hero's kinds having the same order. The caption and
// member tables are indexed by the same number.
HeroInfo::Kind kindOf(int type) {
    return static_cast<HeroInfo::Kind>(type);
}

// The language texts of each page's stat rows.
const std::vector<int> CAPTIONS[3] = {{14, 16, 15}, {14, 15}, {108, 14, 16, 15}};

// The saved hero's members for one chain of a page at a step.
std::string chainAt(int type, int id) {
    const char* member[3] = {"weapons", "skills", "fashions"};
    // Fashion chains are keyed by their first step, one above the base: step 92005 is saved under
    // chain 92001, while weapon step 8000102 goes under 8000100.
    const int chain = UpgradeItem::chainBase(id) + (type == LevelUpMenu::LU_FASHION ? 1 : 0);
    // The result is a bare member without the outer braces, such as
    // "weapons":[{"chain":8000100,"id":8000102}], ready for startWith() to place in the saved
    // hero.
    return std::string("\"") + member[type] + "\":[{\"chain\":" + std::to_string(chain) +
           ",\"id\":" + std::to_string(id) + "}]";
}

// Reads the step straight from the saved text, without going through the hero's own loading. Zero
// means that the text didn't parse to an object, or that the member or the chain is absent.
int storedChain(const std::string& heroText, const char* member, int chain) {
    rapidjson::Document doc;
    doc.Parse(heroText.c_str());
    if (!doc.IsObject() || !doc.HasMember(member)) return 0;
    // The member has to be an array here, since GetArray() requires one. The first entry with the
    // chain wins.
    for (const auto& e : doc[member].GetArray())
        if (e.HasMember("chain") && e["chain"].GetInt() == chain) return e["id"].GetInt();
    return 0;
}

TEST_F(UpgradeMenuTest, EachPageShowsTheChosenStepAgainstTheNextWithItsCosts) {
    struct Case {
        // The index is the icon's place on the page and the id is the step saved for its chain;
        // the two must name the same chain.
        int type, index, id;
        const char* level;
        const char* next;  // "MAX" at the last step
    };
    const Case cases[] = {
        {LevelUpMenu::LU_WEAPON, 1, 8000105, "6", "7"},    {LevelUpMenu::LU_WEAPON, 0, 8000018, "19", "20"},
        {LevelUpMenu::LU_WEAPON, 0, 8000019, "20", "MAX"}, {LevelUpMenu::LU_SKILL, 2, 10307, "8", "9"},
        {LevelUpMenu::LU_SKILL, 1, 10219, "20", "MAX"},    {LevelUpMenu::LU_FASHION, 0, 92019, "19", "20"},
        {LevelUpMenu::LU_FASHION, 0, 92020, "20", "MAX"},  {LevelUpMenu::LU_FASHION, 2, 90001, "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The prompts live in a singleton that outlasts a loop pass, so each case clears what the
        // one before left.
        zol::ActionCaster::instance().clearPrompt();
        startWith(chainAt(c.type, c.id));
        // A holding of 5 in each currency is the limit for the colour check below: a cost of 5 is
        // green and 6 is red.
        setBalances(5);
        LevelUpMenu* menu = openUpgrade(c.type, c.index);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getType(), c.type);
        EXPECT_EQ(menu->getChosen(c.type), c.index);
        const HeroInfo::Kind kind = kindOf(c.type);
        const UpgradeItem cur = UpgradeItem::of(kind, c.id);
        const bool last = std::string(c.next) == "MAX";
        // Steps of a chain have consecutive ids, so the next one is id + 1. At the last step a
        // default item stands in, whose exists flag must be false.
        const UpgradeItem next = last ? UpgradeItem() : UpgradeItem::of(kind, c.id + 1);
        ASSERT_TRUE(cur.exists);
        // This ties the case table to the game's data: if a chain grew or shrank, the test would
        // stop here before comparing texts.
        ASSERT_EQ(next.exists, !last);

        // Row 0 is the level row. Its caption has no colon, unlike the stat rows below it.
        EXPECT_EQ(menu->getCaption(0)->getString(), lang(12));
        EXPECT_EQ(menu->getCurrValue(0)->getString(), c.level);
        EXPECT_EQ(menu->getNextValue(0)->getString(), c.next);
        const std::vector<int>& captions = CAPTIONS[c.type];
        // Pages use different numbers of stat rows: three for weapons, two for skills, four for
        // fashions. Rows past that must be hidden, and their texts aren't compared.
        for (int row = 1; row <= LevelUpMenu::STAT_ROWS; ++row) {
            const bool shown = row <= static_cast<int>(captions.size());
            EXPECT_EQ(menu->getCaption(row)->isVisible(), shown) << row;
            if (!shown) continue;
            EXPECT_EQ(menu->getCaption(row)->getString(), lang(captions[static_cast<size_t>(row - 1)]) + ":");
            // Menu rows count the level as row 0, while the item counts its stats from 0, hence
            // row - 1.
            EXPECT_EQ(menu->getCurrValue(row)->getString(), cur.statText(kind, row - 1));
            // With no next step the gain reads as zero, in the form of the stat: the row with
            // caption 15 is a percentage and the others are plain numbers.
            const std::string want = last ? (captions[static_cast<size_t>(row - 1)] == 15 ? "+0%" : "+0")
                                          : next.statText(kind, row - 1);
            EXPECT_EQ(menu->getNextValue(row)->getString(), want) << row;
        }
        for (int row = 0; row < LevelUpMenu::COST_ROWS; ++row) {
            // The price is that of the step to be bought, not of the one owned. At the last step
            // the amounts are 0, which also makes them green.
            const int amount = last ? 0 : next.costs[row];
            EXPECT_EQ(menu->getCostAmount(row)->getString(), std::to_string(amount)) << row;
            EXPECT_EQ(menu->getCostAmount(row)->getTextColor(), amount <= 5 ? GREEN : RED) << row;
            ASSERT_NE(menu->getCostIcon(row), nullptr);
            EXPECT_TRUE(menu->getCostIcon(row)->isVisible());
        }
        // The name shown is that of the step on offer, and the owned step's only when nothing is
        // left to buy.
        EXPECT_EQ(menu->getNameLabel()->getString(), last ? cur.name : next.name);
        EXPECT_EQ(menu->getStamp()->isVisible(), last);
        EXPECT_EQ(menu->getUpgradeButton()->isVisible(), !last);
        EXPECT_EQ(menu->getButtonPlate()->isVisible(), !last);
    }
}

TEST_F(UpgradeMenuTest, PagesShowTheirOwnIconsAndCostRowsAndRememberTheirChoice) {
    // No chain is saved, so each one stands at its first step.
    startWith("");
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_SKILL, 2);
    ASSERT_NE(menu, nullptr);
    // Language text numbers for cost rows 1 and 2, indexed by page type. Row 0, the money, isn't
    // compared here.
    const char* costTexts[3][2] = {{"19", "20"}, {"21", "22"}, {"20", "22"}};
    // The order matters: the skill page opened first is left for two others and visited last,
    // which lets the checks after the loop see whether its choice of icon 2 survived.
    for (int type : {LevelUpMenu::LU_FASHION, LevelUpMenu::LU_WEAPON, LevelUpMenu::LU_SKILL}) {
        tap(1, centre(menu->getPageTab(type)));
        for (int t = 0; t < LevelUpMenu::PAGE_COUNT; ++t) {
            EXPECT_EQ(menu->getPageTab(t)->isSelected(), t == type);
            EXPECT_EQ(menu->getBackground(t)->isVisible(), t == type);
            // Icons of the pages not shown must not be children of the menu; being invisible would
            // not be enough.
            for (int i = 0; i < LevelUpMenu::ITEM_COUNT; ++i)
                EXPECT_EQ(menu->getItemIcon(t, i)->getParent() == menu, t == type) << t << " " << i;
        }
        for (int row = 1; row < LevelUpMenu::COST_ROWS; ++row)
            EXPECT_EQ(menu->getCostCaption(row)->getString(),
                      lang(17) + lang(std::stoi(costTexts[type][row - 1])));
    }
    EXPECT_EQ(menu->getChosen(LevelUpMenu::LU_SKILL), 2) << "the skill page kept its choice";
    EXPECT_EQ(menu->getChosen(LevelUpMenu::LU_WEAPON), 0) << "the first icon the first time";
    for (int i = 0; i < LevelUpMenu::ITEM_COUNT; ++i) {
        EXPECT_EQ(menu->getItemIcon(LevelUpMenu::LU_SKILL, i)->isSelected(), i == 2);
        EXPECT_EQ(menu->getItemIcon(LevelUpMenu::LU_SKILL, i)->getOpacity(), i == 2 ? 255 : 140);
    }
    // The third skill chain starts at 10300, so the name on offer is that of 10301.
    EXPECT_EQ(menu->getNameLabel()->getString(), UpgradeItem::of(HeroInfo::KIND_SKILL, 10301).name);
    // Each page shows exactly its own pair of material icons beside the money's.
    for (int row = 1; row < LevelUpMenu::COST_ROWS; ++row) EXPECT_TRUE(menu->getCostIcon(row)->isVisible());
    // Cost icons are recognised among the menu's children by their x scale of 0.35, compared
    // exactly. Any other visible sprite child with that scale would be counted too.
    int visibleIcons = 0;
    for (const auto& child : menu->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get()))
            if (sprite->isVisible() && sprite->getScaleX() == 0.35f) ++visibleIcons;
    EXPECT_EQ(visibleIcons, LevelUpMenu::COST_ROWS);
}

TEST_F(UpgradeMenuTest, ACostEqualToTheHoldingIsGreenAndOneShortIsRed) {
    startWith(chainAt(LevelUpMenu::LU_WEAPON, 8000006));
    const UpgradeItem next = UpgradeItem::of(HeroInfo::KIND_WEAPON, 8000007);
    // Both material costs must be above zero, or the holding set one short would be negative and
    // the equal one would prove nothing.
    ASSERT_GT(next.costs[1], 0);
    ASSERT_GT(next.costs[2], 0);
    // A weapon's cost rows are money, IRON1 and IRON2. Only the middle one is a unit short, so a
    // wrong comparison or a mixed-up row shows as a wrong colour.
    setBalance(HeroInfo::MONEY, next.costs[0]);
    setBalance(HeroInfo::IRON1, next.costs[1] - 1);
    setBalance(HeroInfo::IRON2, next.costs[2]);
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_WEAPON, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getCostAmount(0)->getTextColor(), GREEN);
    EXPECT_EQ(menu->getCostAmount(1)->getTextColor(), RED);
    EXPECT_EQ(menu->getCostAmount(2)->getTextColor(), GREEN);
}

TEST_F(UpgradeMenuTest, TheButtonPaysForTheNextStepStoresItAndRedrawsThePageWithTheFlash) {
    startWith(chainAt(LevelUpMenu::LU_FASHION, 92005));
    setBalances(10000);
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_FASHION, 0);
    ASSERT_NE(menu, nullptr);
    const UpgradeItem next = UpgradeItem::of(HeroInfo::KIND_FASHION, 92006);
    // Counted before the tap, so that the flash shows up as exactly one more child and its removal
    // as a return to this number.
    const size_t before = menu->getChildrenCount();
    tapUpgrade();
    EXPECT_EQ(hero().getCurFashionIdInChain(92001), 92006);
    EXPECT_EQ(hero().getMoney(), 10000 - next.costs[0]);
    EXPECT_EQ(hero().getIron2(), 10000 - next.costs[1]);
    EXPECT_EQ(hero().getSoul2(), 10000 - next.costs[2]);
    // A fashion is paid with money, IRON2 and SOUL2; the other two currencies must keep their full
    // 10000.
    EXPECT_EQ(hero().getIron1(), 10000);
    EXPECT_EQ(hero().getSoul1(), 10000);
    // The data event of the stored chain redrew the page, with the slash on the item's icon.
    EXPECT_EQ(menu->getCurrValue(0)->getString(), "6");
    EXPECT_EQ(menu->getNextValue(0)->getString(), "7");
    EXPECT_EQ(menu->getCurrValue(1)->getString(), next.statText(HeroInfo::KIND_FASHION, 0));
    EXPECT_EQ(menu->getChildrenCount(), before + 1);
    // The flash has no accessor, so it is found by its z order of 100; if several children had it,
    // the last would be taken.
    const engine::Node* flash = nullptr;
    for (const auto& child : menu->getChildren())
        if (child->getLocalZOrder() == 100) flash = child.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getPosition(), menu->getItemIcon(LevelUpMenu::LU_FASHION, 0)->getPosition());
    advance(1.f);
    EXPECT_EQ(menu->getChildrenCount(), before) << "the flash plays once";

    // The next start of the game reads the step and the balances back.
    HeroInfo& again = restartHero();
    EXPECT_EQ(again.getCurFashionIdInChain(92001), 92006);
    EXPECT_EQ(again.getMoney(), 10000 - next.costs[0]);
    EXPECT_EQ(again.getSoul2(), 10000 - next.costs[2]);
    // The saved text is checked as well as the reloaded hero, which proves the step is stored
    // under the chain's own key 92001.
    EXPECT_EQ(storedChain(store.stored(zol::DataCenter::SECTION_HERO), "fashions", 92001), 92006);
}

TEST_F(UpgradeMenuTest, ADoubleTapUpgradesOnceAndALaterTapAgain) {
    startWith(chainAt(LevelUpMenu::LU_WEAPON, 8000102));
    setBalances(100000);
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_WEAPON, 1);
    ASSERT_NE(menu, nullptr);
    // The price of the single step 8000102 to 8000103, read before the taps; the balance must drop
    // by this amount once, however many taps arrive.
    const int costOnce = UpgradeItem::of(HeroInfo::KIND_WEAPON, 8000103).costs[0];
    // Two fingers in one frame, then a second tap 0.2 s after the first.
    tapUpgrade(1);
    // Another finger id with no frame in between, so the lock must already hold within the frame
    // of the first tap.
    tapUpgrade(2);
    advance(0.2f);
    tapUpgrade(3);
    EXPECT_EQ(hero().getCurWeaponIdInChain(8000100), 8000103);
    EXPECT_EQ(hero().getMoney(), 100000 - costOnce);
    EXPECT_TRUE(menu->isUpgradeLocked());
    // The full lock time is counted from the third tap, so the lock has run out even if it were
    // measured from that refused tap.
    advance(LevelUpMenu::UPGRADE_LOCK_SECONDS);
    EXPECT_FALSE(menu->isUpgradeLocked());
    tapUpgrade(4);
    EXPECT_EQ(hero().getCurWeaponIdInChain(8000100), 8000104);
    EXPECT_EQ(restartHero().getCurWeaponIdInChain(8000100), 8000104);
}

TEST_F(UpgradeMenuTest, ShortOfMoneyOrMaterialRefusesWithThePromptAndSpendsNothing) {
    struct Case {
        int type, index, id;
        // The one currency that is set a unit below the price; the rest stay at 10000.
        HeroInfo::Currency shortOf;
    };
    const Case cases[] = {
        {LevelUpMenu::LU_WEAPON, 0, 8000006, HeroInfo::MONEY},
        {LevelUpMenu::LU_WEAPON, 2, 8000206, HeroInfo::IRON2},
        {LevelUpMenu::LU_SKILL, 0, 10106, HeroInfo::SOUL1},
        {LevelUpMenu::LU_FASHION, 0, 92004, HeroInfo::SOUL2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        zol::ActionCaster::instance().clearPrompt();
        startWith(chainAt(c.type, c.id));
        setBalances(10000);
        const UpgradeItem next = UpgradeItem::of(kindOf(c.type), c.id + 1);
        int need = 0;
        // Finds the cost row paid in the missing currency. If the kind doesn't use that currency,
        // need stays 0 and the assertion below stops the test.
        for (int row = 0; row < UpgradeItem::COST_COUNT; ++row)
            if (UpgradeItem::costCurrency(kindOf(c.type), row) == c.shortOf) need = next.costs[row];
        ASSERT_GT(need, 0);
        setBalance(c.shortOf, need - 1);
        // Pending changes from the setup are written out first, so the saved text is a true
        // baseline. The same flush after the tap would bring out anything the refused upgrade had
        // changed.
        zol::DataCenter::instance().flush(false);
        const std::string saved = store.stored(zol::DataCenter::SECTION_HERO);
        LevelUpMenu* menu = openUpgrade(c.type, c.index);
        ASSERT_NE(menu, nullptr);
        tapUpgrade();
        EXPECT_EQ(prompts(), std::vector<std::string>{lang(47)});
        EXPECT_EQ(UpgradeItem::currentId(hero(), kindOf(c.type), c.id), c.id);
        // Each currency is compared, so a payment that took some of the costs before noticing the
        // shortage would be caught.
        for (int cur = 0; cur < HeroInfo::CURRENCY_COUNT; ++cur)
            EXPECT_EQ(hero().getCurrency(static_cast<HeroInfo::Currency>(cur)),
                      cur == c.shortOf ? need - 1 : 10000);
        EXPECT_EQ(menu->getCurrValue(0)->getString(), std::to_string(LevelUpMenu::levelOf(c.type, c.id)));
        zol::DataCenter::instance().flush(false);
        EXPECT_EQ(store.stored(zol::DataCenter::SECTION_HERO), saved) << "nothing written";
    }
}

TEST_F(UpgradeMenuTest, AtTheLastStepTheMenuSaysSoAndSpendsNothing) {
    startWith(chainAt(LevelUpMenu::LU_SKILL, 10319));
    setBalances(100000);
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_SKILL, 2);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->getUpgradeButton()->isVisible());
    EXPECT_TRUE(menu->getStamp()->isVisible());
    // A tap where the button stood (on the stamp) says the step is the last.
    tapUpgrade();
    EXPECT_EQ(prompts(), std::vector<std::string>{lang(74)});
    // Calling the upgrade directly, without the button, must refuse in the same way. Prompts add
    // up, so the list now holds the text twice.
    menu->levelUpSkill(2);
    EXPECT_EQ(prompts(), (std::vector<std::string>{lang(74), lang(74)}));
    EXPECT_EQ(hero().getCurSkillIdInChain(10300), 10319);
    EXPECT_EQ(hero().getMoney(), 100000);
}

// Weapon and skill ids count steps from 0 and fashion ids from 1. Level 19 is therefore 8000018
// but 92019, and the last steps, both level 20, are 8000019 and 92020.
TEST_F(UpgradeMenuTest, LevelsAndLastStepsOfEachKind) {
    struct Case {
        int type, id, level;
        bool last;
    };
    const Case cases[] = {
        {LevelUpMenu::LU_WEAPON, 8000018, 19, false}, {LevelUpMenu::LU_WEAPON, 8000019, 20, true},
        {LevelUpMenu::LU_SKILL, 10100, 1, false},     {LevelUpMenu::LU_FASHION, 92019, 19, false},
        {LevelUpMenu::LU_FASHION, 92020, 20, true},   {LevelUpMenu::LU_FASHION, 90001, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelUpMenu::levelOf(c.type, c.id), c.level) << c.id;
        EXPECT_EQ(LevelUpMenu::isLastStep(c.type, c.id), c.last) << c.id;
    }
}

TEST_F(UpgradeMenuTest, AStoredStepTheTablesLackShowsTheNearestStepTheyHave) {
    // Beyond the chain's last step: the hero state keeps the nearest known step, the page shows it.
    startWith(R"("weapons":[{"chain":8000100,"id":8000150}])");
    LevelUpMenu* menu = openUpgrade(LevelUpMenu::LU_WEAPON, 1);
    ASSERT_NE(menu, nullptr);
    // Step 8000150 falls back to 8000119, which is level 20 and the end of its chain, so the page
    // looks as it does for a finished item.
    EXPECT_EQ(menu->getCurrValue(0)->getString(), "20");
    EXPECT_EQ(menu->getNextValue(0)->getString(), "MAX");
    EXPECT_EQ(menu->getNameLabel()->getString(), UpgradeItem::of(HeroInfo::KIND_WEAPON, 8000119).name);
    // An id the tables lack, as the page would get it: the nearest step of its chain.
    EXPECT_EQ(UpgradeItem::nearest(HeroInfo::KIND_WEAPON, 8000150).id, 8000119);
    // An id below the first step moves up to it.
    EXPECT_EQ(UpgradeItem::nearest(HeroInfo::KIND_FASHION, 92000).id, 92001);
    // The nearest step is sought within the id's own chain: 10199 gives 10119, although 10200, the
    // start of the next chain, is only one away.
    EXPECT_EQ(UpgradeItem::nearest(HeroInfo::KIND_SKILL, 10199).id, 10119);
    EXPECT_FALSE(UpgradeItem::nearest(HeroInfo::KIND_WEAPON, 5550003).exists) << "no such chain";
}

TEST_F(UpgradeMenuTest, TapsDuringTheTabSwitchActOnce) {
    startWith(chainAt(LevelUpMenu::LU_WEAPON, 8000001));
    setBalances(100000);
    openMenu(zol::MenuUILayer::TAB_BATTLE);
    const Vec2 tab = centre(tabs()->getMainTab(zol::MenuUILayer::TAB_LEVELUP));
    // Two taps on the tab in the frame it switches: one menu, on the weapon page.
    tap(1, tab);
    tap(2, tab);
    LevelUpMenu* menu = upgradeMenu();
    ASSERT_NE(menu, nullptr);
    // The tab layer's content must be the same menu that the fixture finds, not a second one made
    // by the repeated tap.
    EXPECT_EQ(tabs()->getContent(), menu);
    // Page tabs tapped twice in the same frame: the page switches once and keeps its choice.
    tap(3, centre(menu->getPageTab(LevelUpMenu::LU_SKILL)));
    tap(4, centre(menu->getItemIcon(LevelUpMenu::LU_SKILL, 1)));
    // Tapping the tab of the page already shown must not put the choice back to the first icon.
    tap(5, centre(menu->getPageTab(LevelUpMenu::LU_SKILL)));
    EXPECT_EQ(menu->getType(), LevelUpMenu::LU_SKILL);
    EXPECT_EQ(menu->getChosen(LevelUpMenu::LU_SKILL), 1);
    tap(6, centre(menu->getPageTab(LevelUpMenu::LU_WEAPON)));
    tapUpgrade(7);
    // The upgrade button is hit twice in one frame after a page change in that same frame. Only
    // one step may be bought: 8000001 becomes 8000002.
    tapUpgrade(8);
    frameStep();
    EXPECT_EQ(hero().getCurWeaponIdInChain(8000000), 8000002);
    // Choosing a skill icon buys nothing; its chain is still at the first step.
    EXPECT_EQ(hero().getCurSkillIdInChain(10200), 10200);
}

using PausedUpgradeTest = HeroMenuTest;

TEST_F(PausedUpgradeTest, AnUpgradeFromThePauseViewReachesTheHeroAndTheStore) {
    startWith(chainAt(LevelUpMenu::LU_SKILL, 10203));
    setBalances(100000);
    openMenu();
    // The menu scene is replaced before the pause, so the upgrade tab found below belongs to the
    // pause view.
    director()->replaceScene(engine::Scene::create());
    frameStep();
    zol::GameContext::pauseBattleScene();
    frameStep();
    // The pause view opens on the upgrade tab by itself, so only the page and the icon need
    // tapping. The assertion guards the tap positions that follow.
    ASSERT_EQ(tabs()->getCurrTab(), zol::MenuUILayer::TAB_LEVELUP);
    LevelUpMenu* menu = upgradeMenu();
    ASSERT_NE(menu, nullptr);
    tap(1, centre(menu->getPageTab(LevelUpMenu::LU_SKILL)));
    tap(2, centre(menu->getItemIcon(LevelUpMenu::LU_SKILL, 1)));
    tapUpgrade(3);
    EXPECT_EQ(hero().getCurSkillIdInChain(10200), 10204);
    // Skill steps count from 0, so 10204 is level 5.
    EXPECT_EQ(menu->getCurrValue(0)->getString(), "5");
    zol::GameContext::resumeBattleScene();
    frameStep();
    // The hero is reloaded only after the battle has resumed, which shows that the step bought
    // during the pause outlives the pause view and reached the store.
    EXPECT_EQ(restartHero().getCurSkillIdInChain(10200), 10204);
}

}  // namespace
