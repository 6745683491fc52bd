#pragma once

#include <utility>

namespace zol {

// The record stored under id, or null.
template <typename Map>
auto* findRecord(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

// Tables where a later element of an id replaces the earlier one.
template <typename Map, typename Record>
void replaceRecord(Map& map, int id, Record&& record) {
    map.insert_or_assign(id, std::forward<Record>(record));
}

}  // namespace zol
