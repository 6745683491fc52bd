#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zol::json {

// The members a table's loader reads, found in one pass over each element. The loader names its
// keys once per table; each element's member names are then hashed once and looked up among the
// keys, instead of each key being searched for in every element (which made the wide tables, skills
// with four action groups, cost more than parsing them). The first member of a name wins, as with
// FindMember; an element that is not an object has none of the keys.
class TableKeys {
public:
    // The number of key (the same number for a key added again), for operator[].
    int add(std::string_view key);
    // Finds the keys' members in obj; the previous object's members are forgotten.
    void read(const rapidjson::Value& obj);
    // The member of the last read object named by key number, or null.
    const rapidjson::Value* operator[](int number) const {
        return _stamps[number] == _generation ? _values[number] : nullptr;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        int number = -1;  // -1: empty
    };

    int find(const char* name, size_t length, uint32_t hash) const;
    void grow();

    std::vector<std::string> _keys;
    std::vector<Slot> _slots;
    uint32_t _mask = 0;
    // A key's member counts only when its stamp is the current object's, so nothing is cleared
    // between elements.
    std::vector<const rapidjson::Value*> _values;
    // The key number of each member of the last object by position (-1: none): the elements of a
    // table mostly list the same members in the same order, and a name compared with the key it
    // had there costs less than hashing it.
    std::vector<int> _shape;
    std::vector<uint32_t> _stamps;
    uint32_t _generation = 1;
};

}  // namespace zol::json
