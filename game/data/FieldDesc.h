#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zol {

namespace json {
class TableKeys;
}

// Field kinds of a descriptor.
enum {
    FIELD_INT = 1,
    FIELD_FLOAT = 2,
    FIELD_STRING = 3,  // std::string member
    FIELD_FLOAT2 = 4,
    FIELD_BITS = 5,    // uint32_t member, from a bit-field text
};

// Describes one record field filled from the JSON member named key. For repeated groups the key
// is produced from keyFormat (one or two "%d") before use.
struct FieldDesc {
    int type;
    char keyFormat[64];
    char key[64];
    int offset;
    int slot;  // the key's number in the loader's TableKeys, set by bindKeys
};

// Writes one field at base + desc.offset; a null (absent) or mistyped value keeps the field.
void fillField(const FieldDesc& desc, void* base, const rapidjson::Value& value);

// fillField for every descriptor with the object's member of that key (absent reads as null).
void fillData(const FieldDesc* descs, int count, void* base, const rapidjson::Value& object);
// The same with the members of the object last read into keys (see bindKeys).
void fillData(const FieldDesc* descs, int count, void* base, const json::TableKeys& members);

// Adds every descriptor's key to keys and keeps its number in the descriptor's slot.
void bindKeys(FieldDesc* descs, int count, json::TableKeys& keys);

// Formats every descriptor's key from its keyFormat with the group index a (and sub-index b).
void formatKeys(FieldDesc* descs, int count, int a, int b = 0);

// Bits 0..31 named by a text of comma-separated numbers; empty pieces are skipped, numbers out of
// range set nothing, and parsing stops at the first piece that does not start with a number.
uint32_t parseBitField(std::string_view text);

// ORs the bits of the value's text into out (out is not cleared); null or non-text adds nothing.
void GET_JSON_BITFILED_VALUE(const rapidjson::Value& value, uint32_t& out);
// Sets out to 0, then ORs in the bits of the object's member name when present.
void GET_JSON_BITFILED_VALUE(const rapidjson::Value& object, const char* name, uint32_t& out);

}  // namespace zol
