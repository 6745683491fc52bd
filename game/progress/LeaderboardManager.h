#pragma once

#include <map>
#include <vector>

#include "data/ProgressRecords.h"
#include "progress/StoredRecords.h"

namespace zol {

struct BattleStatistics;
class ResourceManager;

// The player's score on a rank board (only board 0 is used).
using SelfboardInfo = StoredRecord;

// Rank battles (level 1200 + tier) and the rank board: starts a battle when the tier is open,
// scores its statistics with the tier's rank record, keeps the best score in the save store's
// "Leaderboard" section, and builds the board of fifty listed opponents with the player in place.
// A tier without a rank record scores 0; a record with a tuner of 0 scores its base.
class LeaderboardManager {
public:
    static constexpr int NO_RANK = -1;
    static constexpr int BOARD_SIZE = 50;
    static constexpr int RANK_LEVEL_BASE = 1200;
    static constexpr int LISTED_GROUP = 0;

    static LeaderboardManager& instance();

    // Restores the scores from the save store and lists the opponents of the tables given (which
    // must outlive the manager's use of them); forgets any earlier state.
    void init(const ResourceManager& tables);

    // Refused, with the prompt of text 90, while the player's score is below the base of the tier
    // before; does nothing while a rank battle is under way. True when the battle may start.
    bool startBattle(int tier);
    void endBattle() { _currentRank = NO_RANK; }
    int getCurrentRank() const { return _currentRank; }

    // The score of a finished rank battle (0 outside one); a new best is stored.
    int calScore(const BattleStatistics& statistics);

    int getSelfScore(int board) const;
    void setSelfScore(int board, int score);

    // Fifty rows (fewer when the table lists fewer): the listed opponents with the player's row at
    // the first position whose opponent scores below the player; outRank gets that position and is
    // left alone when the player beats nobody.
    void genCurrRankVec(int board, std::vector<const FakeRankData*>& out, int& outRank);
    // An estimate for a player outside the board: near 10000 for a small score, towards 50 for a
    // large one; -1 without a score.
    int getSelfRank(int board) const;
    int getLowestListed() const { return _lowestListed; }
    const std::vector<const FakeRankData*>& listedOpponents() const { return _listed; }

private:
    LeaderboardManager() = default;

    const ResourceManager* _tables = nullptr;
    std::vector<const FakeRankData*> _listed;
    std::map<int, SelfboardInfo> _selfScores;
    int _currentRank = NO_RANK;
    int _lowestListed = -1;
    FakeRankData _selfEntry;
    bool _selfEntryMade = false;
};

}  // namespace zol
