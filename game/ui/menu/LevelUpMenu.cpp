/*
 * Lays out three upgrade pages on one node and redraws a shared set of labels for the chain picked
 * on the page in view. The build methods run once from init, then switchType swaps the pictures
 * and icons and hands over to chooseItem, which records the pick and ends in drawView. type_ and
 * chosen_ tie these steps together: drawView drops a call for a page other than type_, and the
 * upgrade button reads both at the moment of the tap. levelUp passes a payable step to
 * UpgradeItem::upgrade without redrawing, so the new values appear with the next update call.
 */
#include "ui/menu/LevelUpMenu.h"

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/Consts.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Factory.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "ui/menu/UpgradeItem.h"
#include "ui/widgets/FrameSprite.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/TribleButton.h"

namespace zol {

namespace {
constexpr int TEXT_CURRENT = 12;
constexpr int TEXT_NEXT = 13;
constexpr int TEXT_COST = 17;
constexpr int TEXT_MONEY = 18;
constexpr int TEXT_UPGRADE = 23;
constexpr int TEXT_LAST_LEVEL = 74;
constexpr int FLASH_Z = 100;
constexpr uint8_t DIMMED = 140;
// Indexed by table row: entry 0 is the level line, entries 1 to STAT_ROWS are the stat lines, each
// 22 lower than the one before.
constexpr float ROW_Y[LevelUpMenu::STAT_ROWS + 1] = {0.f, -22.f, -44.f, -66.f, -88.f};
constexpr float COST_Y[LevelUpMenu::COST_ROWS] = {-115.f, -135.f, -155.f};
constexpr const char* LOCK_KEY = "upgradeLock";

struct TabFacts {
    const char* up;
    const char* down;
    const char* out;
    const char* label;
    engine::Vec2 position;
};
// The order must follow LEVELUP_TYPE, because the page number is used directly as the index here
// and in PAGES and CHAINS.
constexpr TabFacts TABS[LevelUpMenu::PAGE_COUNT] = {
    {"Menu/Level/tabWeaponUp.png",
     "Menu/Level/tabWeaponDown.png",
     "Menu/Level/tabWeaponOut.png",
     "Menu/Level/tabWeaponLabel.png",
     {-306.f, 80.f}},
    {"Menu/Level/tabSkillUp.png",
     "Menu/Level/tabSkillDown.png",
     "Menu/Level/tabSkillOut.png",
     "Menu/Level/tabSkillLabel.png",
     {-306.f, -5.f}},
    {"Menu/Level/tabFashionUp.png",
     "Menu/Level/tabFashionDown.png",
     "Menu/Level/tabFashionOut.png",
     "Menu/Level/tabFashionLabel.png",
     {-306.f, -90.f}},
};

struct PageFacts {
    const char* background;
    const char* normal[LevelUpMenu::ITEM_COUNT];
    const char* light;
    const char* middle[LevelUpMenu::ITEM_COUNT];
    int captions[LevelUpMenu::STAT_ROWS];  // language texts, 0 for a row the page leaves out
    // Entry 0 belongs to cost row 1, since row 0 is money on every page; readers therefore index
    // with row - 1. The same holds for the two icon arrays below.
    int costTexts[LevelUpMenu::COST_ROWS - 1];
    const char* costIcons[LevelUpMenu::COST_ROWS - 1];
    engine::Vec2 costIconAt[LevelUpMenu::COST_ROWS - 1];
};
// The zeros among the captions decide how many stat rows a page shows. The skill page has {14, 15,
// 0, 0}, so its rows 3 and 4 stay hidden, while the costume page fills all four.
constexpr PageFacts PAGES[LevelUpMenu::PAGE_COUNT] = {
    {"Menu/Level/backBing.png",
     {"", "", ""},
     "Icon/lightDiamond.png",
     {"Icon/wp1.png", "Icon/wp2.png", "Icon/wp3.png"},
     {14, 16, 15, 0},
     {19, 20},
     {"Icon/iron1.png", "Icon/iron2.png"},
     {{-18.f, -135.f}, {-18.f, -155.f}}},
    {"Menu/Level/backJI.png",
     {"Icon/skillIconUp0.png", "Icon/skillIconUp1.png", "Icon/skillIconUp2.png"},
     "Icon/lightCircle.png",
     {"Icon/sk1.png", "Icon/sk2.png", "Icon/sk3.png"},
     {14, 15, 0, 0},
     {21, 22},
     {"Icon/soul1.png", "Icon/soul2.png"},
     {{-18.f, -135.f}, {-20.f, -157.f}}},
    {"Menu/Level/backJia.png",
     {"Icon/weaponIconUp0.png", "Icon/weaponIconUp1.png", "Icon/weaponIconUp2.png"},
     "Icon/lightSqure.png",
     {"Icon/fs1.png", "Icon/fs2.png", "Icon/fs3.png"},
     {108, 14, 16, 15},
     {20, 22},
     {"Icon/iron2.png", "Icon/soul2.png"},
     {{-18.f, -135.f}, {-20.f, -157.f}}},
};
// The first id of each chain, whose last two digits count the steps. Weapons and skills start at
// 00 and costumes at 01, a difference that levelOf evens out.
constexpr int CHAINS[LevelUpMenu::PAGE_COUNT][LevelUpMenu::ITEM_COUNT] = {
    {8000000, 8000100, 8000200}, {10100, 10200, 10300}, {92001, 91001, 90001}};
// Shared by the three pages, and used again by drawView to place the flash over the upgraded icon,
// so moving an icon here moves its flash too.
constexpr engine::Vec2 ICON_AT[LevelUpMenu::ITEM_COUNT] = {{-30.f, 115.f}, {95.f, 115.f}, {220.f, 115.f}};

// Also turns away LU_NONE (-1), the value type_ has before the first switchType. It has to be
// asked before a page number is cast to size_t, where -1 would become a huge index.
bool validType(int type) {
    return type >= 0 && type < LevelUpMenu::PAGE_COUNT;
}
bool validIndex(int index) {
    return index >= 0 && index < LevelUpMenu::ITEM_COUNT;
}

std::string lang(int id) {
    return ResourceManager::instance().getLangData(id);
}

// The anchor is the lower left corner, so labels given the same x line up on their left edge
// whatever the length of their text. The outline width goes to the font as well as to
// enableOutline, and the parent receives the label as a child at z 1.
engine::Label* addLabel(engine::Node* parent, float size, int outline, const engine::Color4B& text,
                        const engine::Color4B& outlineColor, const engine::Vec2& at,
                        const std::string& value) {
    auto* label = engine::Label::createWithTTF(gameFont(size, outline), value);
    label->setTextColor(text);
    label->enableOutline(outlineColor, outline);
    label->setAnchorPoint(engine::Vec2());
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

const engine::Color4B GREEN(engine::Color3B::GREEN, 255);
const engine::Color4B RED(engine::Color3B::RED, 255);
}  // namespace

LevelUpMenu* LevelUpMenu::create(int) {
    auto* menu = new LevelUpMenu();
    return engine::finishCreate(menu, menu->init());
}

LevelUpMenu::~LevelUpMenu() = default;

int LevelUpMenu::chainOf(int type, int index) {
    return validType(type) && validIndex(index) ? CHAINS[type][index] : 0;
}

// The last two digits give the step. Weapon 8000000 has 0 and shows level 1, and 8000119 shows 19
// + 1 = 20; costume 92001 already counts from 1 and shows level 1 with nothing added.
int LevelUpMenu::levelOf(int type, int id) {
    return id % 100 + (type == LU_FASHION ? 0 : 1);
}

// With LAST_LEVEL at 20 a weapon or skill chain ends at an id such as 8000019 or 10119, a costume
// chain at 92020. Any higher id counts as last too.
bool LevelUpMenu::isLastStep(int type, int id) {
    return levelOf(type, id) >= LAST_LEVEL;
}

// The answer -1 has two meanings: the page number is out of range, or nothing has been chosen on
// that page yet.
int LevelUpMenu::getChosen(int type) const {
    return validType(type) ? chosen_[static_cast<size_t>(type)] : -1;
}

TribleButton* LevelUpMenu::getPageTab(int type) const {
    return validType(type) ? tabs_[static_cast<size_t>(type)] : nullptr;
}

TribleButton* LevelUpMenu::getItemIcon(int type, int index) const {
    return validType(type) && validIndex(index)
               ? icons_[static_cast<size_t>(type)][static_cast<size_t>(index)].get()
               : nullptr;
}

engine::Sprite* LevelUpMenu::getBackground(int type) const {
    return validType(type) ? backgrounds_[static_cast<size_t>(type)] : nullptr;
}

// Row 0 is answered before the page is checked, so the money icon can be had even while type_ is
// LU_NONE. Rows 1 and 2 map to entries 0 and 1 of the current page.
engine::Sprite* LevelUpMenu::getCostIcon(int row) const {
    if (row == 0) return moneyIcon_;
    if (!validType(type_) || row < 1 || row >= COST_ROWS) return nullptr;
    return costIcons_[static_cast<size_t>(type_)][static_cast<size_t>(row - 1)];
}

bool LevelUpMenu::init() {
    if (!Node::init()) return false;
    buildFrame();
    buildTabs();
    buildIcons();
    buildTable();
    buildCosts();
    // Has to come last: switchType and drawView use the labels without null checks, so the table
    // and the cost rows must exist by now. type_ is still LU_NONE here, which lets the call past
    // the test for an unchanged page.
    switchType(LU_WEAPON);
    return true;
}

void LevelUpMenu::buildFrame() {
    // The three backgrounds lie on the same spot and start visible; the switchType call at the end
    // of init leaves one of them showing.
    for (int type = 0; type < PAGE_COUNT; ++type)
        backgrounds_[static_cast<size_t>(type)] = addFrameSprite(this, PAGES[type].background, {-170.f, 2.f}, -2);
    if (auto* main = addFrameSprite(this, "Menu/Level/mainBack.png", {95.f, -7.f}, -1)) main->setScale(2.f);
    if (auto* tabs = addFrameSprite(this, "Menu/Level/tabBack.png", {-315.f, -10.f}, -2)) tabs->setScale(2.f);
    addFrameSprite(this, "Menu/Level/nameBack.png", {95.f, 40.f}, 0);
    plate_ = addFrameSprite(this, "Menu/Level/btnBack.png", {200.f, -125.f}, 0);
    // Stands on the same spot as the plate and the upgrade button. drawView shows either the stamp
    // or those two, depending on whether a next step exists.
    stamp_ = addFrameSprite(this, "Menu/Level/levelStamp.png", {200.f, -125.f}, 1);
    if (stamp_) stamp_->setVisible(false);
    addFrameSprite(this, "Menu/Level/arrow.png", {90.f, -20.f}, 1);
    guides_[LU_WEAPON] = addFrameSprite(this, "Menu/Level/tabGuide.png", {-220.f, 65.f}, -1);
    guides_[LU_SKILL] = addFrameSprite(this, "Menu/Level/tabGuideMid.png", {-220.f, 0.f}, -1);
    guides_[LU_FASHION] = addFrameSprite(this, "Menu/Level/tabGuide.png", {-220.f, -65.f}, -1);
    // The third guide reuses the first one's picture, mirrored top to bottom, because it sits at y
    // -65 where the first sits at 65.
    if (guides_[LU_FASHION]) guides_[LU_FASHION]->setFlippedY(true);

    upgrade_ = Button::create("Menu/Level/btnLevelUp.png", Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (upgrade_) {
        upgrade_->setLabel(lang(TEXT_UPGRADE), gameFont(24.f, 2));
        upgrade_->setPosition(engine::Vec2(200.f, -125.f));
        upgrade_->askFirst = false;
        // One button serves the three pages, so the page and the pick are read when the tap ends
        // and not stored in the listener. A pick of -1 is turned away inside levelUp.
        upgrade_->setTouchEndListener([this](engine::Touch*, engine::Event*, Joystick::Key) {
            if (validType(type_)) levelUp(type_, chosen_[static_cast<size_t>(type_)]);
        });
        addChild(upgrade_, 2);
    }
}

void LevelUpMenu::buildTabs() {
    for (int type = 0; type < PAGE_COUNT; ++type) {
        const TabFacts& facts = TABS[type];
        TribleButton* tab = TribleButton::create(facts.up, facts.down, facts.out, Button::BM_TINT, 1);
        if (!tab) continue;
        tab->setLabel(facts.label, 5.f, -27.f);
        tab->setPosition(facts.position);
        tab->setTag(type);
        // The page number is captured by value because the loop variable is gone by the time of a
        // touch. The switch happens as the touch begins, and the event is stopped so that
        // listeners further on do not get it.
        tab->setTouchBeganListener([this, type](engine::Touch*, engine::Event* event, Joystick::Key) {
            if (event) event->stopPropagation();
            switchType(type);
        });
        addChild(tab, 0);
        tabs_[static_cast<size_t>(type)] = tab;
    }
}

// Builds the icons of every page but adds none to the node. The reference in icons_ keeps them
// alive until switchType adds the set of the page it opens.
void LevelUpMenu::buildIcons() {
    for (int type = 0; type < PAGE_COUNT; ++type) {
        const PageFacts& page = PAGES[type];
        for (int index = 0; index < ITEM_COUNT; ++index) {
            TribleButton* icon = TribleButton::create(page.normal[index], page.light, page.middle[index],
                                                      Button::BM_OVERLAY, 3);
            if (!icon) continue;
            if (type == LU_WEAPON) icon->setScale(0.7f);
            if (type == LU_SKILL) {
                icon->tuneMidScale(0.85f);
                icon->tuneMidPos(0.f, -4.f);
            }
            icon->setPosition(ICON_AT[index]);
            icon->setTag(index);
            icon->setTouchBeganListener(
                [this, type, index](engine::Touch*, engine::Event* event, Joystick::Key) {
                    if (event) event->stopPropagation();
                    // Takes a touch only for the page in view, so an icon of another page cannot
                    // change that page's pick.
                    if (type == type_) chooseItem(type, index);
                });
            icons_[static_cast<size_t>(type)][static_cast<size_t>(index)] = icon;
        }
    }
}

void LevelUpMenu::buildTable() {
    const engine::Color4B& black = engine::Color4B::BLACK;
    const engine::Color4B& white = engine::Color4B::WHITE;
    // The row 0 captions read the same on every page, so they are set once here; switchType starts
    // at row 1 and leaves them alone.
    captions_[0] = addLabel(this, 19.f, 1, black, white, {-85.f, ROW_Y[0]}, lang(TEXT_CURRENT));
    nextCaptions_[0] = addLabel(this, 19.f, 1, black, white, {150.f, ROW_Y[0]}, lang(TEXT_NEXT));
    currValues_[0] = addLabel(this, 19.f, 1, white, black, {12.f, ROW_Y[0]}, "1");
    nextValues_[0] = addLabel(this, 19.f, 1, Consts::LIGHT_GREEN, black, {247.f, ROW_Y[0]}, "2");
    for (int row = 1; row <= STAT_ROWS; ++row) {
        const float y = ROW_Y[row];
        // Stat captions start empty because their text depends on the page, and switchType fills
        // them in. The stat values stand 22 further left than the level values, at -10 and 225
        // against 12 and 247.
        captions_[static_cast<size_t>(row)] = addLabel(this, 19.f, 1, black, white, {-85.f, y}, "");
        nextCaptions_[static_cast<size_t>(row)] = addLabel(this, 19.f, 1, black, white, {150.f, y}, "");
        currValues_[static_cast<size_t>(row)] = addLabel(this, 19.f, 1, white, black, {-10.f, y}, "+0");
        nextValues_[static_cast<size_t>(row)] =
            addLabel(this, 19.f, 1, Consts::LIGHT_GREEN, black, {225.f, y}, "+0");
    }
    // Made without addLabel because the name is anchored at its middle: a longer name grows to
    // both sides of x 95 instead of to the right.
    name_ = engine::Label::createWithTTF(gameFont(30.f, 2), "", engine::TextHAlignment::CENTER);
    name_->setTextColor(Consts::TUHAO_GOLD);
    name_->enableOutline(engine::Color4B::BLACK, 2);
    name_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    name_->setPosition(engine::Vec2(95.f, 50.f));
    addChild(name_, 1);
}

void LevelUpMenu::buildCosts() {
    for (int row = 0; row < COST_ROWS; ++row) {
        costCaptions_[static_cast<size_t>(row)] =
            addLabel(this, 14.f, 1, engine::Color4B::BLACK, engine::Color4B::WHITE, {-85.f, COST_Y[row]}, "");
        costAmounts_[static_cast<size_t>(row)] =
            addLabel(this, 14.f, 1, Consts::LIGHT_GREEN, engine::Color4B::BLACK, {6.f, COST_Y[row]}, "0");
    }
    // Money is the first cost on every page, so this caption and its icon are set up once. Rows 1
    // and 2 get their captions in switchType.
    costCaptions_[0]->setString(lang(TEXT_COST) + lang(TEXT_MONEY));
    moneyIcon_ = addFrameSprite(this, "Icon/money.png", {-18.f, -115.f}, 1);
    if (moneyIcon_) moneyIcon_->setScale(0.35f);
    // Each page has its own pair of resource icons at about the same places. They are created
    // hidden, and switchType shows the pair of the page it opens.
    for (int type = 0; type < PAGE_COUNT; ++type)
        for (int row = 0; row < COST_ROWS - 1; ++row) {
            engine::Sprite* icon =
                addFrameSprite(this, PAGES[type].costIcons[row], PAGES[type].costIconAt[row], 1);
            if (!icon) continue;
            icon->setScale(0.35f);
            icon->setVisible(false);
            costIcons_[static_cast<size_t>(type)][static_cast<size_t>(row)] = icon;
        }
}

// Clears the traces of every page first and then shows the new one, so it need not know which page
// was open before. A call for the page already open returns at once, without a sound or a redraw;
// updateCurrView is there for a plain refresh.
void LevelUpMenu::switchType(int type) {
    if (type == type_ || !validType(type)) return;
    // The first page is set while the tab is built, under the tab's own switch sound.
    if (isRunning()) Audio::playEffect("switch");
    for (int t = 0; t < PAGE_COUNT; ++t) {
        if (tabs_[static_cast<size_t>(t)]) tabs_[static_cast<size_t>(t)]->setIsSelected(false);
        if (guides_[static_cast<size_t>(t)]) guides_[static_cast<size_t>(t)]->setVisible(false);
        if (backgrounds_[static_cast<size_t>(t)]) backgrounds_[static_cast<size_t>(t)]->setVisible(false);
        for (engine::Sprite* icon : costIcons_[static_cast<size_t>(t)])
            if (icon) icon->setVisible(false);
        // Taking an icon off the node does not destroy it, since icons_ still holds a reference.
        // It must be off before it can be added again when its page returns.
        for (auto& icon : icons_[static_cast<size_t>(t)])
            if (icon) icon->removeFromParent();
    }
    for (int row = 1; row <= STAT_ROWS; ++row) {
        for (auto* labels : {&captions_, &nextCaptions_, &currValues_, &nextValues_})
            (*labels)[static_cast<size_t>(row)]->setVisible(false);
    }
    // Must be set before chooseItem below, because drawView ignores a page that is not type_.
    type_ = type;
    const size_t t = static_cast<size_t>(type);
    const PageFacts& page = PAGES[type];
    if (guides_[t]) guides_[t]->setVisible(true);
    if (backgrounds_[t]) backgrounds_[t]->setVisible(true);
    if (tabs_[t]) tabs_[t]->setIsSelected(true);
    for (auto& icon : icons_[t])
        if (icon) addChild(icon.get(), 1);
    for (int row = 1; row <= STAT_ROWS; ++row) {
        const int text = page.captions[row - 1];
        // The row was hidden above and stays so. Its old caption remains in the label, unseen.
        if (text == 0) continue;
        const std::string caption = lang(text) + ":";
        for (auto* labels : {&captions_, &nextCaptions_, &currValues_, &nextValues_})
            (*labels)[static_cast<size_t>(row)]->setVisible(true);
        captions_[static_cast<size_t>(row)]->setString(caption);
        nextCaptions_[static_cast<size_t>(row)]->setString(caption);
    }
    for (int row = 1; row < COST_ROWS; ++row) {
        costCaptions_[static_cast<size_t>(row)]->setString(lang(TEXT_COST) + lang(page.costTexts[row - 1]));
        if (engine::Sprite* icon = costIcons_[t][static_cast<size_t>(row - 1)]) icon->setVisible(true);
    }
    // A page opened for the first time has -1 stored, and max(-1, 0) picks its first icon. Later
    // visits return to the last pick: after icon 2 was chosen, max(2, 0) opens on icon 2 again.
    chooseItem(type, std::max(chosen_[t], 0));
}

void LevelUpMenu::switchWeapon(int index) {
    chooseItem(LU_WEAPON, index);
}
void LevelUpMenu::switchSkill(int index) {
    chooseItem(LU_SKILL, index);
}
void LevelUpMenu::switchFashion(int index) {
    chooseItem(LU_FASHION, index);
}

// Also works for a page that is not in view: the icons and chosen_ are updated, drawView does
// nothing, and the pick shows once the page is opened. An index out of range leaves the page's
// icons dimmed but keeps the stored pick.
void LevelUpMenu::chooseItem(int type, int index) {
    if (!validType(type)) return;
    const size_t t = static_cast<size_t>(type);
    for (auto& icon : icons_[t]) {
        if (!icon) continue;
        icon->setIsSelected(false);
        icon->setOpacity(DIMMED);
    }
    if (!validIndex(index)) return;
    if (TribleButton* icon = icons_[t][static_cast<size_t>(index)].get()) {
        icon->setIsSelected(true);
        icon->setOpacity(255);
    }
    chosen_[t] = index;
    // Passes the first id of the chain, not the hero's step; drawView looks up how far the hero
    // has come in it.
    drawView(type, CHAINS[type][index], false);
}

void LevelUpMenu::updateWeaponView(int chainId, bool flash) {
    drawView(LU_WEAPON, chainId, flash);
}
void LevelUpMenu::updateSkillView(int chainId, bool flash) {
    drawView(LU_SKILL, chainId, flash);
}
void LevelUpMenu::updateFashionView(int chainId, bool flash) {
    drawView(LU_FASHION, chainId, flash);
}

void LevelUpMenu::updateCurrView() {
    if (validType(type_) && validIndex(chosen_[static_cast<size_t>(type_)]))
        drawView(type_, CHAINS[type_][chosen_[static_cast<size_t>(type_)]], false);
}

void LevelUpMenu::drawView(int type, int chainId, bool flash) {
    // The labels belong to the page shown; another page draws itself when it is switched to.
    if (type != type_ || !GameContext::heroInfo) return;
    const HeroInfo& hero = *GameContext::heroInfo;
    const HeroInfo::Kind kind = static_cast<HeroInfo::Kind>(type);
    // Finds the hero's step within the chain that chainId belongs to. If no step can be found at
    // all, the return below leaves the labels with their previous text.
    const UpgradeItem cur = UpgradeItem::nearest(kind, UpgradeItem::currentId(hero, kind, chainId));
    if (!cur.exists) return;
    // The next step is the id plus one, looked up only below the last level. Weapon 8000004 at
    // level 5 looks up 8000005; at 8000019, level 20, no lookup is made. A next step absent from
    // the tables is shown like the end of the chain.
    const UpgradeItem next = isLastStep(type, cur.id) ? UpgradeItem() : UpgradeItem::of(kind, cur.id + 1);

    currValues_[0]->setString(to_string(levelOf(type, cur.id)));
    nextValues_[0]->setString(next.exists ? to_string(levelOf(type, next.id)) : "MAX");
    // Fills all four rows, including those the page hides; visibility is left to switchType.
    for (int row = 1; row <= STAT_ROWS; ++row) {
        const size_t r = static_cast<size_t>(row);
        currValues_[r]->setString(cur.statText(kind, row - 1));
        nextValues_[r]->setString(next.exists ? next.statText(kind, row - 1)
                                              : UpgradeItem::zeroText(kind, row - 1));
    }
    for (int row = 0; row < COST_ROWS; ++row) {
        const int amount = next.exists ? next.costs[row] : 0;
        engine::Label* label = costAmounts_[static_cast<size_t>(row)];
        label->setString(to_string(amount));
        // Having exactly the amount is enough: with a cost of 500, a stock of 500 is green and 499
        // is red. Without a next step the amount is 0, so a stock of zero is green as well.
        label->setTextColor(hero.getCurrency(UpgradeItem::costCurrency(kind, row)) >= amount ? GREEN : RED);
    }
    if (stamp_) stamp_->setVisible(!next.exists);
    if (plate_) plate_->setVisible(next.exists);
    if (upgrade_) upgrade_->setVisible(next.exists);
    // The heading names the step on offer, and falls back to the current one when there is nothing
    // left to buy.
    name_->setString(next.exists ? next.name : cur.name);

    if (!flash) return;
    for (int index = 0; index < ITEM_COUNT; ++index) {
        // Compares chain bases because chainId may be any step of the chain, while CHAINS holds
        // first ids. The match gives the icon position where the animation plays.
        if (UpgradeItem::chainBase(CHAINS[type][index]) != UpgradeItem::chainBase(chainId)) continue;
        ActionCaster::instance().castFrameAnimation("slash", this, FLASH_FRAMES, FLASH_FRAME_SECONDS,
                                                    ICON_AT[index], FLASH_Z, true);
    }
}

void LevelUpMenu::levelUpWeapon(int index) {
    levelUp(LU_WEAPON, index);
}
void LevelUpMenu::levelUpSkill(int index) {
    levelUp(LU_SKILL, index);
}
void LevelUpMenu::levelUpFashion(int index) {
    levelUp(LU_FASHION, index);
}

// Checks the page, the index, the hero state and the lock before anything is looked up, so a call
// that fails one of them has no effect and shows no prompt.
void LevelUpMenu::levelUp(int type, int index) {
    if (!validType(type) || !validIndex(index) || !GameContext::heroInfo || locked_) return;
    HeroInfo& hero = *GameContext::heroInfo;
    const HeroInfo::Kind kind = static_cast<HeroInfo::Kind>(type);
    const int id = UpgradeItem::currentId(hero, kind, CHAINS[type][index]);
    if (UpgradeItem::canUpgrade(hero, kind, id)) {
        // Locked before the upgrade runs, so a call that comes back into levelUp meanwhile is
        // turned away. The lock lasts 6 frames of 0.1 s, 0.6 s in all; a refused upgrade does not
        // set it.
        locked_ = true;
        scheduleOnce([this](float) { unlockUpgrade(); }, UPGRADE_LOCK_SECONDS, LOCK_KEY);
        UpgradeItem::upgrade(hero, kind, id);
    } else if (isLastStep(type, id)) {
        ActionCaster::instance().castPrompt(lang(TEXT_LAST_LEVEL),
                                            engine::Director::getInstance()->getRunningScene(), false);
    }
}

void LevelUpMenu::unlockUpgrade() {
    locked_ = false;
}

}  // namespace zol
