#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

enum class OpenResult { OK, DAMAGED, FAILED };

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenResult classify(sqlite3* db, int code, const char* what) {
    log("key-value store: %s failed: %s", what, sqlite3_errmsg(db));
    return isDamage(code) ? OpenResult::DAMAGED : OpenResult::FAILED;
}

// Opens, switches to a write-ahead log with full syncs, verifies the pages and makes the table.
OpenResult openChecked(const std::string& path, sqlite3** out) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        log("key-value store: cannot open '%s': %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return OpenResult::FAILED;
    }
    sqlite3_busy_timeout(db, KeyValueStore::BUSY_TIMEOUT_MS);
    sqlite3_extended_result_codes(db, 1);

    OpenResult result = OpenResult::OK;
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
    for (const char* sql : setup) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            result = classify(db, rc, sql);
            break;
        }
    }
    if (result == OpenResult::OK) {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            if (!text || std::string(text) != "ok") {
                log("key-value store: '%s' failed its check: %s", path.c_str(), text ? text : "?");
                result = OpenResult::DAMAGED;
            }
        } else {
            result = classify(db, rc, "quick_check");
        }
        sqlite3_finalize(check);
    }
    if (result == OpenResult::OK) {
        rc =
            sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                         "WITHOUT ROWID",
                         nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) result = classify(db, rc, "creating the table");
    }
    if (result != OpenResult::OK) {
        sqlite3_close(db);
        return result;
    }
    *out = db;
    return OpenResult::OK;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// Renames the damaged file (and its log, which belongs to it) to a fresh name; drops the index.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        log("key-value store: cannot move '%s' aside: %s", path.c_str(), ec.message().c_str());
        return {};
    }
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    log("key-value store: moved damaged '%s' to '%s'", path.c_str(), target.c_str());
    return target;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    sqlite3* db = nullptr;
    std::string movedAside;
    OpenResult result = openChecked(path, &db);
    if (result == OpenResult::DAMAGED) {
        movedAside = moveAside(path);
        if (movedAside.empty()) return nullptr;
        result = openChecked(path, &db);
    }
    if (result != OpenResult::OK) return nullptr;
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path, db));
    store->_movedAside = std::move(movedAside);
    if (!store->prepare()) return nullptr;
    return store;
}

KeyValueStore::KeyValueStore(std::string path, sqlite3* db) : _path(std::move(path)), _db(db) {}

KeyValueStore::~KeyValueStore() {
    for (sqlite3_stmt* statement : {_select, _upsert, _begin, _commit, _rollback})
        sqlite3_finalize(statement);
    sqlite3_close(_db);
}

bool KeyValueStore::prepare() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&_select, "SELECT value FROM kv WHERE key = ?1"},
        {&_upsert,
         "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"},
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
    };
    for (const Entry& entry : entries) {
        if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) !=
            SQLITE_OK) {
            log("key-value store: cannot prepare '%s': %s", entry.sql, sqlite3_errmsg(_db));
            return false;
        }
    }
    return true;
}

std::string KeyValueStore::get(const std::string& key) {
    std::string value;
    sqlite3_bind_text64(_select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(_select, 0));
        const int length = sqlite3_column_bytes(_select, 0);
        if (text) value.assign(text, static_cast<size_t>(length));
    } else if (rc != SQLITE_DONE) {
        log("key-value store: reading '%s' failed: %s", key.c_str(), sqlite3_errmsg(_db));
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

bool KeyValueStore::set(const std::string& key, const std::string& value) {
    return write({{key, value}});
}

bool KeyValueStore::setMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    return entries.empty() || write(entries);
}

bool KeyValueStore::write(const std::vector<std::pair<std::string, std::string>>& entries) {
    auto step = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    if (!step(_begin)) {
        log("key-value store: cannot start a write: %s", sqlite3_errmsg(_db));
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text64(_upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(_upsert, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        ok = step(_upsert);
        sqlite3_clear_bindings(_upsert);
        if (!ok) break;
    }
    if (ok) ok = step(_commit);
    if (!ok) {
        log("key-value store: write failed: %s", sqlite3_errmsg(_db));
        if (!sqlite3_get_autocommit(_db)) step(_rollback);
    }
    return ok;
}

}  // namespace engine
