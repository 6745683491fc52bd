#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zol::json {

// Tolerant reads of table members: a member that is absent or of the wrong kind gives the default.
// Integers accept any JSON number (truncated, clamped to the int range); floats any number.

// The member of an object, or null when obj is not an object or has no such member.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);

bool readInt(const rapidjson::Value& value, int& out);
bool readFloat(const rapidjson::Value& value, float& out);
bool readText(const rapidjson::Value& value, std::string& out);

// The same for a member already found (null: absent).
int getInt(const rapidjson::Value* value, int def = 0);
float getFloat(const rapidjson::Value* value, float def = 0.f);
std::string getText(const rapidjson::Value* value, std::string def = {});

int getInt(const rapidjson::Value& obj, const char* key, int def = 0);
float getFloat(const rapidjson::Value& obj, const char* key, float def = 0.f);
std::string getText(const rapidjson::Value& obj, const char* key, std::string def = {});

// Parses a whole table text into doc; false (and an empty array in doc) when it is not JSON.
bool parseTable(std::string_view text, rapidjson::Document& doc);

}  // namespace zol::json

namespace zol::json {

// Calls fn(element, index) for the first limit elements of a parsed table that are objects; a
// document that is not an array gives nothing.
template <typename Fn>
void forEachObject(const rapidjson::Value& doc, size_t limit, Fn&& fn) {
    if (!doc.IsArray()) return;
    size_t index = 0;
    for (const auto& element : doc.GetArray()) {
        if (index >= limit) break;
        if (element.IsObject()) fn(element, index);
        ++index;
    }
}

inline constexpr size_t kNoLimit = static_cast<size_t>(-1);

}  // namespace zol::json
