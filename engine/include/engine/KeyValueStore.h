#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Persistent text values by key in one SQLite file. Every write is its own transaction, made
// durable before it returns, so a process killed at any moment keeps every write that returned true.
class KeyValueStore {
public:
    // How long a write waits for another connection's lock before giving up.
    static constexpr int BUSY_TIMEOUT_MS = 1000;

    // Null only when the file cannot be opened or created at all. A file that is not a database,
    // or is damaged, is renamed to "<path>.corrupt-<UTC time>" and a fresh store is started.
    static std::unique_ptr<KeyValueStore> open(const std::string& path);

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The stored text, or empty text when the key is absent or the read fails.
    std::string get(const std::string& key);
    bool set(const std::string& key, const std::string& value);
    // All pairs land together or none does.
    bool setMany(const std::vector<std::pair<std::string, std::string>>& entries);

    const std::string& path() const { return _path; }
    // Where a damaged file was moved when this store was opened; empty when none was.
    const std::string& movedAsidePath() const { return _movedAside; }

private:
    KeyValueStore(std::string path, sqlite3* db);
    bool prepare();
    bool write(const std::vector<std::pair<std::string, std::string>>& entries);

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
};

}  // namespace engine
