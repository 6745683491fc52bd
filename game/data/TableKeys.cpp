/*
 * Turns the member names of JSON objects into key numbers, so that a loader can fetch values by
 * index. add gives each new name the next number and enters it in an open-addressed hash table;
 * read walks one object and files each known member's address under its number, stamped with the
 * current generation. The stored addresses point into the JSON document, which must stay alive and
 * unchanged while they are used.
 */
#include "data/TableKeys.h"

#include <algorithm>
#include <cstring>

namespace zol::json {

namespace {

// FNV-1a: member names are short, so a byte loop is as fast as anything.
uint32_t hashName(const char* name, size_t length) {
    uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended, and the unsigned product wraps at
    // 32 bits by design.
    for (size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(name[i])) * 16777619u;
    return h;
}

}  // namespace

int TableKeys::find(const char* name, size_t length, uint32_t hash) const {
    if (_slots.empty()) return -1;
    for (uint32_t i = hash & _mask;; i = (i + 1) & _mask) {
        const Slot& slot = _slots[i];
        // Keys are never removed, so an empty slot proves that the name is not further along the
        // probe.
        if (slot.number < 0) return -1;
        if (slot.hash != hash) continue;
        const std::string& key = _keys[static_cast<size_t>(slot.number)];
        if (key.size() == length && std::memcmp(key.data(), name, length) == 0) return slot.number;
    }
}

void TableKeys::grow() {
    // The capacity stays a power of two, which lets _mask replace a modulo. With 32 slots the 17th
    // key makes 34 > 32, and the table doubles to 64.
    const uint32_t capacity = _slots.empty() ? 32 : static_cast<uint32_t>(_slots.size()) * 2;
    _slots.assign(capacity, Slot{});
    _mask = capacity - 1;
    for (size_t n = 0; n < _keys.size(); ++n) {
        const uint32_t hash = hashName(_keys[n].data(), _keys[n].size());
        uint32_t i = hash & _mask;
        while (_slots[i].number >= 0) i = (i + 1) & _mask;
        _slots[i] = {hash, static_cast<int>(n)};
    }
}

int TableKeys::add(std::string_view key) {
    const uint32_t hash = hashName(key.data(), key.size());
    if (int number = find(key.data(), key.size(), hash); number >= 0) return number;
    _keys.emplace_back(key);
    _values.push_back(nullptr);
    _stamps.push_back(0);
    // At most half full, so probes stay short and always end at an empty slot.
    if (2 * _keys.size() > _slots.size()) {
        // The new key is already in _keys, so the rebuild places it too.
        grow();
    } else {
        uint32_t i = hash & _mask;
        while (_slots[i].number >= 0) i = (i + 1) & _mask;
        _slots[i] = {hash, static_cast<int>(_keys.size() - 1)};
    }
    return static_cast<int>(_keys.size() - 1);
}

void TableKeys::read(const rapidjson::Value& obj) {
    if (++_generation == 0) {  // wrapped: old stamps could match again
        std::fill(_stamps.begin(), _stamps.end(), 0u);
        _generation = 1;
    }
    // The generation has already moved on, so the previous object's values are gone even on this
    // early return.
    if (!obj.IsObject()) return;
    if (_shape.size() < obj.MemberCount()) _shape.resize(obj.MemberCount(), -1);
    size_t position = 0;
    for (auto it = obj.MemberBegin(); it != obj.MemberEnd(); ++it, ++position) {
        const char* name = it->name.GetString();
        const size_t length = it->name.GetStringLength();
        // The number remembered for this position is only a guess: the name is compared with that
        // key, and hashed and looked up if it differs.
        int number = _shape[position];
        if (number < 0 || _keys[static_cast<size_t>(number)].size() != length ||
            std::memcmp(_keys[static_cast<size_t>(number)].data(), name, length) != 0) {
            number = find(name, length, hashName(name, length));
            _shape[position] = number;
        }
        if (number < 0) continue;
        const auto n = static_cast<size_t>(number);
        if (_stamps[n] == _generation) continue;  // a repeated name keeps the first member
        _stamps[n] = _generation;
        _values[n] = &it->value;
    }
}

}  // namespace zol::json
