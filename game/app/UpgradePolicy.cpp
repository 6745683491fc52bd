/*
 * Scans every upgrade menu icon, page by page, and keeps the cheapest step that passes each filter
 * in next(). isUseful() drops chains that are not in use, then the last-step, existence and cost
 * checks drop steps that cannot be bought. The functions hold no state, so the result depends on
 * the hero passed in and the step tables.
 */
#include "app/UpgradePolicy.h"

#include "ui/menu/LevelUpMenu.h"
#include "ui/menu/UpgradeItem.h"

namespace zol {

namespace {

constexpr HeroInfo::Kind TIE_ORDER[] = {HeroInfo::KIND_WEAPON, HeroInfo::KIND_FASHION, HeroInfo::KIND_SKILL};

bool covers(const HeroInfo& hero, HeroInfo::Kind kind, const UpgradeItem& step) {
    for (int row = 0; row < UpgradeItem::COST_COUNT; ++row)
        if (hero.getCurrency(UpgradeItem::costCurrency(kind, row)) < step.costs[row]) return false;
    return true;
}

}  // namespace

bool UpgradePolicy::isUseful(const HeroInfo& hero, HeroInfo::Kind kind, int chainId) {
    switch (kind) {
        case HeroInfo::KIND_WEAPON: return UpgradeItem::chainBase(hero.getWeaponId()) == chainId;
        // Costume chain ids sit one above the base of the worn costume's id, while weapon chains
        // equal their base.
        case HeroInfo::KIND_FASHION: return UpgradeItem::chainBase(hero.getFashionId()) + 1 == chainId;
        case HeroInfo::KIND_SKILL: return true;
    }
    return false;
}

std::optional<UpgradeChoice> UpgradePolicy::next(const HeroInfo& hero) {
    std::optional<UpgradeChoice> best;
    for (HeroInfo::Kind kind : TIE_ORDER) {
        for (int index = 0; index < LevelUpMenu::ITEM_COUNT; ++index) {
            const int chain = LevelUpMenu::chainOf(kind, index);
            if (!isUseful(hero, kind, chain)) continue;
            const int id = UpgradeItem::currentId(hero, kind, chain);
            if (LevelUpMenu::isLastStep(kind, id)) continue;
            const UpgradeItem step = UpgradeItem::of(kind, id + 1);
            if (!step.exists || !covers(hero, kind, step)) continue;
            const int money = step.costs[0];
            // The strict comparison keeps the earlier find on equal prices, which is what makes
            // TIE_ORDER and the icon order decide ties.
            if (!best || money < best->money) best = UpgradeChoice{kind, index, id, money};
        }
    }
    return best;
}

}  // namespace zol
