/*
 * Converts a variant value to the plain type a caller asks for, without reporting failure.
 * asDouble is the hub: asFloat uses it outright, and asInt, asBool and asString fall back on it
 * for types they don't treat themselves. An empty value reads as zero, false or an empty string.
 */
#include "engine/Value.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace engine {

const Value Value::Null;

namespace {

double parseNumber(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Text with no leading number leaves end at the start and counts as 0, while 12abc gives 12.
    return end == text.c_str() ? 0.0 : v;
}

}  // namespace

double Value::asDouble() const {
    switch (getType()) {
        case Type::NONE: return 0.0;
        case Type::INTEGER: return std::get<int>(_data);
        case Type::FLOAT: return std::get<float>(_data);
        case Type::DOUBLE: return std::get<double>(_data);
        case Type::BOOLEAN: return std::get<bool>(_data) ? 1.0 : 0.0;
        case Type::STRING: return parseNumber(std::get<std::string>(_data));
    }
    return 0.0;
}

int Value::asInt() const {
    switch (getType()) {
        case Type::INTEGER: return std::get<int>(_data);
        case Type::STRING: {
            const std::string& s = std::get<std::string>(_data);
            long v = std::strtol(s.c_str(), nullptr, 10);
            return static_cast<int>(v);
        }
        default: {
            double d = asDouble();
            // Clamp first, since casting a double outside the range of int is undefined behaviour.
            if (d >= 2147483647.0) return 2147483647;
            if (d <= -2147483648.0) return -2147483647 - 1;
            return static_cast<int>(d);
        }
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const {
    switch (getType()) {
        case Type::BOOLEAN: return std::get<bool>(_data);
        case Type::STRING: {
            const std::string& s = std::get<std::string>(_data);
            // Only these spellings are false; 0.0 as text is true, though asDouble gives zero for
            // it.
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return asDouble() != 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::NONE: return {};
        case Type::INTEGER: return std::to_string(std::get<int>(_data));
        case Type::BOOLEAN: return std::get<bool>(_data) ? "true" : "false";
        case Type::STRING: return std::get<std::string>(_data);
        case Type::FLOAT:
        case Type::DOUBLE: {
            std::ostringstream out;
            // The stream's default precision keeps six significant digits, so 1234567.0 becomes
            // 1.23457e+06.
            out << asDouble();
            return out.str();
        }
    }
    return {};
}

}  // namespace engine
