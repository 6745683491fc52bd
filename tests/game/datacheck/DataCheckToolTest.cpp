// The datacheck program on small built asset folders: its exit code and its listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "PackageFixture.h"
#include "SoundTables.h"
#include "TempDir.h"
#include "ToolRun.h"

namespace zol::datacheck {
namespace {

using test_support::ToolRun;

// Runs the built program as a separate process, so the tests see only its exit code and its text:
// 0 for sound data, 1 for problems or unreadable data, 2 for a wrong call.
ToolRun runDatacheck(const std::string& assetDir) {
    return test_support::runTool(ZOL_DATACHECK_EXE, assetDir);
}

// The folder is written from tables alone, and the program has to say that it left the spawn
// points unchecked, so that a pass isn't taken for a full check.
TEST(DataCheckToolTest, SoundDataPassesAndNamesWhatItSkipped) {
    TempDir dir;
    ASSERT_TRUE(zol::test::writeDataFolder(dir.path(), test::soundTables()));
    const ToolRun run = runDatacheck(dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("0 problems"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("spawn points not checked"), std::string::npos) << run.output;
}

// Two unrelated defects in one run show that the listing goes on after the first: mob 1001 gains
// skill 29999, and guide 2 points back to guide 1, which gives the circle 1, 2, 1.
TEST(DataCheckToolTest, BrokenDataFailsWithAListing) {
    TempDir dir;
    test::Tables tables = test::soundTables();
    test::replaceOnce(tables["mob"], "\"20000,\"", "\"20000,29999\"");
    test::replaceOnce(tables["guide"], "{\"id\":2}", "{\"id\":2,\"nextId\":1}");
    ASSERT_TRUE(zol::test::writeDataFolder(dir.path(), tables));
    const ToolRun run = runDatacheck(dir.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Looks for fragments and not whole lines, so the layout of the listing may change as long as
    // place and reason are still there.
    for (const char* line : {"mob 1001", "names skill 29999", "guide 1", "chain never ends", "problems"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// Data that is not there or cut short fails the check: a check that ran on nothing proves nothing.
TEST(DataCheckToolTest, MissingOrTruncatedDataFails) {
    using Path = std::filesystem::path;
    // edit changes table texts before they are packed, while damage changes the finished files.
    // That is how a whole package with one bad table inside can be told from a package that is
    // itself cut short.
    struct Case {
        const char* what;
        std::function<void(test::Tables&)> edit;       // before the folder is written
        std::function<void(const Path& data)> damage;  // after
        const char* named;
    };
    // keep and intact do nothing; they fill the step that a case doesn't need, since calling an
    // empty std::function would throw.
    const auto keep = [](test::Tables&) {};
    const auto intact = [](const Path&) {};
    // Builds a damage step for one file. The lambda keeps only the pointer, which stays valid
    // because the names passed in are string literals.
    const auto halve = [](const char* file) {
        return [file](const Path& data) {
            zol::test::truncateFile((data / file).string(), std::filesystem::file_size(data / file) / 2);
        };
    };
    for (const Case& c : {
             // With the whole folder gone, the preload file is the one the report must name.
             Case{"no data at all", keep, [](const Path& data) { std::filesystem::remove_all(data); },
                  "preLoad.json"},
             Case{"no data package", keep,
                  [](const Path& data) { std::filesystem::remove(data / "data.zol"); }, "data.zol"},
             Case{"data package cut in half", keep, halve("data.zol"), "data.zol"},
             Case{"preload cut in half", keep, halve("preLoad.json"), "preLoad.json"},
             Case{"a table cut in half", [](test::Tables& t) { t["skill"].resize(t["skill"].size() / 2); },
                  intact, "skill.json"},
         }) {
        // A new folder for each case, so that damage done in one can't carry over to the next.
        TempDir dir;
        test::Tables tables = test::soundTables();
        c.edit(tables);
        ASSERT_TRUE(zol::test::writeDataFolder(dir.path(), tables));
        c.damage(dir.path() / "data");
        const ToolRun run = runDatacheck(dir.path().string());
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.what << "\n" << run.output;
        // This wording sets data that could not be read apart from data that was read and has bad
        // references, as both exit with 1.
        EXPECT_NE(run.output.find("missing or broken"), std::string::npos) << c.what << "\n" << run.output;
    }
}

// A separate code lets a calling script tell a wrong call from data that failed the check.
TEST(DataCheckToolTest, NoFolderIsAUsageError) {
    EXPECT_EQ(runDatacheck("").exitCode, 2);
}

}  // namespace
}  // namespace zol::datacheck
