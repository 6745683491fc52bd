/*
 * Builds an open-addressing hash table over one object's members and answers lookups from it.
 * build and find must hash and probe alike, starting at hash & _mask and stepping one slot at a
 * time, or stored names would not be found again.
 */
#include "data/MemberIndex.h"

#include <cstring>

namespace zol::json {

namespace {

// FNV-1a: member names are short, so a byte loop is as fast as anything.
uint32_t hashName(const char* name, size_t length) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return h;
}

}  // namespace

void MemberIndex::build(const rapidjson::Value& obj) {
    const uint32_t count = obj.IsObject() ? obj.MemberCount() : 0;
    // Twice the member count at least, so every probe meets an empty slot and ends: 9 members need
    // 18 and get 32. A power of two lets _mask do the wrap-around.
    uint32_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    _slots.assign(capacity, Slot{});
    _mask = capacity - 1;
    if (!count) return;
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it) {
        const char* name = it->name.GetString();
        const uint32_t length = it->name.GetStringLength();
        const uint32_t hash = hashName(name, length);
        for (uint32_t i = hash & _mask;; i = (i + 1) & _mask) {
            Slot& slot = _slots[i];
            if (!slot.name) {
                // Name and value are pointers into obj, so the index holds only while that object
                // lives unchanged.
                slot = {name, length, hash, &it->value};
                break;
            }
            // A repeated name keeps the first member.
            if (slot.hash == hash && slot.length == length && std::memcmp(slot.name, name, length) == 0)
                break;
        }
    }
}

const rapidjson::Value* MemberIndex::find(std::string_view key) const {
    if (_slots.empty()) return nullptr;
    const uint32_t hash = hashName(key.data(), key.size());
    for (uint32_t i = hash & _mask;; i = (i + 1) & _mask) {
        const Slot& slot = _slots[i];
        if (!slot.name) return nullptr;
        if (slot.hash == hash && slot.length == key.size() &&
            std::memcmp(slot.name, key.data(), key.size()) == 0)
            return slot.value;
    }
}

}  // namespace zol::json
