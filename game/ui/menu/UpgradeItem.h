#pragma once

#include <string>

#include "progress/HeroInfo.h"

namespace zol {

// One step of a weapon, skill or costume chain as the menus show it: its name, the stats it gives
// and what buying it costs, read from the tables. The kinds are HeroInfo's, so are the rules.
//
// Bad input: an id the tables lack gives a step that does not exist; nearest() finds the closest
// step of the same chain they have.
struct UpgradeItem {
    static constexpr int COST_COUNT = 3;

    bool exists = false;
    int id = 0;
    std::string name;
    int maxHp = 0;
    int attack = 0;
    int armor = 0;
    int crtRate = 0;
    int costs[COST_COUNT] = {};  // in the order of costCurrency

    static UpgradeItem of(HeroInfo::Kind kind, int id);
    // The step itself, else the closest one of its chain the tables have (lower first).
    static UpgradeItem nearest(HeroInfo::Kind kind, int id);
    static int chainBase(int id) { return id - id % 100; }
    static HeroInfo::Currency costCurrency(HeroInfo::Kind kind, int row);
    static int currentId(const HeroInfo& hero, HeroInfo::Kind kind, int chainId);
    static bool canUpgrade(const HeroInfo& hero, HeroInfo::Kind kind, int id);
    static void upgrade(HeroInfo& hero, HeroInfo::Kind kind, int id);

    // The text of a stat row of the kind's page ("+" value, "%" after the critical rate); rows
    // the kind leaves out are empty.
    std::string statText(HeroInfo::Kind kind, int row) const;
    static std::string zeroText(HeroInfo::Kind kind, int row) { return UpgradeItem().statText(kind, row); }
};

}  // namespace zol
