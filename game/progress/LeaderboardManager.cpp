/*
 * Opens rank battles one at a time, turns a finished battle's statistics into a score and places
 * that score among the listed opponents. init must run first, as starting, scoring and listing
 * rest on the tables it keeps. startBattle sets the tier that calScore reads, so the score has to
 * be taken before endBattle clears it. genCurrRankVec leaves behind the lowest listed score that
 * getSelfRank starts from.
 */
#include "progress/LeaderboardManager.h"

#include <climits>
#include <cmath>

#include "battle/BattleStatistics.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "progress/DataCenter.h"
#include "progress/ProgressPrompt.h"

namespace zol {

namespace {

constexpr int LANG_TIER_LOCKED = 90;
constexpr int LANG_SELF_NAME = 88;
constexpr float FULL_TIME = 180.f;  // seconds after which time earns nothing
constexpr int MAX_COMBO_COUNTED = 999;

// Converting a float that does not fit an int is undefined, so the value is clamped first.
// float(INT_MAX) rounds up to 2147483648, which is why the upper test includes equality.
int truncToInt(float value) {
    if (!(value > float(INT_MIN))) return INT_MIN;  // also NaN
    if (value >= float(INT_MAX)) return INT_MAX;
    return int(value);
}

}  // namespace

LeaderboardManager& LeaderboardManager::instance() {
    static LeaderboardManager manager;
    return manager;
}

void LeaderboardManager::init(const ResourceManager& tables) {
    _tables = &tables;
    _currentRank = NO_RANK;
    _lowestListed = -1;
    _selfEntryMade = false;
    _selfScores = readStoredRecords(DataCenter::SECTION_LEADERBOARD, "leaderBoardRecords");
    _listed.clear();
    for (int rank = 1; rank <= BOARD_SIZE; ++rank) {
        if (const FakeRankData* opponent = tables.getFakeRankData(LISTED_GROUP, rank))
            _listed.push_back(opponent);
    }
}

bool LeaderboardManager::startBattle(int tier) {
    if (_currentRank != NO_RANK || !_tables) return false;
    // A tier whose predecessor has no record is open to a player without a score.
    const RankData* before = _tables->getRankData(tier - 1);
    if (before && getSelfScore(0) < before->base) {
        promptRefusal(*_tables, LANG_TIER_LOCKED);
        return false;
    }
    _currentRank = tier;
    return true;
}

int LeaderboardManager::calScore(const BattleStatistics& statistics) {
    if (_currentRank == NO_RANK || !_tables) return 0;
    const RankData* rank = _tables->getRankData(_currentRank);
    if (!rank) return 0;
    // With passTime 90, hpPct 80, maxCombo 40 and a record of base 1000, baseParam 10, bloodParam
    // 2, timeParam 3 and tuner 5, blood is 160, timePart 150 and the score 1000 + 10 * 350 / 5 =
    // 1700.
    const float timeShare = statistics.passTime / FULL_TIME;
    const float timeFactor = timeShare < 1.f ? 1.f - timeShare : 0.f;
    const int combo = statistics.maxCombo >= MAX_COMBO_COUNTED ? MAX_COMBO_COUNTED : statistics.maxCombo;
    const float blood = float(statistics.hpPct) / 100.f * float(rank->bloodParam) * 100.f;
    const float timePart = timeFactor * float(rank->timeParam) * 100.f;
    float score = float(rank->base);
    if (rank->tuner != 0) {
        score += float(rank->baseParam) * (float(combo) + (blood + timePart)) / float(rank->tuner);
    } else {
        engine::log("rank.json: rank %d has a tuner of 0; its battles score their base", rank->id);
    }
    const int result = truncToInt(score);
    if (result >= getSelfScore(0)) setSelfScore(0, result);
    return result;
}

int LeaderboardManager::getSelfScore(int board) const {
    auto it = _selfScores.find(board);
    return it == _selfScores.end() ? 0 : it->second.value;
}

void LeaderboardManager::setSelfScore(int board, int score) {
    SelfboardInfo& info = _selfScores[board];
    info.id = board;
    info.value = score;
    DataCenter::instance().setLeaderBoard(board, score, 0);
}

void LeaderboardManager::genCurrRankVec(int board, std::vector<const FakeRankData*>& out, int& outRank) {
    const int score = getSelfScore(board);
    out.clear();
    bool placed = false;
    size_t next = 0;
    for (int position = 1; position <= BOARD_SIZE; ++position) {
        // next moves on only when an opponent is listed, so the player's row pushes the beaten
        // ones down. A tie ranks below the opponent: 700 against 900, 700 and 500 gets position 3.
        if (!placed && next < _listed.size() && _listed[next]->baseValue < score) {
            if (!_selfEntryMade && _tables) {
                _selfEntry.charName = _tables->getLangData(LANG_SELF_NAME);
                _selfEntryMade = true;
            }
            _selfEntry.rankId = board;
            _selfEntry.rank = position;
            _selfEntry.baseValue = score;
            // The row is the manager's own, so a later call changes it in vectors filled earlier.
            out.push_back(&_selfEntry);
            outRank = position;
            placed = true;
        } else if (next < _listed.size()) {
            out.push_back(_listed[next++]);
        } else {
            break;
        }
    }
    _lowestListed = out.empty() ? -1 : out.back()->baseValue;
}

int LeaderboardManager::getSelfRank(int board) const {
    const int score = getSelfScore(board);
    if (score <= 0) return -1;
    const float lowest = float(_lowestListed);
    // The lowest score cancels out, leaving 2 to the power of -score / 10000: a score of 10000
    // gives 0.5 and so 4975 + 50 = 5025.
    float share = std::pow(2.f, (lowest - float(score)) / 10000.f) / std::pow(2.f, lowest / 10000.f);
    // Very large scores overflow both powers; the quotient is the same as this.
    if (!std::isfinite(share)) share = std::pow(2.f, -float(score) / 10000.f);
    return truncToInt(share * 9950.f) + 50;
}

}  // namespace zol
