// The datacheck program on small built asset folders: its exit code and its listing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundTables.h"
#include "TempDir.h"
#include "ZipWriter.h"

namespace zol::datacheck {
namespace {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun runDatacheck(const std::string& assetDir) {
    ToolRun run;
    const std::string command = std::string(ZOL_DATACHECK_EXE) + " '" + assetDir + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// An asset folder as the content build lays it out: data/preLoad.json and data/data.zol.
void writeAssets(const TempDir& dir, const test::Tables& tables) {
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    std::vector<ZipEntry> entries;
    std::string listed;
    for (const auto& [name, text] : tables) {
        entries.push_back({name + ".json", textBytes(text)});
        listed += (listed.empty() ? "" : "|") + name;
    }
    ASSERT_TRUE(makeZip((data / "data.zol").string(), entries));
    std::ofstream(data / "preLoad.json") << "[{\"id\":0,\"file\":\"" << listed << "\"}]";
}

TEST(DataCheckToolTest, SoundDataPassesAndNamesWhatItSkipped) {
    TempDir dir;
    writeAssets(dir, test::soundTables());
    const ToolRun run = runDatacheck(dir.path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("0 problems"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("spawn points not checked"), std::string::npos) << run.output;
}

TEST(DataCheckToolTest, BrokenDataFailsWithAListing) {
    TempDir dir;
    test::Tables tables = test::soundTables();
    test::replaceOnce(tables["mob"], "\"20000,\"", "\"20000,29999\"");
    test::replaceOnce(tables["guide"], "{\"id\":2}", "{\"id\":2,\"nextId\":1}");
    writeAssets(dir, tables);
    const ToolRun run = runDatacheck(dir.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const char* line : {"mob 1001", "names skill 29999", "guide 1", "chain never ends", "problems"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(DataCheckToolTest, FolderWithoutBuiltDataIsSkippedAndNoFolderIsAUsageError) {
    TempDir dir;
    EXPECT_EQ(runDatacheck(dir.path().string()).exitCode, 77);
    EXPECT_EQ(runDatacheck("").exitCode, 2);
}

}  // namespace
}  // namespace zol::datacheck
