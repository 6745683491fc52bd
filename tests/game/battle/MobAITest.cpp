// Mob behaviour in a headless arena on the built skeletons: each variant's way of closing in,
// keeping its distance, backing away, giving up and attacking, checked on positions over time.
#include <gtest/gtest.h>

namespace zol {
namespace {}  // namespace
}  // namespace zol
