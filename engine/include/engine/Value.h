#pragma once

#include <string>
#include <variant>

namespace engine {

// The small variant the save store and UI events carry. Conversions between kinds follow the
// obvious rules (numbers convert, "true"/non-zero are true, text parses as a number or gives 0).
class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING };

    Value() = default;
    Value(int v) : _data(v) {}
    Value(float v) : _data(v) {}
    Value(double v) : _data(v) {}
    Value(bool v) : _data(v) {}
    Value(const char* v) : _data(std::string(v ? v : "")) {}
    Value(std::string v) : _data(std::move(v)) {}

    static const Value Null;

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::NONE; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    bool operator==(const Value& other) const { return _data == other._data; }

private:
    std::variant<std::monostate, int, float, double, bool, std::string> _data;
};

}  // namespace engine
