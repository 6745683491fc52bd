#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "data/FieldDesc.h"
#include "data/TableKeys.h"

// Descriptor entries: a field read from a fixed key, and one whose key is formatted per group.
#define ZOL_FIELD(kind, key, Record, member) \
    FieldDesc { kind, "", key, static_cast<int>(offsetof(Record, member)), 0 }
#define ZOL_GROUP_FIELD(kind, keyFormat, Record, member) \
    FieldDesc { kind, keyFormat, "", static_cast<int>(offsetof(Record, member)), 0 }

namespace zol {

// Descriptor-filled records are written through byte offsets, which needs standard layout.
template <typename Record>
inline constexpr bool kDescribable = std::is_standard_layout_v<Record>;

// A group's descriptors with their keys formatted for group a (and slot b). The keys are the same
// for every element of a table, so loaders format them once per table.
template <size_t N>
std::array<FieldDesc, N> formattedGroup(const std::array<FieldDesc, N>& descs, int a, int b = 0) {
    std::array<FieldDesc, N> out = descs;
    formatKeys(out.data(), static_cast<int>(N), a, b);
    return out;
}

// Descriptors with their keys added to keys, ready for fillData on the objects keys reads.
template <size_t N>
std::array<FieldDesc, N> boundGroup(const std::array<FieldDesc, N>& descs, json::TableKeys& keys) {
    std::array<FieldDesc, N> out = descs;
    bindKeys(out.data(), static_cast<int>(N), keys);
    return out;
}

// Fills base from the descriptors of an array.
template <size_t N, typename Source>
void fillData(const std::array<FieldDesc, N>& descs, void* base, const Source& members) {
    fillData(descs.data(), static_cast<int>(N), base, members);
}

}  // namespace zol
