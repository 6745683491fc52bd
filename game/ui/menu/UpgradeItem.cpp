/*
 * Reads one step of an upgrade chain from the data tables into a flat record, and answers the
 * menu's questions about its stats, costs and upgrades. The weapon, skill and costume tables
 * differ in their fields, so of() brings them into one shape that statText and costCurrency then
 * read by page row. nearest() builds on of() by trying neighbouring ids. Questions about the
 * player's own progress are passed on to HeroInfo by kind.
 */
#include "ui/menu/UpgradeItem.h"

#include <algorithm>

#include "app/Utils.h"
#include "data/ResourceManager.h"

namespace zol {

namespace {
// The rows of each page, in order.
enum Stat { STAT_NONE, STAT_HP, STAT_ATTACK, STAT_ARMOR, STAT_CRT };
// Indexed by the kind's value, so the lines must keep the order of HeroInfo's kinds. STAT_NONE
// fills the rows a page leaves empty.
constexpr Stat ROWS[3][4] = {
    {STAT_ATTACK, STAT_ARMOR, STAT_CRT, STAT_NONE},
    {STAT_ATTACK, STAT_CRT, STAT_NONE, STAT_NONE},
    {STAT_HP, STAT_ATTACK, STAT_ARMOR, STAT_CRT},
};
// Each line must list its currencies in the order in which of() fills costs for that kind, or a
// price would show beside the wrong currency.
constexpr HeroInfo::Currency COSTS[3][UpgradeItem::COST_COUNT] = {
    {HeroInfo::MONEY, HeroInfo::IRON1, HeroInfo::IRON2},
    {HeroInfo::MONEY, HeroInfo::SOUL1, HeroInfo::SOUL2},
    {HeroInfo::MONEY, HeroInfo::IRON2, HeroInfo::SOUL2},
};
// Skills and weapons count steps from 0, costumes from 1; every chain has twenty.
constexpr int FIRST_STEP[3] = {0, 0, 1};
constexpr int STEP_COUNT = 20;

bool validKind(int kind) {
    return kind >= 0 && kind < 3;
}
}  // namespace

// An id the table lacks leaves the default item, with exists false and every number 0. The braces
// fill the fields in their declared order, so moving a field in the struct means changing all
// three lists.
UpgradeItem UpgradeItem::of(HeroInfo::Kind kind, int id) {
    UpgradeItem item;
    const ResourceManager& tables = ResourceManager::instance();
    switch (kind) {
        case HeroInfo::KIND_WEAPON:
            if (const WeaponData* w = tables.getWeaponData(id))
                item = {true,      id,       w->name,    0,
                        w->attack, w->armor, w->crtRate, {w->reqMoney, w->reqIron1, w->reqIron2}};
            break;
        case HeroInfo::KIND_SKILL:
            if (const SkillData* s = tables.getSkillData(id))
                item = {true,      id, s->name,    0,
                        s->attack, 0,  s->crtRate, {s->reqMoney, s->reqSoul1, s->reqSoul2}};
            break;
        case HeroInfo::KIND_FASHION:
            if (const FashionData* f = tables.getFashionData(id))
                item = {true,      id,       f->name,    f->maxHp,
                        f->attack, f->armor, f->crtRate, {f->reqMoney, f->reqIron2, f->reqSoul2}};
            break;
    }
    return item;
}

UpgradeItem UpgradeItem::nearest(HeroInfo::Kind kind, int id) {
    UpgradeItem item = of(kind, id);
    // The kind is checked before it indexes FIRST_STEP; an id of 0 or less belongs to no chain.
    if (item.exists || !validKind(kind) || id <= 0) return item;
    const int first = chainBase(id) + FIRST_STEP[kind];
    const int last = first + STEP_COUNT - 1;
    // An id past the chain's end starts from that end: costume 237 has base 200 and steps 201 to
    // 220, so the search begins at 220.
    const int from = std::clamp(id, first, last);
    // Widens one step at a time, lower side first: from weapon 105 it tries 104, 106, 103, 107.
    // Twenty rounds cover the chain even when starting at one end.
    for (int d = 0; d < STEP_COUNT; ++d) {
        if (from - d >= first && (item = of(kind, from - d)).exists) return item;
        if (from + d <= last && (item = of(kind, from + d)).exists) return item;
    }
    return item;
}

HeroInfo::Currency UpgradeItem::costCurrency(HeroInfo::Kind kind, int row) {
    return validKind(kind) && row >= 0 && row < COST_COUNT ? COSTS[kind][row] : HeroInfo::MONEY;
}

int UpgradeItem::currentId(const HeroInfo& hero, HeroInfo::Kind kind, int chainId) {
    switch (kind) {
        case HeroInfo::KIND_WEAPON:
            return hero.getCurWeaponIdInChain(chainId);
        case HeroInfo::KIND_SKILL:
            return hero.getCurSkillIdInChain(chainId);
        case HeroInfo::KIND_FASHION:
            return hero.getCurFashionIdInChain(chainId);
    }
    return 0;
}

bool UpgradeItem::canUpgrade(const HeroInfo& hero, HeroInfo::Kind kind, int id) {
    switch (kind) {
        case HeroInfo::KIND_WEAPON:
            return hero.canUpgradeWeapon(id);
        case HeroInfo::KIND_SKILL:
            return hero.canUpgradeSkill(id);
        case HeroInfo::KIND_FASHION:
            return hero.canUpgradeFashion(id);
    }
    return false;
}

void UpgradeItem::upgrade(HeroInfo& hero, HeroInfo::Kind kind, int id) {
    switch (kind) {
        case HeroInfo::KIND_WEAPON:
            hero.upgradeWeapon(id);
            break;
        case HeroInfo::KIND_SKILL:
            hero.upgradeSkill(id);
            break;
        case HeroInfo::KIND_FASHION:
            hero.upgradeFashion(id);
            break;
    }
}

std::string UpgradeItem::statText(HeroInfo::Kind kind, int row) const {
    if (!validKind(kind) || row < 0 || row >= 4) return {};
    const Stat stat = ROWS[kind][row];
    if (stat == STAT_NONE) return {};
    // Empty rows have returned already, so the last branch can only be the critical rate. A
    // crtRate of 5 gives "+5%"; a step that does not exist gives "+0%".
    const int value = stat == STAT_HP       ? maxHp
                      : stat == STAT_ATTACK ? attack
                      : stat == STAT_ARMOR  ? armor
                                            : crtRate;
    std::string text = "+";
    text += to_string(value);
    if (stat == STAT_CRT) text += "%";
    return text;
}

}  // namespace zol
