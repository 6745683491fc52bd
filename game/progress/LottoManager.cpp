/*
 * Rolls a pool's items on the shared lrand48 sequence, so an added or skipped roll also changes
 * what later seeded draws give.
 */
#include "progress/LottoManager.h"

#include <cstdlib>

#include "data/ResourceManager.h"

namespace zol {

void LottoManager::lotto(int poolId, std::vector<Reward>& out) { lotto(poolId, out, ResourceManager::instance()); }

void LottoManager::lotto(int poolId, std::vector<Reward>& out, const ResourceManager& tables) {
    out.clear();
    const LottoData* pool = tables.getLottoData(poolId);
    if (!pool) return;
    if (pool->type == TYPE_ONE_PRIZE) {
        const int roll = int(lrand48() % 100);
        for (int i = 0; i < pool->itemCount; ++i) {
            const LottoItem& item = pool->items[i];
            // With percentages 30, 70 and 100, a roll of 30 passes over the first item and gives
            // the second.
            if (item.percent > roll) {
                out.push_back({item.itemId, item.itemNum});
                return;
            }
        }
        return;
    }
    for (int i = 0; i < pool->itemCount; ++i) {
        const LottoItem& item = pool->items[i];
        if (int(lrand48() % 100) + 1 >= item.itemChance) continue;
        int count = item.itemNum;
        // The term runs from -5 to 5, so a count of 11 ends between 6 and 16.
        if (item.itemId == MONEY_ITEM && count > MONEY_JITTER_FROM) count += 5 - int(lrand48() % 11);
        out.push_back({item.itemId, count});
    }
}

}  // namespace zol
