#pragma once

#include <vector>

#include "progress/Reward.h"

namespace zol {

class ResourceManager;

// Draws rewards from a lotto pool with lrand48, so a seeded battle draws the same. A one-prize pool
// (type 1) gives the first item whose cumulative percentage exceeds a roll of 0..99; any other pool
// rolls for each item anew and gives it when roll + 1 is below its chance, money above 10 jittered
// by -5..+5. An unknown pool gives nothing.
class LottoManager {
public:
    static constexpr int TYPE_ONE_PRIZE = 1;
    static constexpr int MONEY_ITEM = 2000;
    static constexpr int MONEY_JITTER_FROM = 10;  // counts above this are jittered

    static void lotto(int poolId, std::vector<Reward>& out);
    static void lotto(int poolId, std::vector<Reward>& out, const ResourceManager& tables);
};

}  // namespace zol
