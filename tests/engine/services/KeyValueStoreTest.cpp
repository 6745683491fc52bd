#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/KeyValueStore.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

// A second connection that holds the write lock, as another process would.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &_db);
        _locked = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() {
        release();
        sqlite3_close(_db);
    }
    bool locked() const { return _locked; }
    void release() {
        if (_locked) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _locked = false;
    }

private:
    sqlite3* _db = nullptr;
    bool _locked = false;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    std::vector<fs::path> movedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }

    TempDir dir;
};

TEST_F(KeyValueStoreTest, SetGetOverwriteAndReopen) {
    const std::string path = dir.file("zol.db");
    const std::string big(1 << 20, 'x');
    const std::string hostile = "'); DROP TABLE kv; --";
    const std::string withNul("a\0b", 3);
    {
        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->get("Hero"), "");
        EXPECT_TRUE(store->set("Hero", R"({"level":1,"endMark":0})"));
        EXPECT_TRUE(store->set("Hero", R"({"level":2,"endMark":0})"));
        EXPECT_TRUE(store->set(hostile, hostile));
        EXPECT_TRUE(store->set("big", big));
        EXPECT_TRUE(store->set("nul", withNul));
        EXPECT_TRUE(store->set("text", "\xe6\xad\xa6 \"quoted\""));
        EXPECT_TRUE(store->set("", "empty key"));
        EXPECT_TRUE(store->set("blank", ""));
        EXPECT_EQ(store->get("Hero"), R"({"level":2,"endMark":0})");
        EXPECT_TRUE(store->movedAsidePath().empty());
    }
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("Hero"), R"({"level":2,"endMark":0})");
    EXPECT_EQ(store->get(hostile), hostile);
    EXPECT_EQ(store->get("big"), big);
    EXPECT_EQ(store->get("nul"), withNul);
    EXPECT_EQ(store->get("text"), "\xe6\xad\xa6 \"quoted\"");
    EXPECT_EQ(store->get(""), "empty key");
    EXPECT_EQ(store->get("blank"), "");
    EXPECT_EQ(store->get("Achieve"), "");
    EXPECT_TRUE(movedAsideFiles().empty());

    // Writes go through a write-ahead log, which is what keeps them whole across a kill.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(other);
}

TEST_F(KeyValueStoreTest, SetManyLandsTogetherOrNotAtAll) {
    const std::string path = dir.file("zol.db");
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setMany({{"Hero", "h1"}, {"Achieve", "a1"}, {"Guide", "g1"}}));
    EXPECT_TRUE(store->setMany({}));
    EXPECT_EQ(store->get("Hero"), "h1");
    EXPECT_EQ(store->get("Achieve"), "a1");
    EXPECT_EQ(store->get("Guide"), "g1");

    // Held past the busy timeout, the write gives up whole: no section of it lands.
    LockHolder holder(path);
    ASSERT_TRUE(holder.locked());
    EXPECT_FALSE(store->setMany({{"Hero", "h2"}, {"Achieve", "a2"}}));
    EXPECT_FALSE(store->set("Guide", "g2"));
    holder.release();
    EXPECT_EQ(store->get("Hero"), "h1");
    EXPECT_EQ(store->get("Achieve"), "a1");
    EXPECT_EQ(store->get("Guide"), "g1");
    EXPECT_TRUE(store->setMany({{"Hero", "h3"}, {"Achieve", "a3"}}));
    EXPECT_EQ(store->get("Achieve"), "a3");
}

TEST_F(KeyValueStoreTest, BusyDatabaseIsRetriedUntilTheLockGoes) {
    const std::string path = dir.file("zol.db");
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    LockHolder holder(path);
    ASSERT_TRUE(holder.locked());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS / 4));
        holder.release();
    });
    EXPECT_TRUE(store->set("Hero", "after the wait"));
    releaser.join();
    EXPECT_EQ(store->get("Hero"), "after the wait");
}

TEST_F(KeyValueStoreTest, ALockedStoreIsNotTakenForADamagedOne) {
    const std::string path = dir.file("zol.db");
    ASSERT_TRUE(KeyValueStore::open(path)->set("Hero", "kept"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO kv VALUES('x','y');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(KeyValueStore::open(path), nullptr);
    EXPECT_TRUE(movedAsideFiles().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("Hero"), "kept");
}

TEST_F(KeyValueStoreTest, UnusablePathGivesNull) {
    EXPECT_EQ(KeyValueStore::open(dir.file("no/such/folder/zol.db")), nullptr);
    EXPECT_EQ(KeyValueStore::open(dir.path().string()), nullptr);
    EXPECT_TRUE(fs::is_directory(dir.path()));
}

// Builds a real store with enough rows to span many pages, closed so the log is folded in.
std::vector<uint8_t> populatedDatabase(const std::string& path) {
    {
        auto store = KeyValueStore::open(path);
        for (int i = 0; i < 400; ++i)
            store->set("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    return readBytes(path);
}

TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    const std::string path = dir.file("zol.db");
    const struct {
        const char* what;
        std::vector<uint8_t> (*make)(const std::string& path);
    } cases[] = {
        {"not a database", [](const std::string&) { return noiseBytes(8192, 9); }},
        {"text file",
         [](const std::string&) {
             return std::vector<uint8_t>{'{', '"', 'H', '"', '}'};
         }},
        {"header then garbage",
         [](const std::string&) {
             std::vector<uint8_t> bytes = noiseBytes(8192, 21);
             const char header[] = "SQLite format 3";
             std::copy(header, header + sizeof header, bytes.begin());
             return bytes;
         }},
        {"truncated",
         [](const std::string& p) {
             auto bytes = populatedDatabase(p);
             bytes.resize(bytes.size() / 2);
             return bytes;
         }},
        {"damaged pages",
         [](const std::string& p) {
             auto bytes = populatedDatabase(p);
             const auto junk = noiseBytes(4096 * 3, 33);
             std::copy(junk.begin(), junk.end(), bytes.begin() + 4096 * 2);
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const auto damaged = c.make(path);
        fs::remove(path + "-wal");
        writeBytes(path, damaged);

        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        const auto moved = movedAsideFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(store->movedAsidePath(), moved[0].string());
        EXPECT_EQ(moved[0].filename().string().rfind("zol.db.corrupt-", 0), 0u);
        EXPECT_EQ(readBytes(moved[0].string()), damaged);  // kept as it was, for a look later

        EXPECT_EQ(store->get("key1"), "");
        EXPECT_TRUE(store->set("Hero", "fresh"));
        store.reset();
        store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->get("Hero"), "fresh");
    }
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStore) {
    const std::string path = dir.file("zol.db");
    writeBytes(path, {});
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->movedAsidePath().empty());
    EXPECT_TRUE(store->set("Hero", "h"));
    EXPECT_EQ(store->get("Hero"), "h");
}

// The child writes in a loop and reports each acknowledged write through a pipe; the parent kills
// it with SIGKILL at an arbitrary moment and then finds every acknowledged value in the file.
TEST_F(KeyValueStoreTest, KillDuringWritesLosesNothingAcknowledged) {
    const std::string path = dir.file("zol.db");
    const int ackBeforeKill[] = {1, 7, 40, 150};
    for (int round = 0; round < static_cast<int>(std::size(ackBeforeKill)); ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int base = round * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = KeyValueStore::open(path);
            if (!store) _exit(3);
            for (int i = base;; ++i) {
                const std::string value = std::to_string(i);
                bool ok = store->setMany({{"pair.a", value}, {"pair.b", value}});
                ok =
                    ok && store->set("k" + value, value + std::string(static_cast<size_t>(i % 97) * 31, '#'));
                if (ok && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        std::vector<int> acked;
        int value = 0;
        while (static_cast<int>(acked.size()) < ackBeforeKill[round] &&
               read(fds[0], &value, sizeof value) == sizeof value)
            acked.push_back(value);
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) acked.push_back(value);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(static_cast<int>(acked.size()), ackBeforeKill[round]);

        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->movedAsidePath().empty());
        for (int i : acked) {
            const std::string v = std::to_string(i);
            ASSERT_EQ(store->get("k" + v), v + std::string(static_cast<size_t>(i % 97) * 31, '#')) << i;
        }
        const std::string a = store->get("pair.a");
        EXPECT_EQ(a, store->get("pair.b"));  // written in one transaction, never half
        EXPECT_GE(std::stoi(a), acked.back());
    }
    EXPECT_TRUE(movedAsideFiles().empty());
}

}  // namespace
