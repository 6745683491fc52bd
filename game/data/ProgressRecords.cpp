#include "data/ProgressRecords.h"

#include <cstdint>

namespace zol {

void LottoData::init() {
    int64_t sum = 0;
    for (int i = 0; i < itemCount; ++i) sum += items[i].itemChance;
    int64_t running = 0;
    for (int i = 0; i < itemCount; ++i) {
        running += items[i].itemChance;
        // A pool whose chances sum to nothing cannot be drawn by chance; every item gets 0.
        items[i].percent = sum > 0 ? static_cast<int>(running * 100 / sum) : 0;
    }
}

}  // namespace zol
