#include "data/FieldDesc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "data/FieldTable.h"

namespace zol {
namespace {

rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    return doc;
}

TEST(BitFieldTest, ParsesCommaSeparatedBitNumbers) {
    struct Case {
        const char* text;
        uint32_t bits;
    } cases[] = {
        {"0,3", 0x9},         {"1,,2", 0x6},   {"1,x,2", 0x2},     {"40", 0},          {"", 0},
        {"31", 0x80000000u},  {"-1,2", 0x4},   {" 4 , 5", 0x30},   {"2abc,3", 0xC},    {",,,", 0},
        {"0,32,1", 0x3},      {"x", 0},        {"1, ,2", 0x2},     {"99999999999,1", 0x2},
    };
    for (const Case& c : cases) EXPECT_EQ(parseBitField(c.text), c.bits) << '"' << c.text << '"';
}

TEST(BitFieldTest, JsonFormsOrOrClearTheirOutput) {
    rapidjson::Document doc = parse(R"({"flags":"0,2","num":5,"nil":null})");
    uint32_t out = 0x10;
    GET_JSON_BITFILED_VALUE(doc["flags"], out);
    EXPECT_EQ(out, 0x15u);  // ORed, not replaced
    GET_JSON_BITFILED_VALUE(doc["num"], out);
    GET_JSON_BITFILED_VALUE(doc["nil"], out);
    EXPECT_EQ(out, 0x15u);  // a number or null adds nothing

    GET_JSON_BITFILED_VALUE(doc, "flags", out);
    EXPECT_EQ(out, 0x5u);  // the member form starts from 0
    GET_JSON_BITFILED_VALUE(doc, "absent", out);
    EXPECT_EQ(out, 0u);
    rapidjson::Document array = parse("[1]");
    out = 7;
    GET_JSON_BITFILED_VALUE(array, "flags", out);
    EXPECT_EQ(out, 0u);
}

struct Sample {
    int count = 5;
    float speed = 2.f;
    std::string name = "keep";
    float speed2 = 0.f;
    uint32_t flags = 1;
};

const FieldDesc kSampleFields[] = {
    ZOL_FIELD(FIELD_INT, "count", Sample, count),
    ZOL_FIELD(FIELD_FLOAT, "speed", Sample, speed),
    ZOL_FIELD(FIELD_STRING, "name", Sample, name),
    ZOL_FIELD(FIELD_FLOAT2, "speed2", Sample, speed2),
    ZOL_FIELD(FIELD_BITS, "flags", Sample, flags),
};

TEST(FillDataTest, CopiesEveryKindOfField) {
    rapidjson::Document doc = parse(R"({"count":-3,"speed":1.5,"name":"hero","speed2":4,"flags":"3"})");
    Sample s;
    fillData(kSampleFields, 5, &s, doc);
    EXPECT_EQ(s.count, -3);
    EXPECT_FLOAT_EQ(s.speed, 1.5f);
    EXPECT_EQ(s.name, "hero");
    EXPECT_FLOAT_EQ(s.speed2, 4.f);
    EXPECT_EQ(s.flags, 0x9u);  // bits are ORed into the default
}

TEST(FillDataTest, AbsentNullAndMistypedMembersKeepTheField) {
    for (const char* text : {R"({})", R"({"count":null,"speed":null,"name":null})",
                             R"({"count":"7","speed":"fast","name":12,"speed2":[1],"flags":true})", "[]", "3"}) {
        rapidjson::Document doc = parse(text);
        Sample s;
        fillData(kSampleFields, 5, &s, doc);
        EXPECT_EQ(s.count, 5) << text;
        EXPECT_FLOAT_EQ(s.speed, 2.f) << text;
        EXPECT_EQ(s.name, "keep") << text;
        EXPECT_FLOAT_EQ(s.speed2, 0.f) << text;
        EXPECT_EQ(s.flags, 1u) << text;
    }
}

TEST(FillDataTest, NumbersConvertAndClampIntoIntFields) {
    rapidjson::Document doc = parse(R"([{"count":2.9},{"count":-1e30},{"count":5000000000},{"count":-0.5},
                                        {"speed":1e300},{"speed":-1e300}])");
    int expectedCounts[] = {2, INT32_MIN, INT32_MAX, 0, 5, 5};
    float expectedSpeeds[] = {2.f, 2.f, 2.f, 2.f, 3.40282347e38f, -3.40282347e38f};
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        Sample s;
        fillData(kSampleFields, 5, &s, doc[i]);
        EXPECT_EQ(s.count, expectedCounts[i]) << i;
        EXPECT_FLOAT_EQ(s.speed, expectedSpeeds[i]) << i;
    }
}

TEST(FormatKeysTest, FillsOneOrTwoIndicesAndTruncates) {
    FieldDesc descs[] = {
        {FIELD_STRING, "act%deff%d", "", 0, 0},
        {FIELD_INT, "hit%ddir", "", 0, 0},
        {FIELD_INT, "", "fixed", 0, 0},
        {FIELD_INT, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa%d", "", 0, 0},
    };
    formatKeys(descs, 4, 2, 3);
    EXPECT_STREQ(descs[0].key, "act2eff3");
    EXPECT_STREQ(descs[1].key, "hit2dir");
    EXPECT_STREQ(descs[2].key, "fixed");
    EXPECT_EQ(std::string(descs[3].key), std::string(60, 'a') + "2");
    formatKeys(descs, 4, 123456, 0);
    EXPECT_STREQ(descs[0].key, "act123456eff0");
    EXPECT_EQ(std::string(descs[3].key), std::string(60, 'a') + "123");  // cut at 63 characters
}

}  // namespace
}  // namespace zol
