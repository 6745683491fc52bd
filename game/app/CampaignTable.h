#pragma once

#include <string>
#include <vector>

#include "battle/BattleReport.h"

namespace zol {

// The campaign's account of its battles, one row per battle fought (lost ones too), written as a
// markdown table. The file is written again after every row, so a sweep that stops half-way
// leaves the rows it played.
class CampaignTable {
public:
    struct Row {
        BattleReport report;
        int attempt = 1;       // 1 for the first try of the level
        int heroLevel = 0;     // after the battle
        int moneyBefore = 0;   // when the battle was entered
        int moneyWon = 0;      // when the battle was left, before spending
        int moneyAfter = 0;    // after the upgrades bought
        int moneySpent = 0;    // on them
        std::vector<std::string> upgrades;  // what was bought after the battle, in order

        // What the menu gave besides the battle (the daily gift): the money not explained by
        // the battle and the upgrades.
        int giftMoney() const { return moneyAfter + moneySpent - moneyWon; }
    };

    explicit CampaignTable(std::string path) : _path(std::move(path)) {}

    void add(const Row& row);
    // The last row's spending, as the menu went on after it.
    void setSpending(const std::vector<std::string>& upgrades, int moneySpent, int moneyAfter);
    const std::vector<Row>& rows() const { return _rows; }

    std::string markdown() const;
    static std::string formatRow(const Row& row);
    static const char* header();
    // False (with one log line) when the file cannot be written; no path writes nothing.
    bool write() const;

private:
    std::string _path;
    std::vector<Row> _rows;
};

}  // namespace zol
