#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zol::json {

// The members of one JSON object by name, for loaders that look up many keys per element: a
// linear FindMember per key made the wide tables (skills with four action groups) cost more than
// parsing them. The first member of a name wins, as with FindMember.
class MemberIndex {
public:
    // Indexes obj's members (none when obj is not an object); the storage is reused between calls.
    void build(const rapidjson::Value& obj);
    // The member named key, or null.
    const rapidjson::Value* find(std::string_view key) const;

private:
    struct Slot {
        const char* name = nullptr;
        uint32_t length = 0;
        uint32_t hash = 0;
        const rapidjson::Value* value = nullptr;
    };

    std::vector<Slot> _slots;
    uint32_t _mask = 0;
};

}  // namespace zol::json
