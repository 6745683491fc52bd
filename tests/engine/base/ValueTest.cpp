/*
 * Checks how a value of one kind reads as another, and that equality looks at the kind as well as
 * the content.
 */
#include <gtest/gtest.h>

#include "engine/Value.h"

using engine::Value;

TEST(Value, ConversionsBetweenKinds) {
    struct Case {
        Value value;
        int i;
        double d;
        bool b;
        std::string s;
    };
    // Fractions are cut towards zero, so -3.75 gives -3, and 1e12 is held at the largest int. Text
    // that is no number reads as 0 but still as true; only "" and "0" are false here.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(42), 42, 42.0, true, "42"},
        {Value(-3.75f), -3, -3.75, true, "-3.75"},
        {Value(2.5), 2, 2.5, true, "2.5"},
        {Value(true), 1, 1.0, true, "true"},
        {Value("17"), 17, 17.0, true, "17"},
        {Value("abc"), 0, 0.0, true, "abc"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value(""), 0, 0.0, false, ""},
        {Value(1e12), 2147483647, 1e12, true, "1e+12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_EQ(c.value.asBool(), c.b);
        EXPECT_EQ(c.value.asString(), c.s);
    }
}

TEST(Value, TypeAndEquality) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(1).getType(), Value::Type::INTEGER);
    EXPECT_EQ(Value(std::string("x")).getType(), Value::Type::STRING);
    EXPECT_EQ(Value(3), Value(3));
    // Integer and double are different kinds, so these differ although both read as 3.
    EXPECT_FALSE(Value(3) == Value(3.0));
}
