#pragma once

#include <optional>

#include "progress/HeroInfo.h"

namespace zol {

// What the campaign buys between battles, one step at a time, as a thrifty player who spends
// everything on what helps in the next fight:
// - only the chains that fight: the weapon in hand, the costume worn and the three skills (the
//   autoplayer casts them all); the two weapons and costumes not in use would only sit in the bag;
// - of those, the next step that can be paid now (money and both materials) and costs the least
//   money; on a tie the weapon first, then the costume, then the skills in their menu order. Step
//   prices grow by a fifth each, so this keeps the chains level with each other and buys the
//   cheap first costume step (the one the upgrade guide asks for) right after level 1;
// - nothing is kept back: there is nothing else to spend on, and materials a step cannot use
//   now wait for the step that can.
// Nothing is bought here: the choice names the upgrade menu's page and icon to tap.
struct UpgradeChoice {
    HeroInfo::Kind kind = HeroInfo::KIND_WEAPON;  // also the menu page
    int index = 0;                                // the icon on the page
    int currentId = 0;                            // the step owned now
    int money = 0;                                // what the next step costs in money

    bool operator==(const UpgradeChoice& o) const {
        return kind == o.kind && index == o.index && currentId == o.currentId && money == o.money;
    }
};

class UpgradePolicy {
public:
    // The next step to buy for the hero's holdings, or none when nothing useful is affordable.
    static std::optional<UpgradeChoice> next(const HeroInfo& hero);
    // The chains the policy spends on, in the order that breaks ties.
    static bool isUseful(const HeroInfo& hero, HeroInfo::Kind kind, int chainId);
};

}  // namespace zol
