/*
 * Shows the hero's stats and lets the player choose a weapon chain and a costume chain by touching
 * icons. init builds the sheet and both rows before the first updateCharView, because switching
 * writes to their labels. A touch reaches switchWp or switchSk through the icon's tag; each lights
 * its row, looks up the hero's current step in that chain, stores it in the hero state when the
 * swap succeeds, then refreshes the bonuses and the combat power. updateAddProp depends on the
 * indexes these two leave in curWeapon_ and curFashion_. Entering the scene reads the level's
 * stats again and forces both switches.
 */
#include "ui/menu/CharMenu.h"

#include <string>

#include "app/Consts.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "engine/Event.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "ui/menu/UpgradeItem.h"
#include "ui/widgets/FrameSprite.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/TribleButton.h"

namespace zol {

namespace {
constexpr int TEXT_COMBO = 10;
constexpr int TEXT_ATTACK = 14;
constexpr int TEXT_CRT = 15;
constexpr int TEXT_ARMOR = 16;
constexpr int TEXT_LEVEL_VALUE = 26;
constexpr int TEXT_COMBAT = 102;
constexpr int TEXT_HP = 108;
constexpr int TEXT_LEVEL = 111;
// Index of the critical rate in the four-stat arrays, the one stat written with a percent sign.
constexpr int STAT_CRT = 3;
constexpr float WEAPON_ICON_SCALE = 0.7f;
constexpr float FASHION_ICON_SCALE = 0.9f;

// The position in these arrays is also the icon's tag and its place in the icon tables below, and
// weaponIndex and fashionIndex map back to it, so a change of order must be made in all of them.
constexpr int WEAPON_CHAINS[CharMenu::CHAIN_COUNT] = {8000000, 8000100, 8000200};
constexpr int FASHION_CHAINS[CharMenu::CHAIN_COUNT] = {92001, 91001, 90001};

// Both points are in the row's coordinates, and the name is centred on its own. A weapon's name
// stands 20 right of its icon and 42 below it (87, -7 gives 107, -49); a costume's stands 42
// straight below.
struct IconFacts {
    const char* normal;
    const char* light;
    const char* middle;
    engine::Vec2 icon;
    engine::Vec2 name;
};
constexpr IconFacts WEAPON_ICONS[CharMenu::CHAIN_COUNT] = {
    {"", "Icon/lightDiamond.png", "Icon/wp1.png", {87.f, -7.f}, {107.f, -49.f}},
    {"", "Icon/lightDiamond.png", "Icon/wp2.png", {211.f, -7.f}, {231.f, -49.f}},
    {"", "Icon/lightDiamond.png", "Icon/wp3.png", {328.f, -7.f}, {348.f, -49.f}},
};
constexpr IconFacts FASHION_ICONS[CharMenu::CHAIN_COUNT] = {
    {"Icon/weaponIconUp0.png", "Icon/lightSqure.png", "Icon/fs1.png", {95.f, 1.f}, {95.f, -41.f}},
    {"Icon/weaponIconUp1.png", "Icon/lightSqure.png", "Icon/fs2.png", {212.f, 1.f}, {212.f, -41.f}},
    {"Icon/weaponIconUp2.png", "Icon/lightSqure.png", "Icon/fs3.png", {330.f, 1.f}, {330.f, -41.f}},
};

bool validIndex(int index) {
    return index >= 0 && index < CharMenu::CHAIN_COUNT;
}

std::string lang(int id) {
    return ResourceManager::instance().getLangData(id);
}

// The anchor is the middle of the left edge, so x is where the text starts and a longer value
// grows to the right without shifting its start. The parent must exist, as it is used unchecked.
engine::Label* addLabel(engine::Node* parent, float size, int outline, const engine::Color4B& color, float x,
                        float y, const std::string& text) {
    auto* label = engine::Label::createWithTTF(gameFont(size, outline), text);
    label->setTextColor(color);
    label->enableOutline(engine::Color4B::BLACK, outline);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(engine::Vec2(x, y));
    parent->addChild(label, 0);
    return label;
}

// The row's back and title pictures span the whole row from its left end, where the title
// stands; placed by their centre they would cover the stat sheet.
void addRowBack(engine::Node* row, const char* title) {
    for (auto [frame, z] : {std::pair{"Menu/Level/tabBackLittle.png", -1}, std::pair{title, 0}})
        if (engine::Sprite* sprite = addFrameSprite(row, frame, {15.f, 0.f}, z))
            sprite->setAnchorPoint(engine::Vec2(0.f, 0.5f));
}

// The number replaces the mark |0| inside the table's text, so the wording around it stays with
// the language data: a text "Lv.|0|" would give "Lv.60" for level 60.
std::string levelText(int level) {
    std::string text = lang(TEXT_LEVEL_VALUE);
    strreplace(text, "|0|", to_string(level));
    return text;
}

// Unselects and dims a row, then lights the chosen icon (none for a bad index).
void lightRow(const std::array<TribleButton*, CharMenu::CHAIN_COUNT>& icons,
              const std::array<engine::Label*, CharMenu::CHAIN_COUNT>& names, int index) {
    for (int i = 0; i < CharMenu::CHAIN_COUNT; ++i) {
        const bool on = i == index;
        // An icon that could not be created is null here; its name is still lit or dimmed with the
        // rest.
        if (TribleButton* icon = icons[static_cast<size_t>(i)]) {
            icon->setIsSelected(on);
            icon->setOpacity(on ? 255 : CharMenu::DIMMED);
        }
        if (engine::Label* name = names[static_cast<size_t>(i)])
            name->setOpacity(on ? 255 : CharMenu::DIMMED);
    }
}
}  // namespace

CharMenu* CharMenu::create() {
    auto* menu = new CharMenu();
    return engine::finishCreate(menu, menu->init());
}

CharMenu::~CharMenu() = default;

int CharMenu::weaponChain(int index) {
    return validIndex(index) ? WEAPON_CHAINS[index] : 0;
}
int CharMenu::fashionChain(int index) {
    return validIndex(index) ? FASHION_CHAINS[index] : 0;
}

// Base 8000100 gives 1 and 8000200 gives 2; any other id falls back to 0, so the result is always
// a valid index for switchWp.
int CharMenu::weaponIndex(int id) {
    const int base = UpgradeItem::chainBase(id);
    return base == 8000200 ? 2 : base == 8000100 ? 1 : 0;
}

// The costume row counts down: base 90000 is index 2, 91000 is index 1, and everything else is
// index 0.
int CharMenu::fashionIndex(int id) {
    const int base = UpgradeItem::chainBase(id);
    return base == 90000 ? 2 : base == 91000 ? 1 : 0;
}

// Null for a bad index, and also for an icon that was not created.
TribleButton* CharMenu::getWeaponIcon(int index) const {
    return validIndex(index) ? wpIcons_[static_cast<size_t>(index)] : nullptr;
}
TribleButton* CharMenu::getFashionIcon(int index) const {
    return validIndex(index) ? fsIcons_[static_cast<size_t>(index)] : nullptr;
}
engine::Label* CharMenu::getWeaponName(int index) const {
    return validIndex(index) ? wpNames_[static_cast<size_t>(index)] : nullptr;
}
engine::Label* CharMenu::getFashionName(int index) const {
    return validIndex(index) ? fsNames_[static_cast<size_t>(index)] : nullptr;
}

bool CharMenu::init() {
    if (!Node::init()) return false;
    buildSheet();
    buildWeaponRow();
    buildFashionRow();
    // Both current indexes are still -1, so even this unforced call switches each row once.
    // Without a hero state it does nothing, and no icon is lit or dimmed.
    updateCharView(false);
    return true;
}

void CharMenu::buildSheet() {
    auto* sheet = engine::Node::create();
    sheet->setPosition(engine::Vec2(-270.f, 22.f));
    addChild(sheet, 0);
    addFrameSprite(sheet, "Menu/Level/frameBack.png", {0.f, -22.f}, 0);
    addFrameSprite(sheet, "Char/hero.png", {57.f, 5.f}, -1);
    const engine::Color4B& white = engine::Color4B::WHITE;
    const engine::Color4B& gold = Consts::TUHAO_GOLD;
    addLabel(sheet, 21.f, 1, white, -70.f, -20.f, lang(TEXT_LEVEL));
    level_ = addLabel(sheet, 26.f, 2, white, -15.f, -20.f, levelText(60));
    addLabel(sheet, 25.f, 1, Consts::NORMAL_ORANGE, -70.f, -50.f, lang(TEXT_COMBAT));
    combat_ = addLabel(sheet, 31.f, 2, Consts::LEMON_YELLOW, 20.f, -50.f, "900");
    // Health, attack, armour, critical rate: updateBaseData and updateAddProp write to base_ and
    // bonus_ by this order, so the captions must keep it.
    const int captions[4] = {TEXT_HP, TEXT_ATTACK, TEXT_ARMOR, TEXT_CRT};
    const float rows[4] = {-78.f, -98.f, -118.f, -138.f};
    const char* placeholders[4] = {"500", "500", "500", "50%"};
    for (size_t stat = 0; stat < 4; ++stat) {
        addLabel(sheet, 18.f, 1, gold, -70.f, rows[stat], lang(captions[stat]));
        base_[stat] = addLabel(sheet, 18.f, 1, white, 5.f, rows[stat], placeholders[stat]);
        bonus_[stat] = addLabel(sheet, 18.f, 1, Consts::LIGHT_GREEN, 75.f, rows[stat], "+500");
    }
    addLabel(sheet, 18.f, 1, gold, -70.f, -158.f, lang(TEXT_COMBO));
    combo_ = addLabel(sheet, 18.f, 1, gold, 45.f, -158.f, "800");
}

void CharMenu::buildWeaponRow() {
    auto* row = engine::Node::create();
    row->setPosition(engine::Vec2(-52.f, 95.f));
    addChild(row, 0);
    addRowBack(row, "Menu/Level/tabWp.png");
    const ResourceManager& tables = ResourceManager::instance();
    for (int i = 0; i < CHAIN_COUNT; ++i) {
        const IconFacts& facts = WEAPON_ICONS[i];
        if (TribleButton* icon =
                TribleButton::create(facts.normal, facts.light, facts.middle, Button::BM_OVERLAY, 3)) {
            // As on the upgrade page: full size, the diamond would run into the row's title and names.
            icon->setScale(WEAPON_ICON_SCALE);
            icon->setPosition(facts.icon);
            // wpIconTouchBegan reads the tag back as the index for switchWp; the three icons share
            // one handler and differ only by it.
            icon->setTag(i);
            icon->setTouchBeganListener(
                [this](engine::Touch* t, engine::Event* e, Joystick::Key k) { wpIconTouchBegan(t, e, k); });
            row->addChild(icon, 0);
            wpIcons_[static_cast<size_t>(i)] = icon;
        }
        // The name comes from the record of the chain's own id, whatever step the hero has
        // reached, and stays empty without a record. It is made outside the icon's check, so a
        // missing picture still leaves a named place.
        const WeaponData* first = tables.getWeaponData(WEAPON_CHAINS[i]);
        engine::Label* name =
            addLabel(row, 24.f, 2, Consts::TUHAO_GOLD, facts.name.x, facts.name.y, first ? first->name : "");
        // Replaces the left anchor set by addLabel, so that names of different lengths stay
        // centred on their point.
        name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        name->setLocalZOrder(1);
        wpNames_[static_cast<size_t>(i)] = name;
    }
}

void CharMenu::buildFashionRow() {
    auto* row = engine::Node::create();
    row->setPosition(engine::Vec2(-52.f, -50.f));
    addChild(row, 0);
    addRowBack(row, "Menu/Level/tabFs.png");
    const ResourceManager& tables = ResourceManager::instance();
    for (int i = 0; i < CHAIN_COUNT; ++i) {
        const IconFacts& facts = FASHION_ICONS[i];
        if (TribleButton* icon =
                TribleButton::create(facts.normal, facts.light, facts.middle, Button::BM_OVERLAY, 3)) {
            icon->setScale(FASHION_ICON_SCALE);  // clear of the row's title
            icon->setPosition(facts.icon);
            // Read back by skIconTouchBegan as the index for switchSk.
            icon->setTag(i);
            icon->setTouchBeganListener(
                [this](engine::Touch* t, engine::Event* e, Joystick::Key k) { skIconTouchBegan(t, e, k); });
            row->addChild(icon, 0);
            fsIcons_[static_cast<size_t>(i)] = icon;
        }
        const FashionData* first = tables.getFashionData(FASHION_CHAINS[i]);
        engine::Label* name =
            addLabel(row, 24.f, 2, Consts::TUHAO_GOLD, facts.name.x, facts.name.y, first ? first->name : "");
        name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        name->setLocalZOrder(1);
        fsNames_[static_cast<size_t>(i)] = name;
    }
}

void CharMenu::onEnter() {
    Node::onEnter();
    updateBaseData();
    // Forced: the worn chain may have been upgraded since, and the hero wears its current step.
    updateCharView(true);
}

// Unforced, so touching the icon that is already chosen changes nothing. An event without a target
// is ignored.
void CharMenu::wpIconTouchBegan(engine::Touch*, engine::Event* event, Joystick::Key) {
    engine::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (target) switchWp(target->getTag(), false);
}

void CharMenu::skIconTouchBegan(engine::Touch*, engine::Event* event, Joystick::Key) {
    engine::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (target) switchSk(target->getTag(), false);
}

// Both worn ids are read from the hero and turned into row indexes. On the first run the costume
// is switched while curWeapon_ is still -1, so the bonuses hold the costume alone until switchWp
// sums them again.
void CharMenu::updateCharView(bool force) {
    if (!GameContext::heroInfo) return;
    fashionId_ = GameContext::heroInfo->getFashionId();
    weaponId_ = GameContext::heroInfo->getWeaponId();
    switchSk(fashionIndex(fashionId_), force);
    switchWp(weaponIndex(weaponId_), force);
}

void CharMenu::switchWp(int index, bool force) {
    if (index == curWeapon_ && !force) return;
    lightRow(wpIcons_, wpNames_, index);
    // The row has been relit by now, so a bad index dims all three icons but leaves curWeapon_ and
    // the hero's weapon as they were.
    if (!validIndex(index) || !GameContext::heroInfo) return;
    HeroInfo& hero = *GameContext::heroInfo;
    const int id = hero.getCurWeaponIdInChain(WEAPON_CHAINS[index]);
    weaponId_ = id;
    // Stored, so that the choice outlives the session.
    if (hero.swapWeapon(id)) hero.setWeaponId(id);
    // Must be set before updateAddProp, which finds the weapon by this index. The hero's weapon id
    // has to be stored earlier too, as updateCombat reads it from the hero state.
    curWeapon_ = index;
    updateAddProp();
    updateCombat();
}

// Follows the same steps as switchWp, and the same order matters: first the hero's costume id and
// curFashion_, then the two refreshes that read them.
void CharMenu::switchSk(int index, bool force) {
    if (index == curFashion_ && !force) return;
    lightRow(fsIcons_, fsNames_, index);
    if (!validIndex(index) || !GameContext::heroInfo) return;
    HeroInfo& hero = *GameContext::heroInfo;
    const int id = hero.getCurFashionIdInChain(FASHION_CHAINS[index]);
    fashionId_ = id;
    if (hero.swapFashion(id)) hero.setFashionId(id);
    curFashion_ = index;
    updateAddProp();
    updateCombat();
}

void CharMenu::updateBaseData() {
    if (!GameContext::heroInfo) return;
    const HeroInfo& hero = *GameContext::heroInfo;
    level_->setString(levelText(hero.getLevel()));
    // A level without a record leaves the four base labels at their last text, while the level and
    // the best combo are still written.
    if (const PlayerPropData* p = ResourceManager::instance().getPlayerPropData(hero.getLevel())) {
        base_[0]->setString(to_string(p->maxHp));
        base_[1]->setString(to_string(p->attack));
        base_[2]->setString(to_string(p->armor));
        base_[STAT_CRT]->setString(to_string(p->crtRate) + "%");
    }
    combo_->setString(to_string(hero.getMaxCombo()));
}

// Adds up what the current steps of the two chosen chains give. A costume with 10 armour and a
// weapon with 5 show "+15"; a row with no choice yet, or a step that does not exist, counts as
// zero.
void CharMenu::updateAddProp() {
    int sums[4] = {0, 0, 0, 0};
    if (GameContext::heroInfo) {
        const HeroInfo& hero = *GameContext::heroInfo;
        if (validIndex(curFashion_)) {
            const UpgradeItem f = UpgradeItem::of(HeroInfo::KIND_FASHION,
                                                  hero.getCurFashionIdInChain(FASHION_CHAINS[curFashion_]));
            if (f.exists) {
                sums[0] = f.maxHp;
                sums[1] = f.attack;
                sums[2] = f.armor;
                sums[3] = f.crtRate;
            }
        }
        if (validIndex(curWeapon_)) {
            const UpgradeItem w =
                UpgradeItem::of(HeroInfo::KIND_WEAPON, hero.getCurWeaponIdInChain(WEAPON_CHAINS[curWeapon_]));
            if (w.exists) {
                // The weapon adds to attack, armour and critical rate; the health bonus is the
                // costume's alone.
                sums[1] += w.attack;
                sums[2] += w.armor;
                sums[3] += w.crtRate;
            }
        }
    }
    for (size_t stat = 0; stat < 4; ++stat) {
        bonus_[stat]->setVisible(true);
        std::string text = "+";
        text += to_string(sums[stat]);
        if (stat == STAT_CRT) text += "%";
        bonus_[stat]->setString(text);
    }
}

// The total is the sum of three parts: the hero's power at the present level and the powers of the
// worn costume and weapon. Parts of 500, 30 and 70 show 600.
void CharMenu::updateCombat() {
    if (!GameContext::heroInfo) return;
    const HeroInfo& hero = *GameContext::heroInfo;
    const int power = hero.heroCombatPower(hero.getLevel()) + hero.fashionCombatPower(hero.getFashionId()) +
                      hero.weaponCombatPower(hero.getWeaponId());
    combat_->setString(to_string(power));
}

}  // namespace zol
