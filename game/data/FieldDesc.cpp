/*
 * Copies JSON members into record fields by type and byte offset, driven by arrays of descriptors.
 * Keys with a format are completed by formatKeys first, then either looked up by name in each
 * object or bound once to numbered slots. Both ways end in fillField, which leaves a field alone
 * when its value is null.
 */
#include "data/FieldDesc.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/Utils.h"
#include "data/JsonRead.h"
#include "data/TableKeys.h"

namespace zol {

namespace {

template <typename T>
T* fieldAt(void* base, int offset) {
    // The cast is unchecked: T must be the member's real type, and base the start of the record
    // the offset was taken from.
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

const rapidjson::Value& orNull(const rapidjson::Value* value) {
    static const rapidjson::Value absent;
    return value ? *value : absent;
}

}  // namespace

void fillField(const FieldDesc& desc, void* base, const rapidjson::Value& value) {
    if (value.IsNull()) return;
    switch (desc.type) {
        case FIELD_INT: json::readInt(value, *fieldAt<int>(base, desc.offset)); break;
        case FIELD_FLOAT:
        case FIELD_FLOAT2: json::readFloat(value, *fieldAt<float>(base, desc.offset)); break;
        case FIELD_STRING: json::readText(value, *fieldAt<std::string>(base, desc.offset)); break;
        // This adds to the bits already in the field, so a record should start from zero: filling
        // it with "1" and then "2" gives 2 | 4 = 6.
        case FIELD_BITS: GET_JSON_BITFILED_VALUE(value, *fieldAt<uint32_t>(base, desc.offset)); break;
        default: break;
    }
}

void fillData(const FieldDesc* descs, int count, void* base, const rapidjson::Value& object) {
    for (int i = 0; i < count; ++i) fillField(descs[i], base, orNull(json::member(object, descs[i].key)));
}

void fillData(const FieldDesc* descs, int count, void* base, const json::TableKeys& members) {
    for (int i = 0; i < count; ++i)
        if (const rapidjson::Value* value = members[descs[i].slot]) fillField(descs[i], base, *value);
}

void bindKeys(FieldDesc* descs, int count, json::TableKeys& keys) {
    // Takes the key as it stands now, so formatKeys must run first; a key changed later would
    // leave the slot on the old one.
    for (int i = 0; i < count; ++i) descs[i].slot = keys.add(descs[i].key);
}

void formatKeys(FieldDesc* descs, int count, int a, int b) {
    for (int i = 0; i < count; ++i) {
        const char* format = descs[i].keyFormat;
        if (!format[0]) continue;
        std::string key;
        int used = 0;
        for (const char* p = format; *p; ++p) {
            if (p[0] == '%' && p[1] == 'd') {
                // The first %d takes a and any further one takes b: "eff%d_%d" with a 2 and b 3
                // gives "eff2_3".
                key += std::to_string(used++ == 0 ? a : b);
                ++p;
            } else {
                key += *p;
            }
        }
        // Keeps one byte for the terminator, so a key longer than 63 characters is cut to 63.
        size_t n = std::min(key.size(), sizeof(descs[i].key) - 1);
        std::memcpy(descs[i].key, key.data(), n);
        descs[i].key[n] = '\0';
    }
}

uint32_t parseBitField(std::string_view text) {
    uint32_t bits = 0;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(begin, end - begin);
        if (!piece.empty()) {
            int n = 0;
            if (!parseIntPrefix(piece, n)) break;
            // For "0,3,,40" the result is 1 | 8 = 9, as the empty piece and 40 set nothing. The
            // range check also keeps the shift defined.
            if (n >= 0 && n <= 31) bits |= 1u << n;
        }
        begin = end + 1;
    }
    return bits;
}

void GET_JSON_BITFILED_VALUE(const rapidjson::Value& value, uint32_t& out) {
    if (!value.IsString()) return;
    out |= parseBitField(std::string_view(value.GetString(), value.GetStringLength()));
}

void GET_JSON_BITFILED_VALUE(const rapidjson::Value& object, const char* name, uint32_t& out) {
    out = 0;
    if (const rapidjson::Value* v = json::member(object, name)) GET_JSON_BITFILED_VALUE(*v, out);
}

}  // namespace zol
