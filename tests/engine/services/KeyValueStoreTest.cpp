/*
 * Tests the key-value store on real SQLite files in a temporary folder, mostly for what survives
 * locks, kills, damage, an older schema and places that cannot be written. The usual path is to
 * open a store, write, change its files or hold its lock from outside, then open it again and
 * check the values, movedAsidePath and the files in the folder. Order matters around closing: the
 * last connection to close folds the write-ahead log into the database file, so helpers close
 * first when they want one complete file and copy while connections are open when they want the
 * log. Forked children leave through _exit, which keeps them out of the parent's test cleanup.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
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
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. Tests must check locked() first, since without the lock they would prove
        // nothing.
        _locked = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() {
        release();
        sqlite3_close(_db);
    }
    bool locked() const { return _locked; }
    // The flag makes a second call do nothing, so the destructor can follow an explicit release.
    void release() {
        if (_locked) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        _locked = false;
    }

private:
    sqlite3* _db = nullptr;
    bool _locked = false;
};

// The log and the index beside a database.
bool isSidecar(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.ends_with("-wal") || name.ends_with("-shm");
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Without a temporary folder the test body does not run, since the tests write into this
    // folder and several empty it.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // Lists database files only. A moved log or index has ".corrupt-" in its name too, and
    // counting it would make one damaged store look like several.
    std::vector<fs::path> movedAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos &&
                !isSidecar(entry.path()))
                found.push_back(entry.path());
        return found;
    }

    TempDir dir;
};

TEST_F(KeyValueStoreTest, SetGetOverwriteAndReopen) {
    const std::string path = dir.file("zol.db");
    // 1 MiB is far more than a database page holds, so this value has to be spread over many pages
    // and joined again.
    const std::string big(1 << 20, 'x');
    // Comes back unchanged only if keys and values are bound as parameters instead of being pasted
    // into the SQL.
    const std::string hostile = "'); DROP TABLE kv; --";
    // The explicit length keeps the zero byte and the "b"; without it the string would end after
    // "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        // A missing key reads as an empty string, just like a key stored with an empty value, so
        // get cannot tell the two apart.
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
    // The block above closed the first store, so these values come from the file and not from
    // anything held in memory.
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
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(mode);
    sqlite3_close(other);
}

TEST_F(KeyValueStoreTest, SetManyLandsTogetherOrNotAtAll) {
    const std::string path = dir.file("zol.db");
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setMany({{"Hero", "h1"}, {"Achieve", "a1"}, {"Guide", "g1"}}));
    // An empty batch counts as success, so callers need no check of their own.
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
    // The writes that gave up must not leave a half-open transaction behind, or this one would
    // fail as well.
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
        // A quarter of the timeout is long enough for the set below to meet the lock, and leaves
        // three quarters of it as margin on a slow machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(KeyValueStore::BUSY_TIMEOUT_MS / 4));
        holder.release();
    });
    EXPECT_TRUE(store->set("Hero", "after the wait"));
    // Joined before the holder goes out of scope, so two threads do not run its release at once.
    releaser.join();
    EXPECT_EQ(store->get("Hero"), "after the wait");
}

TEST_F(KeyValueStoreTest, ALockedStoreIsNotTakenForADamagedOne) {
    const std::string path = dir.file("zol.db");
    // The temporary store is destroyed at the end of this statement, so no connection of its own
    // stands in the way of the exclusive lock.
    ASSERT_TRUE(KeyValueStore::open(path)->set("Hero", "kept"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. The exclusive locking mode shuts
    // other connections out altogether, so the open below cannot even read the file, which must
    // not pass for damage.
    ASSERT_EQ(
        sqlite3_exec(
            other,
            "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO kv (key, value) VALUES('x','y');",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_EQ(KeyValueStore::open(path), nullptr);
    EXPECT_TRUE(movedAsideFiles().empty());
    // Drops the inserted row and the transaction; closing the connection then gives up the file,
    // and the store opens with its data untouched.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get("Hero"), "kept");
}

TEST_F(KeyValueStoreTest, UnusablePathGivesNull) {
    EXPECT_EQ(KeyValueStore::open(dir.file("no/such/folder/zol.db")), nullptr);
    // Here the path is a folder. It must be refused and left in place, not moved aside like a
    // damaged database.
    EXPECT_EQ(KeyValueStore::open(dir.path().string()), nullptr);
    EXPECT_TRUE(fs::is_directory(dir.path()));
}

// Builds a real store with enough rows to span many pages, closed so the log is folded in.
std::vector<uint8_t> populatedDatabase(const std::string& path) {
    {
        auto store = KeyValueStore::open(path);
        // 400 values of 200 bytes are 80000 bytes, so at least 20 pages of 4096. The damage cases
        // need that much to cut and overwrite.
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
             // The array includes the closing zero byte, and its 16 bytes are exactly the
             // signature a SQLite file starts with. The file therefore passes a look at its first
             // bytes and fails only when the rest is read.
             const char header[] = "SQLite format 3";
             std::copy(header, header + sizeof header, bytes.begin());
             return bytes;
         }},
        {"truncated",
         [](const std::string& p) {
             auto bytes = populatedDatabase(p);
             // The first page survives, so the file still presents itself as a database while half
             // of its pages are missing.
             bytes.resize(bytes.size() / 2);
             return bytes;
         }},
        {"damaged pages",
         [](const std::string& p) {
             auto bytes = populatedDatabase(p);
             const auto junk = noiseBytes(4096 * 3, 33);
             // Overwrites bytes 8192 to 20479, which are pages 3 to 5 at 4096 bytes each. The
             // header and schema on page 1 stay whole, so the damage shows only when the later
             // pages are checked.
             std::copy(junk.begin(), junk.end(), bytes.begin() + 4096 * 2);
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, and the count of moved files below holds only if nothing is
        // left from the case before.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const auto damaged = c.make(path);
        // A log left by the helper would be applied on top of the damaged bytes and change what is
        // being tested.
        fs::remove(path + "-wal");
        writeBytes(path, damaged);

        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        const auto moved = movedAsideFiles();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(store->movedAsidePath(), moved[0].string());
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(moved[0].filename().string().rfind("zol.db.corrupt-", 0), 0u);
        EXPECT_EQ(readBytes(moved[0].string()), damaged);  // kept as it was, for a look later

        // Some cases still had readable rows, yet the new store starts empty instead of taking
        // over part of them.
        EXPECT_EQ(store->get("key1"), "");
        EXPECT_TRUE(store->set("Hero", "fresh"));
        // Closed explicitly first: a plain assignment would open the new store while the old one
        // still held the file.
        store.reset();
        store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->get("Hero"), "fresh");
    }
}

TEST_F(KeyValueStoreTest, EmptyFileIsAFreshStore) {
    const std::string path = dir.file("zol.db");
    // SQLite takes a file of zero length for an empty database, so there is nothing to save and
    // nothing to move aside. With a log beside it the same empty file counts as damage, as a later
    // test shows.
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
    // The kill comes after at least this many reports, so it hits the log at different lengths.
    const int ackBeforeKill[] = {1, 7, 40, 150};
    for (int round = 0; round < static_cast<int>(std::size(ackBeforeKill)); ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Every round writes to the same database, and its own range keeps the keys apart: round 2
        // starts at k2000000.
        const int base = round * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Opened after the fork, because a SQLite connection must not be carried over into a
            // child process.
            auto store = KeyValueStore::open(path);
            if (!store) _exit(3);
            for (int i = base;; ++i) {
                const std::string value = std::to_string(i);
                // A number is reported only after the pair and its single key were both accepted.
                // The filler varies the size of the writes: i = 40 gives 40 * 31 = 1240
                // characters, and the longest is 96 * 31 = 2976.
                bool ok = store->setMany({{"pair.a", value}, {"pair.b", value}});
                ok =
                    ok && store->set("k" + value, value + std::string(static_cast<size_t>(i % 97) * 31, '#'));
                // Writes this small to a pipe are not split, so the kill cannot leave half a
                // number for the parent to read.
                if (ok && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must close its copy of the write end, or the reading loop after the kill
        // would wait forever for an end of file.
        close(fds[1]);
        std::vector<int> acked;
        int value = 0;
        while (static_cast<int>(acked.size()) < ackBeforeKill[round] &&
               read(fds[0], &value, sizeof value) == sizeof value)
            acked.push_back(value);
        // SIGKILL cannot be caught, so the store gets no chance to close or flush. Reports still
        // in the pipe are read afterwards, because those writes were acknowledged as well.
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) acked.push_back(value);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Tells a real kill from a child that left early through _exit because its store or the
        // pipe failed.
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
        // The kill can land after a pair is committed but before its number is sent, so the stored
        // value may be newer than the last report but not older.
        EXPECT_GE(std::stoi(a), acked.back());
    }
    EXPECT_TRUE(movedAsideFiles().empty());
}

// Files of the store at `path` that exist, by suffix ("", "-wal", "-shm"), with their bytes.
std::map<std::string, std::vector<uint8_t>> storeFiles(const std::string& path) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(path + suffix)) files[suffix] = readBytes(path + suffix);
    return files;
}

// Leaves at `path` a store as a killed process leaves it: the "early" keys checkpointed into the
// database file, the "late" ones only in the write-ahead log. A reader holding an old snapshot keeps
// the late pages out of the database file while the files are copied.
void storeWithWritesInTheLog(const std::string& live, const std::string& path) {
    auto store = KeyValueStore::open(live);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->set("early" + std::to_string(i), std::string(300, 'e')));
    // Moves the early rows into the database file before the reader starts, so they do not depend
    // on the log.
    ASSERT_TRUE(store->flush());
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &reader), SQLITE_OK);
    // BEGIN alone takes no snapshot; the SELECT does, and it pins the state in which only the
    // early rows exist.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->set("late" + std::to_string(i), std::string(300, 'l')));
    // Copied while both connections are open, since closing the last one would fold the log in and
    // remove it.
    for (const auto& [suffix, bytes] : storeFiles(live)) writeBytes(path + suffix, bytes);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
}

TEST_F(KeyValueStoreTest, EveryFileOfADamagedStoreIsSetAsideTogether) {
    const std::string path = dir.file("zol.db");
    const struct {
        const char* what;
        void (*damage)(const std::string& path);
        // True where only the log is damaged: the early rows are then expected in the new store,
        // while the late ones remain only in the files set aside.
        bool keepsCheckpointedSaves;  // the database file alone is whole and becomes the new start
    } cases[] = {
        {"database file emptied", [](const std::string& p) { fs::resize_file(p, 0); }, false},
        {"database file cut to its first page", [](const std::string& p) { fs::resize_file(p, 4096); },
         false},
        {"log header salt damaged",
         [](const std::string& p) {
             auto wal = readBytes(p + "-wal");
             // Byte 17 lies in the first salt of the 32-byte log header. SQLite by itself would
             // treat such a log as holding nothing and drop the late writes without an error, so
             // the store has to notice it.
             wal[17] ^= 0x40;
             writeBytes(p + "-wal", wal);
         },
         true},
        {"log magic damaged",
         [](const std::string& p) {
             auto wal = readBytes(p + "-wal");
             // The last byte of the magic number at the start of the log. With it wrong, SQLite
             // ignores the whole log, again without reporting an error.
             wal[3] = 0x00;
             writeBytes(p + "-wal", wal);
         },
         true},
        {"log cut inside its header", [](const std::string& p) { fs::resize_file(p + "-wal", 20); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        storeWithWritesInTheLog(dir.file("live.db"), path);
        // A log header takes 32 bytes, so anything above that is page data. This also catches a
        // helper that stopped at a failed assertion, which returns only from the helper.
        ASSERT_GT(fs::file_size(path + "-wal"), 32u) << "the late writes are in the log";
        c.damage(path);
        // Taken after the damage and before the open, so the moved files are compared with exactly
        // what the store found.
        const auto damaged = storeFiles(path);

        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        const std::string moved = store->movedAsidePath();
        ASSERT_FALSE(moved.empty());
        // Every file moved under one name, the database and its log as they were (the index is
        // rebuilt from the log by whoever opens it).
        const auto set = storeFiles(moved);
        ASSERT_EQ(set.size(), damaged.size());
        for (const auto& [suffix, bytes] : damaged) {
            if (suffix != "-shm") {
                EXPECT_EQ(set.at(suffix), bytes) << suffix;
            }
        }
        EXPECT_EQ(movedAsideFiles(), std::vector<fs::path>{moved});

        EXPECT_EQ(store->get("early7"), c.keepsCheckpointedSaves ? std::string(300, 'e') : "");
        // Late rows were only in the log, which is set aside whole, so they are missing from the
        // new store in every case.
        EXPECT_EQ(store->get("late7"), "");
        EXPECT_TRUE(store->set("Hero", "fresh"));
        store.reset();
        store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->movedAsidePath().empty());
        EXPECT_EQ(store->get("Hero"), "fresh");
    }
}

TEST_F(KeyValueStoreTest, TheDatabaseFileAloneHoldsEveryAcknowledgedWrite) {
    const std::string path = dir.file("zol.db");
    auto store = KeyValueStore::open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->set("Hero", "h1"));
    ASSERT_TRUE(store->setMany({{"Achieve", "a1"}, {"Guide", "g1"}}));
    // Copied while the store is still open, without its log: as a backup or a lost log would leave it.
    writeBytes(dir.file("copy.db"), readBytes(path));
    auto copy = KeyValueStore::open(dir.file("copy.db"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->movedAsidePath().empty());
    EXPECT_EQ(copy->get("Hero"), "h1");
    EXPECT_EQ(copy->get("Guide"), "g1");

    EXPECT_TRUE(store->flush());
    // The log may be gone or may be kept at zero length; both count as emptied.
    EXPECT_EQ(fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0u, 0u) << "a flush empties the log";
}

// Flips one bit in every copy of `text` in the file (freed space included).
void flipBitsOf(const std::string& path, const std::string& text) {
    auto bytes = readBytes(path);
    size_t flipped = 0;
    // Continues one byte after each hit and so reaches every copy. It finds only text stored in
    // one piece, so the values must be short enough not to be split across pages.
    for (auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end()); at != bytes.end();
         at = std::search(at + 1, bytes.end(), text.begin(), text.end())) {
        // Changes the middle byte: copy(1) has 206 characters, so byte 103 turns from 'b' to 'c'.
        // Length and structure stay the same, which leaves the file valid and only the value
        // wrong.
        at[static_cast<std::ptrdiff_t>(text.size() / 2)] ^= 0x01;
        ++flipped;
    }
    // Text that was not found would leave the file intact, and the test would go on with no damage
    // at all.
    ASSERT_GT(flipped, 0u) << text.substr(0, 10) << " is in the file";
    writeBytes(path, bytes);
}

TEST_F(KeyValueStoreTest, ADamagedValueFallsBackToThePreviousGoodCopy) {
    const std::string path = dir.file("zol.db");
    auto copy = [](int n) {
        return "copy" + std::to_string(n) + ":" + std::string(200, static_cast<char>('a' + n));
    };
    // Steps: a positive number writes that copy of "Hero", a negative one damages it in the file.
    const struct {
        const char* what;
        // In {1, 2, -2, 3, -3} the damaged 2 must not become the fallback when 3 is written, so 1
        // remains. In {1, 2, 2, -2} the repeated write must not push 1 out.
        std::vector<int> steps;
        std::string expected;
    } cases[] = {
        {"current copy damaged", {1, 2, -2}, copy(1)},
        {"previous copy damaged", {1, 2, -1}, copy(2)},
        {"both copies damaged", {1, 2, -1, -2}, ""},
        {"the only copy damaged", {1, -1}, ""},
        {"written again after damage: the last good copy stays behind", {1, 2, -2, 3, -3}, copy(1)},
        {"the same value written twice keeps the older copy", {1, 2, 2, -2}, copy(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        {
            auto store = KeyValueStore::open(path);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->set("Guide", "untouched"));
        }
        // Each write opens and closes its own store, so its data is in the database file, and no
        // connection is open, when a later step edits the bytes.
        for (int step : c.steps) {
            if (step < 0) {
                flipBitsOf(path, copy(-step));
                continue;
            }
            auto store = KeyValueStore::open(path);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->set("Hero", copy(step)));
        }
        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->movedAsidePath().empty()) << "a damaged value is not a damaged file";
        EXPECT_EQ(store->get("Hero"), c.expected);
        EXPECT_EQ(store->get("Guide"), "untouched");
    }
}

// Runs `body` in a child process that cannot write where it is not the owner (root gives up its
// rights there) and returns what it printed.
std::string runUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    // Failures come back as text, so the caller's comparison fails and shows the reason.
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Root is not held back by permission bits, so its rights must go. The group is changed
        // first, because after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string out = body();
        const bool ok = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(ok ? 0 : 3);
    }
    // Without this the parent would hold a write end itself, and the read loop would not reach the
    // end of the output.
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Catches a child that could not give up its rights, could not send its text or died, so
    // partial output is not taken for a result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return out;
}

// The schema and the writes of the store before values carried checksums.
void writeFirstSchemaStore(const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& pairs,
                           bool leaveInTheLog) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT "
                     "NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closing the last connection normally folds the log in and deletes it. This setting leaves
    // the rows in the log, the way a killed process would.
    if (leaveInTheLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2)", -1, &insert, nullptr),
              SQLITE_OK);
    for (const auto& [key, value] : pairs) {
        // The explicit length carries zero bytes through. SQLITE_STATIC means SQLite makes no
        // copy, which holds here because the pairs outlive each step.
        sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(insert, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // A statement that has run must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Covers a zero byte, a value larger than a page and an empty key. Hero has to stay first, because
// the test reads the pair at index 0.
const std::vector<std::pair<std::string, std::string>> firstSchemaPairs = {
    {"Hero", R"({"level":7,"endMark":1})"},
    {"nul", std::string("a\0b", 3)},
    {"big", std::string(100000, 'b')},
    {"", "empty key"}};

TEST_F(KeyValueStoreTest, AStoreOfTheFirstSchemaKeepsEveryValue) {
    for (bool leaveInTheLog : {false, true}) {
        SCOPED_TRACE(leaveInTheLog ? "writes left in the log" : "closed cleanly");
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const std::string path = dir.file("zol.db");
        writeFirstSchemaStore(path, firstSchemaPairs, leaveInTheLog);
        if (leaveInTheLog) {
            // Makes sure the second round really starts with rows in the log; otherwise it would
            // repeat the first.
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        }
        {
            auto store = KeyValueStore::open(path);
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->movedAsidePath().empty());
            for (const auto& [key, value] : firstSchemaPairs) EXPECT_EQ(store->get(key), value) << key;
            // Overwriting makes the migrated value the previous copy, which the damage below then
            // calls on.
            ASSERT_TRUE(store->set("Hero", "newer"));
        }
        // The migrated value carries a checksum of its own: it is the good copy behind a damaged one.
        flipBitsOf(path, "newer");
        auto store = KeyValueStore::open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->get("Hero"), firstSchemaPairs[0].second);
        EXPECT_EQ(store->get("big"), std::string(100000, 'b'));
        EXPECT_TRUE(movedAsideFiles().empty());
    }
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenOpensReadOnly) {
    const struct {
        const char* what;
        bool firstSchema;
        // Without write permission on the folder, SQLite cannot create the log and index beside
        // the database. In the last case the folder allows that but the file itself refuses
        // writes.
        mode_t folderMode, fileMode;
    } cases[] = {
        {"read-only folder", false, 0555, 0644},
        {"read-only folder, first schema", true, 0555, 0644},
        {"read-only file in a writable folder", false, 0777, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case that stopped halfway could leave the folder read-only, and then a user
        // other than root could not clear it.
        chmod(dir.path().c_str(), 0700);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const std::string path = dir.file("zol.db");
        if (c.firstSchema) {
            writeFirstSchemaStore(path, {{"Hero", "saved"}, {"Guide", "g"}}, false);
        } else {
            auto store = KeyValueStore::open(path);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->setMany({{"Hero", "saved"}, {"Guide", "g"}}));
        }
        ASSERT_EQ(storeFiles(path).size(), 1u) << "closed stores leave the database file alone";
        // The unprivileged child owns the file, as the game owns its saves.
        if (geteuid() == 0) {
            // Only root can give a file away. For any other user the child keeps the same identity
            // and already owns the file.
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
        chmod(path.c_str(), c.fileMode);
        chmod(dir.path().c_str(), c.folderMode);
        const auto before = readBytes(path);

        // Test failures recorded in the child would be lost with it, so it describes what it saw
        // in one line and the parent compares that. Booleans print as 0 or 1.
        const std::string seen = runUnprivileged([&] {
            auto store = KeyValueStore::open(path);
            if (!store) return std::string("not opened");
            std::string out = "read-only=" + std::to_string(store->isReadOnly());
            out += " Hero=" + store->get("Hero") + " Guide=" + store->get("Guide");
            out += " set=" + std::to_string(store->set("Hero", "lost"));
            out += " setMany=" + std::to_string(store->setMany({{"Guide", "lost"}}));
            out += " Hero=" + store->get("Hero");
            return out;
        });
        EXPECT_EQ(seen, "read-only=1 Hero=saved Guide=g set=0 setMany=0 Hero=saved");
        // Write permission is restored so that the next case and the final cleanup can delete
        // files in the folder.
        chmod(dir.path().c_str(), 0700);
        // Byte for byte the same: refused writes leave no trace, and a first-schema file is read
        // without being migrated in place.
        EXPECT_EQ(readBytes(path), before);
        EXPECT_TRUE(movedAsideFiles().empty());
    }
    // Where the folder can be written the store is read-write as before.
    auto store = KeyValueStore::open(dir.file("other.db"));
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isReadOnly());
}

}  // namespace
