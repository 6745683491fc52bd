// The real program playing the game by itself from a save, battle after battle, spending between
// them: the loop of winning, upgrading in the menu and entering the next level, across two runs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ZolProcess.h"
#include "engine/KeyValueStore.h"

namespace {

class CampaignEndToEndTest : public ZolProcessTest {
protected:
    int campaign(const std::string& args) {
        return run("--headless --size 800x480 --autoplay --campaign --seed 5 " + args);
    }
    // Every line of the log that begins with the prefix, parsed.
    std::vector<rapidjson::Document> lines(const std::string& prefix) const {
        std::istringstream in(log());
        std::string line;
        std::vector<rapidjson::Document> found;
        while (std::getline(in, line)) {
            if (line.rfind(prefix, 0) != 0) continue;
            found.emplace_back();
            found.back().Parse(line.c_str());
        }
        return found;
    }
    std::vector<rapidjson::Document> reports() const { return lines("{\"level\":"); }
    // The hero the campaign found ("start") or left ("end"), as compact JSON text.
    std::string hero(const std::string& when) const {
        std::istringstream in(log());
        std::string line;
        const std::string prefix = "{\"campaign\":\"" + when + "\"";
        while (std::getline(in, line)) {
            if (line.rfind(prefix, 0) != 0) continue;
            const auto at = line.find("\"hero\":");
            if (at != std::string::npos) return line.substr(at + 7, line.size() - at - 8);
        }
        return "";
    }
    // The table's rows, each split into its cells.
    std::vector<std::vector<std::string>> tableRows(const std::string& file) const {
        std::ifstream in(dir / file);
        std::string line;
        std::vector<std::vector<std::string>> rows;
        int n = 0;
        while (std::getline(in, line)) {
            if (n++ < 2) continue;  // the header and its rule
            std::vector<std::string> cells;
            std::istringstream cellsIn(line);
            std::string cell;
            std::getline(cellsIn, cell, '|');
            while (std::getline(cellsIn, cell, '|')) cells.push_back(cell.substr(1, cell.size() - 2));
            rows.push_back(cells);
        }
        return rows;
    }
    rapidjson::Document storedHero() const {
        rapidjson::Document doc;
        auto store = engine::KeyValueStore::open((dir / "saves" / "zol.db").string());
        if (store) doc.Parse(store->get("Hero").c_str());
        return doc;
    }
};

TEST_F(CampaignEndToEndTest, AWinAnUpgradeAndTheNextRunEntersLevelTwoByItsHighlightedTile) {
    REQUIRE_BUILT_ASSETS();
    // Run 1 on a fresh save: the start leads into level 1, the win leads to the menu, the money
    // buys the cheapest useful steps (the costume's first ones cost money only), then it ends.
    ASSERT_EQ(campaign("--through 1"), 0) << log();
    auto first = reports();
    ASSERT_EQ(first.size(), 1u) << log();
    EXPECT_EQ(first[0]["level"].GetInt(), 1);
    EXPECT_STREQ(first[0]["result"].GetString(), "victory");
    rapidjson::Document found, left;
    found.Parse(hero("start").c_str());
    left.Parse(hero("end").c_str());
    ASSERT_TRUE(found.IsObject() && left.IsObject()) << log();
    EXPECT_EQ(found["levelProgress"].GetInt(), 0);
    EXPECT_EQ(left["levelProgress"].GetInt(), 1);
    // Some chain stands higher than at the start, as the log says it was bought.
    int stepsBought = 0;
    for (const char* kind : {"weapons", "skills", "fashions"})
        for (rapidjson::SizeType i = 0; i < 3; ++i) stepsBought += left[kind][i].GetInt() - found[kind][i].GetInt();
    EXPECT_GT(stepsBought, 0) << log();
    EXPECT_NE(log().find("[campaign] bought "), std::string::npos) << log();
    const std::string afterRun1 = hero("end");

    // The upgrade and the money left are in the save as the game's store keeps them.
    rapidjson::Document stored = storedHero();
    ASSERT_TRUE(stored.IsObject());
    EXPECT_EQ(stored["money"].GetInt(), left["money"].GetInt());

    // Run 2 on the same save finds that hero, and the level select's highlight leads to level 2.
    ASSERT_EQ(campaign("--through 2"), 0) << log();
    EXPECT_EQ(hero("start"), afterRun1) << log();
    EXPECT_NE(log().find("[campaign] tapping the highlighted tile of level 2"), std::string::npos) << log();
    auto second = reports();
    ASSERT_EQ(second.size(), 1u) << log();
    EXPECT_EQ(second[0]["level"].GetInt(), 2);
    EXPECT_STREQ(second[0]["result"].GetString(), "victory");
    EXPECT_EQ(storedHero()["levelProgress"].GetInt(), 2);

    // A level the save has won already ends the sweep at once, with nothing played.
    const std::string afterRun2 = hero("end");
    ASSERT_EQ(campaign("--through 1"), 0) << log();
    EXPECT_TRUE(reports().empty()) << log();
    EXPECT_EQ(hero("end"), afterRun2) << log();
}

TEST_F(CampaignEndToEndTest, TheSweepOfLevelsOneAndTwoWritesARowForEach) {
    REQUIRE_BUILT_ASSETS();
    ASSERT_EQ(campaign("--through 2 --table '" + (dir / "table.md").string() + "'"), 0) << log();
    const auto rows = tableRows("table.md");
    const auto played = reports();
    ASSERT_EQ(rows.size(), 2u) << log();
    ASSERT_EQ(played.size(), 2u) << log();
    int heroLevel = 1, money = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 15u);
        EXPECT_EQ(row[0], std::to_string(i + 1));  // level
        EXPECT_EQ(row[1], "1");                    // first try
        EXPECT_EQ(row[2], "victory");
        EXPECT_EQ(row[3], std::to_string(played[i]["grade"].GetInt()));
        // Every mob that entered was spawned in this battle: the count starts again each level.
        EXPECT_EQ(played[i]["spawns"].GetInt(), played[i]["mobs"].GetInt()) << i;
        EXPECT_GE(std::stoi(row[5]), heroLevel);  // the hero level only grows
        heroLevel = std::stoi(row[5]);
        EXPECT_EQ(row[6], std::to_string(played[i]["hp"].GetInt()) + "/" + std::to_string(played[i]["maxHp"].GetInt()));
        // Money before the battle is what the last spending left; the battle only adds; a daily
        // gift may add in the menu (the first one is money); the upgrades only take.
        const int before = std::stoi(row[7]), won = std::stoi(row[8]), gift = std::stoi(row[9]),
                  after = std::stoi(row[11]);
        EXPECT_EQ(before, money) << i;
        EXPECT_GT(won, before) << i;
        EXPECT_GE(gift, 0) << i;
        EXPECT_LE(after, won + gift) << i;
        EXPECT_EQ(row[10] == "-", after == won + gift) << i;
        money = after;
        // The battle's own frame times, in order.
        const double p50 = std::stod(row[12]), p99 = std::stod(row[13]), worst = std::stod(row[14]);
        EXPECT_GT(p50, 0.0) << i;
        EXPECT_LE(p50, p99) << i;
        EXPECT_LE(p99, worst) << i;
    }
    EXPECT_EQ(storedHero()["money"].GetInt(), money);
}

}  // namespace
