/*
 * Checks how FileUtils finds, reads and writes files, using a small tree of real files built in a
 * temporary folder. Lookups go through the search paths and the asset root, while writes go to a
 * separate writable folder, so the tests compare file contents, returned paths and refusals
 * against that tree. FileUtils is one shared instance, so the fixture remembers its asset root and
 * search paths before changing them and puts them back at the end. The environment tests also
 * change process variables, and a scope object undoes that when its block ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may no longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) _old = std::string(old);
        // A null value means the variable is absent for the scope, which differs from being set to
        // an empty string.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional records that the variable did not exist, so it is removed again and
        // not left behind as an empty value.
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, possibly after a later change, so copying
    // is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

// An asset root and an outside folder in a fresh temporary folder; FileUtils is put back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    // The name a.txt exists in three folders with different text, so the text that comes back
    // shows which folder won.
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer; afterwards
        // pattern holds the name of the folder it made.
        std::string pattern = (fs::temp_directory_path() / "zol-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        root = base / "assets";
        outside = base / "outside";
        write(root / "a.txt", "root a");
        write(root / "ui" / "a.txt", "ui a");
        write(root / "map" / "a.txt", "map a");
        write(root / "map" / "b.txt", "map b");
        write(root / "data" / "c.txt", "data c");
        write(outside / "secret.txt", "secret");

        files = FileUtils::getInstance();
        // Both values are read before the setters below overwrite them.
        savedRoot = files->getAssetRoot();
        savedPaths = files->getSearchPaths();
        files->setAssetRoot(root.string());
        files->setWritablePath((base / "writable").string());
    }
    void TearDown() override {
        files->setAssetRoot(savedRoot);
        files->setSearchPaths(savedPaths);
        files->setWritablePath("");
        // With an error code, remove_all reports a failed deletion through ec and does not throw
        // out of the teardown.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    static void write(const fs::path& path, const std::string& text) {
        // An ofstream does not create missing folders, so the parents are made first.
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // when the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path base, root, outside;
    FileUtils* files = nullptr;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    files->setSearchPaths({"ui", "map"});
    EXPECT_EQ(files->getStringFromFile("a.txt"), "ui a");
    EXPECT_EQ(files->getStringFromFile("b.txt"), "map b");
    EXPECT_EQ(files->getStringFromFile("c.txt"), "");  // only under data/, which is not a search path
    EXPECT_EQ(files->getStringFromFile("data/c.txt"), "data c");  // relative to the root itself
    EXPECT_EQ(files->fullPathForFilename("b.txt"), (root / "map" / "b.txt").string());

    files->setSearchPaths({"map", "ui"});  // replaces the list
    EXPECT_EQ(files->getStringFromFile("a.txt"), "map a");
    files->addSearchPath("ui", true);  // already listed: not added twice
    // Listed paths come back with a trailing slash, and adding ui again leaves it behind map.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"map/", "ui/"}));
    files->addSearchPath("data", true);
    EXPECT_EQ(files->getStringFromFile("c.txt"), "data c");

    files->setSearchPaths({});
    EXPECT_EQ(files->getStringFromFile("a.txt"), "root a");
}

TEST_F(FileUtilsTest, ReadsAndSizes) {
    EXPECT_TRUE(files->isFileExist("a.txt"));
    EXPECT_FALSE(files->isFileExist("missing.txt"));
    EXPECT_FALSE(files->isFileExist("ui"));  // a folder is not a file
    // "root a" is six bytes long. A missing file gives -1, which keeps it apart from an empty file
    // of size 0.
    EXPECT_EQ(files->getFileSize("a.txt"), 6);
    EXPECT_EQ(files->getFileSize("missing.txt"), -1);
    std::vector<uint8_t> bytes = files->getDataFromFile("a.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "root a");
    EXPECT_TRUE(files->getDataFromFile("missing.txt").empty());
    EXPECT_EQ(files->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, NamesThatEscapeTheirRootAreRefused) {
    write(root / "ui" / "x.txt", "x");
    files->setSearchPaths({"ui"});
    // The list mixes relative climbs, an absolute path outside, and absolute paths that begin with
    // the root's own text but contain "..". A plain prefix comparison would accept those last two.
    const std::vector<std::string> refused = {
        "../outside/secret.txt",
        "ui/../../outside/secret.txt",
        "..",
        "map/../a.txt",  // stays inside, but any ".." part is refused
        (outside / "secret.txt").string(),
        (root / ".." / "outside" / "secret.txt").string(),
        (root / "ui" / ".." / "a.txt").string(),
    };
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files->fullPathForFilename(name), "");
        EXPECT_TRUE(files->getDataFromFile(name).empty());
        EXPECT_EQ(files->getFileSize(name), -1);
    }
    // Search paths that leave the root are skipped.
    files->setSearchPaths({"../outside", "/tmp", "ui"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"ui/"}));
    // The file does exist in the outside folder, so finding it would mean the "../outside" entry
    // had been kept.
    EXPECT_EQ(files->getStringFromFile("secret.txt"), "");

    EXPECT_FALSE(FileUtils::isSafeRelativeName("/etc/passwd"));
    EXPECT_FALSE(FileUtils::isSafeRelativeName(""));
    EXPECT_FALSE(FileUtils::isSafeRelativeName("a/../../b"));
    // Only a part that is exactly ".." is refused; dots inside a longer name such as "..b" are
    // fine.
    EXPECT_TRUE(FileUtils::isSafeRelativeName("a/..b/c..d"));
}

TEST_F(FileUtilsTest, AbsolutePathsInsideTheRootsAreFullPaths) {
    // A full path that lookup itself gave back can be read again.
    std::string full = files->fullPathForFilename("map/b.txt");
    // Stops here on an empty path, since the round trip below could then pass by comparing empty
    // with empty.
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(files->fullPathForFilename(full), full);
    EXPECT_EQ(files->getStringFromFile(full), "map b");

    // The writable folder lies beside the assets, not in them, so this shows that it counts as a
    // root of its own for absolute paths.
    ASSERT_TRUE(files->writeStringToWritableFile("save.db", "kept"));
    std::string saved = files->getWritablePath() + "save.db";
    EXPECT_EQ(files->getStringFromFile(saved), "kept");
}

TEST_F(FileUtilsTest, WritableFolderFollowsTheEnvironment) {
    // Clearing the path that SetUp gave makes the next getWritablePath choose from the
    // environment. The blocks go down the order of choice: the override, then XDG_DATA_HOME, then
    // HOME.
    files->setWritablePath("");
    {
        ScopedEnv over("ZOL_WRITABLE_PATH", (base / "override").c_str());
        EXPECT_EQ(files->getWritablePath(), (base / "override").string() + "/");
        EXPECT_TRUE(fs::is_directory(base / "override"));  // made on first use
    }
    files->setWritablePath("");
    {
        // The override is removed for this block, so a value from the surrounding shell cannot win
        // over XDG_DATA_HOME.
        ScopedEnv noOverride("ZOL_WRITABLE_PATH", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        EXPECT_EQ(files->getWritablePath(), (base / "xdg" / "zol").string() + "/");
    }
    files->setWritablePath("");
    {
        ScopedEnv noOverride("ZOL_WRITABLE_PATH", nullptr);
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
        ScopedEnv home("HOME", (base / "home").c_str());
        EXPECT_EQ(files->getWritablePath(), (base / "home" / ".local" / "share" / "zol").string() + "/");
    }
    // A path set by the caller is used as it is, with only the slash added.
    files->setWritablePath((base / "set-by-host").string());
    EXPECT_EQ(files->getWritablePath(), (base / "set-by-host").string() + "/");
}

TEST_F(FileUtilsTest, WritingReplacesWholeFilesAndStaysInTheWritableFolder) {
    ASSERT_TRUE(files->writeStringToWritableFile("nested/state.json", "{\"v\":1}"));
    ASSERT_TRUE(files->writeStringToWritableFile("nested/state.json", "{\"v\":2}"));
    fs::path written = fs::path(files->getWritablePath()) / "nested" / "state.json";
    std::ifstream in(written);
    // The extra parentheses keep this line from being read as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{\"v\":2}");
    EXPECT_FALSE(fs::exists(written.string() + ".tmp"));

    EXPECT_FALSE(files->writeStringToWritableFile("../escape.txt", "x"));
    EXPECT_FALSE(files->writeStringToWritableFile((base / "abs.txt").string(), "x"));
    // An empty name is refused even though there are bytes to write.
    EXPECT_FALSE(files->writeDataToWritableFile("", {1, 2}));
    EXPECT_FALSE(fs::exists(base / "escape.txt"));
    EXPECT_FALSE(fs::exists(base / "abs.txt"));
}
