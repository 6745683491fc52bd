#pragma once

#include <cstddef>
#include <type_traits>

#include "data/FieldDesc.h"

// Descriptor entries: a field read from a fixed key, and one whose key is formatted per group.
#define ZOL_FIELD(kind, key, Record, member) \
    FieldDesc { kind, "", key, static_cast<int>(offsetof(Record, member)), 0 }
#define ZOL_GROUP_FIELD(kind, keyFormat, Record, member) \
    FieldDesc { kind, keyFormat, "", static_cast<int>(offsetof(Record, member)), 0 }

namespace zol {

// Descriptor-filled records are written through byte offsets, which needs standard layout.
template <typename Record>
inline constexpr bool kDescribable = std::is_standard_layout_v<Record>;

}  // namespace zol
