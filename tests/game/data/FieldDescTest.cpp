/*
 * Exercises the layer that copies JSON members into struct fields. An array of FieldDesc entries
 * ties a key and a kind to a field, and fillData walks that array, taking its values either from a
 * JSON object or from a TableKeys that has already read one. The tests fix what happens to
 * missing, mistyped and oversized values, and require both sources to give the same result. Bit
 * lists and numbered key patterns, which the descriptors build on, are checked by themselves.
 */
#include "data/FieldDesc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/FieldTable.h"
#include "data/TableKeys.h"

namespace zol {
namespace {

// Parsing copies the strings into the document, so the text need not outlive the call. Errors are
// not checked here, so callers should pass valid JSON.
rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    return doc;
}

// Each piece is a bit number from 0 to 31: "0,3" gives 1 + 8 = 0x9. Pieces that are empty, not
// numeric or out of range, such as 32, 40 or -1, are skipped without spoiling their neighbours.
// Leading digits are enough, so "2abc,3" gives 4 + 8 = 0xC.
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
    // Bit 4 is set beforehand to show the merge: "0,2" is 0x5, and 0x10 | 0x5 is 0x15.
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
    // Starts non-zero so that the clearing is visible: the member form must write 0 even when the
    // value is an array and has no members to search.
    out = 7;
    GET_JSON_BITFILED_VALUE(array, "flags", out);
    EXPECT_EQ(out, 0u);
}

// The non-zero defaults let a test tell a field that was left alone from one that was overwritten
// with zero.
struct Sample {
    int count = 5;
    float speed = 2.f;
    std::string name = "keep";
    float speed2 = 0.f;
    uint32_t flags = 1;
};

// The tests pass the length as a literal 5 and take the slot of "count" from index 0, so adding or
// reordering entries means changing them too.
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

// A member that is absent, null or of the wrong type leaves the field as it was, and so does a
// source that is not an object at all. Even "7" in quotes is not converted for an int field.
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

// Fractions are cut toward zero, so 2.9 becomes 2 and -0.5 becomes 0. Values beyond the target's
// range stop at its limit; a plain cast of 5000000000 from floating point to a 32-bit int would be
// undefined behaviour.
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

TEST(FillDataTest, TableKeysFillAsTheObjectDoes) {
    // Repeated names keep the first member, as a member lookup does; wide objects and many keys
    // spill the key table's first size.
    std::string wide = "{";
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    wide += R"("count":9,"name":"wide"})";
    const std::string cases[] = {
        R"({"count":1,"count":2,"name":"a","name":"b","flags":"2","flags":"4"})",
        R"({})", "[]", "7", R"({"speed":3.5,"speed2":-1,"unknown":1,"":2})", R"({"na":1,"nam":2,"names":3})", wide,
        R"({"count":"x","count":4,"name":null,"name":"late"})",
    };
    json::TableKeys keys;
    FieldDesc fields[5];
    // The shared array is const, and binding records a slot number in each descriptor, so a copy
    // is bound.
    std::copy(std::begin(kSampleFields), std::end(kSampleFields), fields);
    bindKeys(fields, 5, keys);
    for (int i = 0; i < 50; ++i) keys.add(std::string(1, 'k').append(std::to_string(i)));
    for (const std::string& text : cases) {
        rapidjson::Document doc = parse(text.c_str());
        Sample byObject, byKeys;
        fillData(kSampleFields, 5, &byObject, doc);
        // Reading must come before filling: fillData sees only what the last read left in the key
        // table.
        keys.read(doc);
        fillData(fields, 5, &byKeys, keys);
        EXPECT_EQ(byKeys.count, byObject.count) << text;
        EXPECT_EQ(byKeys.speed, byObject.speed) << text;
        EXPECT_EQ(byKeys.name, byObject.name) << text;
        EXPECT_EQ(byKeys.speed2, byObject.speed2) << text;
        EXPECT_EQ(byKeys.flags, byObject.flags) << text;
    }
    // Adding a known name returns its existing number, so add also serves as a lookup further
    // down.
    const int count = keys.add("count");
    const int nam = keys.add("nam");
    EXPECT_EQ(count, fields[0].slot) << "a key added again keeps its number";
    rapidjson::Document first = parse(cases[0].c_str());
    keys.read(first);
    EXPECT_EQ(keys[count]->GetInt(), 1);
    // The object has "name" but not "nam", so a key that is only a prefix must not match.
    EXPECT_EQ(keys[nam], nullptr);
    rapidjson::Document many = parse(wide.c_str());
    keys.read(many);
    ASSERT_NE(keys[keys.add("k39")], nullptr);
    EXPECT_EQ(keys[keys.add("k39")]->GetInt(), 39);
    EXPECT_EQ(keys[keys.add("k40")], nullptr);
    keys.read(first);  // the wide object's members are gone
    EXPECT_EQ(keys[keys.add("k39")], nullptr);
}

TEST(FormatKeysTest, FillsOneOrTwoIndicesAndTruncates) {
    FieldDesc descs[] = {
        {FIELD_STRING, "act%deff%d", "", 0, 0},
        {FIELD_INT, "hit%ddir", "", 0, 0},
        {FIELD_INT, "", "fixed", 0, 0},
        {FIELD_INT, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa%d", "", 0, 0},
    };
    // The first index fills the first %d and the second index the next. A pattern with one %d uses
    // only the first index, and an empty pattern leaves the key already there.
    formatKeys(descs, 4, 2, 3);
    EXPECT_STREQ(descs[0].key, "act2eff3");
    EXPECT_STREQ(descs[1].key, "hit2dir");
    EXPECT_STREQ(descs[2].key, "fixed");
    EXPECT_EQ(std::string(descs[3].key), std::string(60, 'a') + "2");
    // Formatting again starts from the pattern, not from the previous key, so one array can be
    // reused for index after index. Here 60 letters plus "123456" would be 66 characters, so only
    // three digits fit.
    formatKeys(descs, 4, 123456, 0);
    EXPECT_STREQ(descs[0].key, "act123456eff0");
    EXPECT_EQ(std::string(descs[3].key), std::string(60, 'a') + "123");  // cut at 63 characters
}

}  // namespace
}  // namespace zol
