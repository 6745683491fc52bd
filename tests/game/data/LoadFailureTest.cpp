// The launch's loading path on broken asset folders: each fault shows in the loader's result and in
// exactly one log line that names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PackageFixture.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

using test::TableTexts;
using test_support::LogCapture;

// Every table the game loads, each with one record.
TableTexts goodTables() {
    TableTexts tables;
    // The last five characters are the extension, so "skill.json" becomes "skill". The bare name
    // is the form the preload list uses, and writePackage adds ".json" again for the zip entry.
    for (const std::string& file : ResourceManager::tableFileNames())
        tables[file.substr(0, file.size() - 5)] = R"([{"id":1}])";
    return tables;
}

// Joins the table names with "|", the separator of the "file" member in preLoad.json. The
// separator goes in only once there is a name before it, so an empty set gives an empty string.
std::string listed(const TableTexts& tables) {
    std::string names;
    for (const auto& entry : tables) names += (names.empty() ? "" : "|") + entry.first;
    return names;
}

class LoadFailureTest : public test::AssetFolderTest {
protected:
    // A fresh data folder for each case.
    void reset() {
        // One fixture runs through all the cases of a test, so files broken by the case before
        // have to go first. A folder that does not exist yet is no error for remove_all.
        std::filesystem::remove_all(dir.path() / "data");
        std::filesystem::create_directories(dir.path() / "data");
    }
    // A failed ASSERT returns only from this helper. The failure is recorded, but the calling test
    // goes on with its next line.
    void writeData(const TableTexts& tables) { ASSERT_TRUE(test::writeDataFolder(dir.path(), tables)); }
    void writePackage(const std::string& name, const TableTexts& tables) {
        std::vector<ZipEntry> entries;
        // The keys carry no extension, so the entry name is completed here: "weapon" is stored as
        // "weapon.json", the name the log lines are searched for.
        for (const auto& [entry, text] : tables) entries.push_back({entry + ".json", textBytes(text)});
        ASSERT_TRUE(makeZip(assetPath(name), entries));
    }
    // A zip keeps its central directory at the end, so cutting off the second half takes away what
    // is needed to open the archive at all.
    void halve(const std::string& name) {
        test::truncateFile(assetPath(name), std::filesystem::file_size(assetPath(name)) / 2);
    }
};

// The control for the failure cases: the same tables load with no log line when nothing is broken,
// so a line in the other tests comes from the one fault they add.
TEST_F(LoadFailureTest, IntactDataLoadsWithoutALine) {
    writeData(goodTables());
    LogCapture log;
    ResourceManager rm;
    EXPECT_TRUE(PackageLoader::instance().loadTables(rm));
    EXPECT_EQ(log.count(), 0u) << log.text();
    EXPECT_NE(rm.getSkillData(1), nullptr);
    EXPECT_EQ(rm.getLangData(1), "");
}

TEST_F(LoadFailureTest, EachBrokenDataFolderFailsWithOneLineNamingTheFile) {
    // what labels the case in a failure report, make breaks an intact folder, and named is the
    // file name that has to appear in the log line.
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* named;
    };
    const TableTexts good = goodTables();
    // Returns a step that runs later, in the loop. It owns a copy of the good tables and replaces
    // one text, so the table stays listed and packed and only its content is wrong. The two
    // pointers are kept as they are, so they must be string literals or live as long.
    const auto withTable = [this, good](const char* table, const char* text) {
        return [this, good, table, text]() {
            TableTexts tables = good;
            tables[table] = text;
            writeData(tables);
        };
    };
    const std::vector<Case> cases = {
        {"no preLoad.json", [this]() { std::filesystem::remove(assetPath("preLoad.json")); }, "preLoad.json"},
        {"preLoad.json empty", [this]() { writeAsset("preLoad.json", ""); }, "preLoad.json"},
        {"preLoad.json not JSON", [this]() { writeAsset("preLoad.json", R"([{"id":0,"file":"skill|)"); },
         "preLoad.json"},
        {"preLoad.json an object, not a list",
         [this, good]() { writeAsset("preLoad.json", R"({"id":0,"file":")" + listed(good) + "\"}"); },
         "preLoad.json"},
        {"preLoad.json entry with a text id",
         [this, good]() { writeAsset("preLoad.json", R"([{"id":"0","file":")" + listed(good) + "\"}]"); },
         "preLoad.json"},
        {"preLoad.json lists no tables",
         [this]() { writeAsset("preLoad.json", R"([{"id":3,"file":"menu"}])"); }, "preLoad.json"},
        {"no data.zol", [this]() { std::filesystem::remove(assetPath("data.zol")); }, "data.zol"},
        {"data.zol not a zip",
         [this]() { writeAsset("data.zol", "these bytes are a note, not an archive of tables"); },
         "data.zol"},
        {"data.zol cut in half", [this]() { halve("data.zol"); }, "data.zol"},
        {"a table not JSON", withTable("skill", R"([{"id":1,"name":)"), "skill.json"},
        {"a table not a list", withTable("mob", R"({"id":1})"), "mob.json"},
        {"a table empty", withTable("lang", ""), "lang.json"},
        {"a listed table absent from data.zol",
         [this, good]() {
             // Only data.zol is written again here. The preLoad.json from the intact folder still
             // names weapon, and that mismatch is the fault.
             TableTexts without = good;
             without.erase("weapon");
             writePackage("data.zol", without);
         },
         "weapon.json"},
        {"a table not listed in preLoad.json",
         [this, good]() {
             // The reverse mismatch. The order matters: writeData leaves fashion out of both
             // files, then writePackage puts the full set back into data.zol alone. Swapped, the
             // package would lack fashion too.
             TableTexts without = good;
             without.erase("fashion");
             writeData(without);
             writePackage("data.zol", good);
         },
         "fashion.json"},
        {"a table whose entry delivers less than it states",
         [this]() { ASSERT_TRUE(test::inflateStatedSize(assetPath("data.zol"), "rank.json", 40)); },
         "rank.json"},
    };
    // The ASSERTs below leave the whole test, so after a wrong number of lines the remaining cases
    // do not run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        writeData(good);  // each case then breaks one thing
        c.make();
        // The capture starts after the folder has been written and broken, so only lines from the
        // load itself are counted.
        LogCapture log;
        ResourceManager rm;
        EXPECT_FALSE(PackageLoader::instance().loadTables(rm));
        const auto lines = log.lines();
        // One fault must not cascade: without data.zol every table is absent, yet a single line is
        // expected. The check also guards the lines[0] below.
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_NE(lines[0].message.find(c.named), std::string::npos) << log.text();
    }
}

// The same contract for the UI packages: a false result and one line. The broken sheets are
// expected to be blamed on the PNG entry inside the package, and only an absent package on
// menu.zol itself.
TEST_F(LoadFailureTest, EachBrokenUIPackageFailsWithOneLineNamingTheFile) {
    // No GL context here, so only sheets that fail before their texture is made are tried.
    const std::vector<uint8_t> png = test::pngBytes(dir, 8, 8, 1);
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;  // of menu.zol; none: no package at all
        const char* named;
    };
    // The cut PNG keeps its first half, so it still begins like a real one and fails only further
    // in. The text entry is wrong from its first byte, and the last case has a plist with no image
    // beside it.
    const std::vector<Case> cases = {
        {"no package", {}, "menu.zol"},
        {"a sheet whose PNG is cut off",
         {{"menu0.plist", textBytes(test::plistText({"a.png"}))},
          {"menu0.png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))}},
         "menu0.png"},
        {"a sheet whose PNG is not a PNG",
         {{"menu0.plist", textBytes(test::plistText({"a.png"}))}, {"menu0.png", textBytes("GIF89a, or so")}},
         "menu0.png"},
        {"a sheet without its PNG", {{"menu0.plist", textBytes(test::plistText({"a.png"}))}}, "menu0.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // With no entries nothing is written, and since reset emptied the folder the package is
        // really absent rather than an empty archive.
        if (!c.entries.empty()) {
            ASSERT_TRUE(makeZip(assetPath("menu.zol"), c.entries));
        }
        ResourceManager rm;
        // The list is passed as text, so no preLoad.json is needed, and it comes before the
        // capture so that only the package load is measured.
        ASSERT_TRUE(rm.loadPreLoadConfig(R"([{"id":3,"file":"menu"}])"));
        LogCapture log;
        EXPECT_FALSE(PackageLoader::instance().loadUIPackage(rm));
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << log.text();
        EXPECT_NE(lines[0].message.find(c.named), std::string::npos) << log.text();
        EXPECT_EQ(lines[0].tag, "data");
    }
}

TEST_F(LoadFailureTest, GameLinesCarryTheDataTag) {
    writeData(goodTables());
    // Removed after writeData, so preLoad.json is still there and the absent package is the only
    // fault.
    std::filesystem::remove(assetPath("data.zol"));
    LogCapture log;
    ResourceManager rm;
    EXPECT_FALSE(PackageLoader::instance().loadTables(rm));
    // Has to be an ASSERT, because the next lines index the first line.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log.lines()[0].tag, "data");
    // The full wording is fixed here, while the case tables above only search for the file name. A
    // change to the message has to be made here as well.
    EXPECT_EQ(log.lines()[0].message, "data.zol is missing from the search paths; the game has no tables");
}

}  // namespace
}  // namespace zol
