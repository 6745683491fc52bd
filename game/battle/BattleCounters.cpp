/*
 * One static array shared by all callers holds the last number issued per kind.
 */
#include "battle/BattleCounters.h"

#include <array>

namespace zol {

namespace {
std::array<uint32_t, BattleCounters::KIND_COUNT> g_counters{};
}  // namespace

uint32_t BattleCounters::next(Kind kind) {
    return ++g_counters[kind];
}

void BattleCounters::reset() {
    g_counters.fill(0);
}

}  // namespace zol
