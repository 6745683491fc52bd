// The skelcheck program on small asset folders whose data is missing or cut off: it fails, and says
// which file, instead of checking nothing and passing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "PackageFixture.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "data/ResourceManager.h"

namespace skelcheck {
namespace {

using Path = std::filesystem::path;
using test_support::ToolRun;

// Every table the game loads, each an empty list: data that loads, with nothing in it.
zol::test::TableTexts emptyTables() {
    zol::test::TableTexts tables;
    for (const std::string& file : zol::ResourceManager::tableFileNames())
        tables[file.substr(0, file.size() - 5)] = "[]";
    return tables;
}

void halve(const Path& file) {
    zol::test::truncateFile(file.string(), std::filesystem::file_size(file) / 2);
}

TEST(SkelcheckToolTest, MissingOrTruncatedDataFails) {
    struct Case {
        const char* what;
        std::function<void(const Path& data)> damage;
        const char* named;
    };
    for (const Case& c : {
             Case{"no data at all", [](const Path& data) { std::filesystem::remove_all(data); },
                  "preLoad.json"},
             Case{"no data package", [](const Path& data) { std::filesystem::remove(data / "data.zol"); },
                  "data.zol"},
             Case{"data package cut in half", [](const Path& data) { halve(data / "data.zol"); }, "data.zol"},
             Case{"preload cut in half", [](const Path& data) { halve(data / "preLoad.json"); },
                  "preLoad.json"},
         }) {
        TempDir dir;
        ASSERT_TRUE(zol::test::writeDataFolder(dir.path(), emptyTables()));
        c.damage(dir.path() / "data");
        const ToolRun run = test_support::runTool(ZOL_SKELCHECK_EXE, dir.path().string());
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("missing or broken"), std::string::npos) << c.what << "\n" << run.output;
    }
}

TEST(SkelcheckToolTest, IntactDataIsCheckedAndItsMissingSkeletonsListed) {
    TempDir dir;
    ASSERT_TRUE(zol::test::writeDataFolder(dir.path(), emptyTables()));
    const ToolRun run = test_support::runTool(ZOL_SKELCHECK_EXE, dir.path().string());
    // The game's own skeletons (the player's, the fixed effects) are asked for and absent here.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(run.output.find("missing or broken"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("no package main.zol in the assets"), std::string::npos) << run.output;
}

TEST(SkelcheckToolTest, NoFolderIsAUsageError) {
    EXPECT_EQ(test_support::runTool(ZOL_SKELCHECK_EXE, "").exitCode, 2);
}

}  // namespace
}  // namespace skelcheck
