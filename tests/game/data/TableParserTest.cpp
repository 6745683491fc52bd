// The loaders' reused in-place parser against the plain parse of a table text.
#include "data/TableParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonRead.h"

namespace zol {
namespace {

using namespace std::string_literals;

TEST(TableParserTest, AcceptsAndGivesWhatThePlainParseDoes) {
    const std::vector<std::string> texts = {
        R"([{"id":1,"name":"a\"b\\c\u00e9","v":[1,2.5,-3e2,true,null]}])",
        "\xEF\xBB\xBF[1]",  // a byte-order mark
        "\xEF[2]",          // each byte of one in its place is dropped
        "\xEF\xBB[3]",
        "\xEF\xBB\xBF",  // nothing after it
        "\xEF\xBBx[4]",
        "\xBB\xBF[5]",
        "\xBF[8]",
        "\xEF\xBF[9]",
        "\xBF\xEF[10]",    // out of place
        "[6]\0trailing"s,  // a NUL ends the text
        "[\"a\0b\"]"s,     // and cuts a string short
        R"(["nul \u0000 inside"])",
        "[7] junk",
        "",
        "   ",
        "[",
        "{\"a\":1}",
        "[1,]",
        std::string(5000, '['),
        std::string(200, '[') + std::string(200, ']'),
    };
    json::TableParser parser;
    for (int round = 0; round < 2; ++round) {  // the second round reuses every buffer
        for (const std::string& text : texts) {
            rapidjson::Document plain;
            const bool plainOk = json::parseTable(text, plain);
            const rapidjson::Value* root = parser.parse(text);
            ASSERT_EQ(root != nullptr, plainOk) << text.substr(0, 20);
            if (!root) continue;
            EXPECT_TRUE(*root == plain) << text.substr(0, 20);
            if (root->IsArray() && !root->Empty() && (*root)[0].IsString()) {
                EXPECT_EQ((*root)[0].GetStringLength(), plain[0].GetStringLength()) << text.substr(0, 20);
            }
        }
    }
}

TEST(TableParserTest, ARootLastsUntilTheNextParseAndReleaseForgetsIt) {
    json::TableParser parser;
    std::string text = R"([{"name":"first"}])";
    const rapidjson::Value* root = parser.parse(text);
    ASSERT_NE(root, nullptr);
    text.assign(text.size(), ' ');  // the stored text is not what the root reads
    EXPECT_STREQ((*root)[0]["name"].GetString(), "first");
    const rapidjson::Value* next = parser.parse(R"([{"name":"second"}])");
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ((*next)[0]["name"].GetString(), "second");
    parser.release();
    const rapidjson::Value* again = parser.parse("[1]");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ((*again)[0].GetInt(), 1);
}

}  // namespace
}  // namespace zol
