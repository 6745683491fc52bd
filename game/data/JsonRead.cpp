/*
 * Reads RapidJSON values into plain C++ types. The lookup yields a pointer, the read functions
 * convert it and report whether its kind fits, and the get functions lay a default over both, so
 * an absent member and a wrong kind end the same way. Table text enters through parseTable, whose
 * document these reads then walk.
 */
#include "data/JsonRead.h"

#include <cfloat>
#include <climits>

namespace zol::json {

const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool readInt(const rapidjson::Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    if (value.IsInt64()) {
        int64_t v = value.GetInt64();
        out = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
        return true;
    }
    // IsInt64 has already taken whatever fits 64 signed bits, so just larger numbers arrive here
    // and the clamp is INT_MAX.
    if (value.IsUint64()) {
        out = INT_MAX;
        return true;
    }
    if (value.IsDouble()) {
        double v = value.GetDouble();
        // The range is tested before the cast, because converting an out-of-range double to int is
        // undefined. 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
        out = v <= INT_MIN ? INT_MIN : (v >= INT_MAX ? INT_MAX : static_cast<int>(v));
        return true;
    }
    return false;
}

bool readFloat(const rapidjson::Value& value, float& out) {
    if (!value.IsNumber()) return false;
    double v = value.GetDouble();
    out = v > FLT_MAX ? FLT_MAX : (v < -FLT_MAX ? -FLT_MAX : static_cast<float>(v));
    return true;
}

bool readText(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) return false;
    // Passing the length keeps text after an embedded zero character.
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

int getInt(const rapidjson::Value* value, int def) {
    // def doubles as the output: readInt writes it only on success, so otherwise the default comes
    // back.
    if (value) readInt(*value, def);
    return def;
}

float getFloat(const rapidjson::Value* value, float def) {
    if (value) readFloat(*value, def);
    return def;
}

std::string getText(const rapidjson::Value* value, std::string def) {
    if (value) readText(*value, def);
    return def;
}

int getInt(const rapidjson::Value& obj, const char* key, int def) { return getInt(member(obj, key), def); }

float getFloat(const rapidjson::Value& obj, const char* key, float def) { return getFloat(member(obj, key), def); }

std::string getText(const rapidjson::Value& obj, const char* key, std::string def) {
    return getText(member(obj, key), std::move(def));
}

bool parseTable(std::string_view text, rapidjson::Document& doc) {
    if (text.empty()) {
        doc.SetArray();
        return false;
    }
    // Iterative parsing: deeply nested junk must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        doc.SetArray();
        return false;
    }
    return true;
}

}  // namespace zol::json
