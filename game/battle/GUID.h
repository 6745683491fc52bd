#pragma once

#include <compare>
#include <cstdint>

// The identity of a battle object: its type and the id its kind's creation counter gave it.
namespace zol {

struct GUID {
    uint32_t type = 0;
    uint32_t id = 0;

    // As a key, one 64-bit value: id in the high half, type in the low half.
    uint64_t key() const { return (static_cast<uint64_t>(id) << 32) | type; }

    friend bool operator==(const GUID& a, const GUID& b) { return a.key() == b.key(); }
    friend std::strong_ordering operator<=>(const GUID& a, const GUID& b) { return a.key() <=> b.key(); }
};

}  // namespace zol
