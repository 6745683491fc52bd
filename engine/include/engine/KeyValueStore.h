#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Persistent text values by key in one SQLite file. Every write is its own transaction, made
// durable before it returns and folded into the database file, so a process killed at any moment
// keeps every write that returned true, and the database file alone holds them.
//
// Each value carries a checksum and the previous value of its key is kept beside it: a damaged
// value reads as its previous good copy (or empty when there is none), with one log line.
class KeyValueStore {
public:
    // How long a write waits for another connection's lock before giving up.
    static constexpr int BUSY_TIMEOUT_MS = 1000;

    // Null only when the file cannot be opened or created at all. A file that is not a database,
    // or is damaged (its log too), is moved with its log to "<path>.corrupt-<UTC time>"; the new
    // store starts from the database file alone when that is whole, else empty. Where the file or
    // its folder cannot be written the store opens read-only: the saves read, writes give false.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The stored text, or empty text when the key is absent or the read fails.
    std::string get(const std::string& key);
    bool set(const std::string& key, const std::string& value);
    // All pairs land together or none does.
    bool setMany(const std::vector<std::pair<std::string, std::string>>& entries);
    // Folds the write-ahead log into the database file and empties it; closing does the same.
    bool flush();

    const std::string& path() const { return _path; }
    bool isReadOnly() const { return _readOnly; }
    // Where a damaged file was moved when this store was opened; empty when none was.
    const std::string& movedAsidePath() const { return _movedAside; }

private:
    KeyValueStore(std::string path, sqlite3* db, bool readOnly, bool checksummed);
    bool prepare();
    bool write(const std::vector<std::pair<std::string, std::string>>& entries);

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    bool _readOnly = false;
    bool _checksummed = true;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
};

}  // namespace engine
