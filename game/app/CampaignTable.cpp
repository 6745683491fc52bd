/*
 * Keeps the rows in memory and renders them as one markdown table. add and setSpending both end in
 * write, which replaces the whole file, so a change to the last row needs no editing in place.
 */
#include "app/CampaignTable.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace zol {

// The 15 columns must stay in the order in which formatRow prints its cells.
const char* CampaignTable::header() {
    return "| level | try | result | grade | time s | hero level | HP left | money before | money after battle | "
           "gift money | upgrades bought | money after upgrades | frame p50 ms | frame p99 ms | frame max ms |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
}

std::string CampaignTable::formatRow(const Row& row) {
    std::ostringstream upgrades;
    for (size_t i = 0; i < row.upgrades.size(); ++i) upgrades << (i ? ", " : "") << row.upgrades[i];
    if (row.upgrades.empty()) upgrades << '-';
    char head[256];
    // Gift money is derived: with 500 after the battle, 300 spent and 250 left, it is 250 + 300 -
    // 500 = 50.
    std::snprintf(head, sizeof head, "| %d | %d | %s | %d | %.1f | %d | %d/%d | %d | %d | %d | ", row.report.level,
                  row.attempt, BattleReport::resultName(row.report.result), row.report.grade,
                  static_cast<double>(row.report.battleTime), row.heroLevel, row.report.heroHp, row.report.heroMaxHp,
                  row.moneyBefore, row.moneyWon, row.giftMoney());
    std::ostringstream line;
    char frames[96];
    std::snprintf(frames, sizeof frames, " | %.2f | %.2f | %.2f |\n", row.report.frameP50Ms, row.report.frameP99Ms,
                  row.report.frameMaxMs);
    line << head << upgrades.str() << " | " << row.moneyAfter << frames;
    return line.str();
}

std::string CampaignTable::markdown() const {
    std::string text = header();
    for (const Row& row : _rows) text += formatRow(row);
    return text;
}

void CampaignTable::add(const Row& row) {
    _rows.push_back(row);
    write();
}

// Replaces the last row's spending rather than adding to it, so callers pass totals. Before the
// first battle there is no row and the call does nothing.
void CampaignTable::setSpending(const std::vector<std::string>& upgrades, int moneySpent, int moneyAfter) {
    if (_rows.empty()) return;
    _rows.back().upgrades = upgrades;
    _rows.back().moneySpent = moneySpent;
    _rows.back().moneyAfter = moneyAfter;
    write();
}

bool CampaignTable::write() const {
    if (_path.empty()) return true;
    // Truncating drops the previous table, which markdown() contains again in full.
    std::ofstream out(_path, std::ios::trunc);
    out << markdown();
    if (out.good()) return true;
    engine::log("campaign: cannot write the table %s", _path.c_str());
    return false;
}

}  // namespace zol
