/*
 * Keeps string values by key in an SQLite database that can survive damage to its file or to a
 * single value. open checks the files, falls back to read-only access or sets a damaged store
 * aside, and prepares the statements that the other methods reuse. Writes run in one transaction
 * each and store a checksum with every value. Reads verify that checksum and turn to the previous
 * copy when it fails. The statements are shared state, so each use must reset them before the
 * next.
 */
#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "StoreConnection.h"
#include "StoreFiles.h"
#include "engine/Log.h"

namespace engine {

namespace {

using store::Connection;
using store::OpenResult;

// A damaged store was set aside as `movedAside`. When it had a log, its database file alone may
// still be whole, and then it holds every save up to the last checkpoint (every acknowledged
// write): the new store starts from a copy of it. Otherwise (without a log the database file is
// what failed) it starts from nothing.
OpenResult startAfterDamage(const std::string& movedAside, const std::string& path, Connection& out) {
    namespace fs = std::filesystem;
    // The error_code overloads report failures without throwing; a file that cannot be examined
    // counts as absent.
    std::error_code ec;
    const bool hadLog = fs::exists(movedAside + "-wal", ec) && fs::file_size(movedAside + "-wal", ec) > 0;
    const bool hasPages = fs::exists(movedAside, ec) && fs::file_size(movedAside, ec) > 0;
    // The copy leaves the set-aside files untouched and brings over only the database file, not
    // its log. If copying fails, the store starts empty below.
    if (hadLog && hasPages && fs::copy_file(movedAside, path, fs::copy_options::overwrite_existing, ec)) {
        const OpenResult result = store::openReadWrite(path, out);
        // Only a damaged copy leads to an empty start. Other failures are returned, so a copy that
        // may be whole is not thrown away.
        if (result != OpenResult::DAMAGED) {
            if (result == OpenResult::OK)
                log("key-value store: '%s' keeps the saves its database file held", path.c_str());
            return result;
        }
        // The damaged copy must be gone before the last open, or that would find the same file
        // again.
        if (!store::removeStore(path)) return OpenResult::FAILED;
    }
    return store::openReadWrite(path, out);
}

std::string_view columnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both become an
    // empty view. The view points into the statement's row and ends with the next step or reset.
    return {data, data ? static_cast<size_t>(sqlite3_column_bytes(statement, column)) : 0};
}

// A column and the checksum beside it agree; a missing checksum never does.
bool checksumHolds(sqlite3_stmt* statement, std::string_view key, int valueColumn, int crcColumn) {
    if (sqlite3_column_type(statement, valueColumn) == SQLITE_NULL ||
        sqlite3_column_type(statement, crcColumn) == SQLITE_NULL)
        return false;
    // The key is part of the checksum, so a value that ended up under another key fails as well.
    return sqlite3_column_int64(statement, crcColumn) ==
           static_cast<sqlite3_int64>(store::valueChecksum(key, columnBytes(statement, valueColumn)));
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
    Connection connection;
    // Starts as DAMAGED so that a store found damaged beforehand is not opened and goes straight
    // to being set aside.
    OpenResult result = OpenResult::DAMAGED;
    const std::string damage = store::damageBeforeOpen(path);
    if (damage.empty())
        result = store::openReadWrite(path, connection);
    else
        log("key-value store: '%s' is damaged: %s", path.c_str(), damage.c_str());
    // This comes before the damage test, because the read-only attempt may itself report damage.
    if (result == OpenResult::UNWRITABLE) result = store::openReadOnly(path, connection);
    std::string movedAside;
    if (result == OpenResult::DAMAGED) {
        movedAside = store::setAside(path);
        // If the damaged files could not be moved, nothing is opened in their place and they stay
        // where they are.
        if (movedAside.empty()) return nullptr;
        result = startAfterDamage(movedAside, path, connection);
    }
    if (result != OpenResult::OK) return nullptr;
    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(path, connection.db, connection.readOnly, connection.checksummed));
    store->_movedAside = std::move(movedAside);
    // On failure the unique_ptr destroys the store, which finalizes what was prepared and closes
    // the connection.
    if (!store->prepare()) return nullptr;
    return store;
}

KeyValueStore::KeyValueStore(std::string path, sqlite3* db, bool readOnly, bool checksummed)
    : _path(std::move(path)), _db(db), _readOnly(readOnly), _checksummed(checksummed) {}

KeyValueStore::~KeyValueStore() {
    // Statements go first, since sqlite3_close refuses a connection that still has some; the log
    // is folded while the connection is still open.
    for (sqlite3_stmt* statement : {_select, _upsert, _begin, _commit, _rollback})
        sqlite3_finalize(statement);
    flush();
    sqlite3_close(_db);
}

bool KeyValueStore::prepare() {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    // The previous copy moves back only from a current value that is still good, and not when the
    // same value is written again, so it stays the last good value that differs.
    const Entry entries[] = {
        {&_select, _checksummed ? "SELECT value, crc, prev_value, prev_crc FROM kv WHERE key = ?1"
                                : "SELECT value, NULL, NULL, NULL FROM kv WHERE key = ?1"},
        {&_upsert,
         "INSERT INTO kv (key, value, crc) VALUES (?1, ?2, kv_checksum(?1, ?2)) ON CONFLICT (key) DO UPDATE "
         "SET "
         "prev_value = iif(kv.crc IS kv_checksum(kv.key, kv.value), kv.value, kv.prev_value), "
         "prev_crc = iif(kv.crc IS kv_checksum(kv.key, kv.value), kv.crc, kv.prev_crc), "
         "value = excluded.value, crc = excluded.crc "
         "WHERE kv.value IS NOT excluded.value OR kv.crc IS NOT excluded.crc"},
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
    };
    // The upsert compiles only if kv_checksum is already registered on the connection. Writing A,
    // B and B again leaves value B with previous copy A, as the repeated write changes no row. If
    // the current value fails its checksum, a new write keeps the older previous copy.
    for (const Entry& entry : entries) {
        // A read-only store of the first table has no columns to write.
        if (_readOnly && !_checksummed && entry.statement == &_upsert) continue;
        if (sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr) !=
            SQLITE_OK) {
            log("key-value store: cannot prepare '%s': %s", entry.sql, sqlite3_errmsg(_db));
            return false;
        }
    }
    return true;
}

// Returns an empty string for a missing key, a failed read and a value with no good copy; only the
// last two are logged. A stored empty string looks the same to the caller.
std::string KeyValueStore::get(const std::string& key) {
    std::string value;
    // SQLITE_STATIC makes SQLite use the key's memory without copying it, so the binding is
    // cleared before returning.
    sqlite3_bind_text64(_select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        // The query for a store without checksums selects NULL in the other three columns, so it
        // must not be checked and its value is taken as it is.
        if (!_checksummed || checksumHolds(_select, key, 0, 1)) {
            value = columnBytes(_select, 0);
        } else if (checksumHolds(_select, key, 2, 3)) {
            log("key-value store: the value of '%s' in '%s' is damaged; reading its previous copy",
                key.c_str(), _path.c_str());
            value = columnBytes(_select, 2);
        } else {
            log("key-value store: the value of '%s' in '%s' is damaged and has no good copy", key.c_str(),
                _path.c_str());
        }
    } else if (rc != SQLITE_DONE) {
        log("key-value store: reading '%s' failed: %s", key.c_str(), sqlite3_errmsg(_db));
    }
    // The value has been copied by now; the reset invalidates the column data and ends the read,
    // which could otherwise hold back a checkpoint.
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

bool KeyValueStore::set(const std::string& key, const std::string& value) {
    return write({{key, value}});
}

bool KeyValueStore::setMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    // An empty list succeeds without a transaction, even on a read-only store.
    return entries.empty() || write(entries);
}

bool KeyValueStore::flush() {
    if (_readOnly) return true;
    // TRUNCATE moves the whole log into the database file and then cuts the log to zero length.
    // Another connection still using the store can make this fail.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        log("key-value store: folding the log of '%s' failed: %s", _path.c_str(), sqlite3_errmsg(_db));
    return rc == SQLITE_OK;
}

// All entries are stored or none, and true is returned only after the commit. A key listed twice
// ends with its later value, and the earlier one becomes its previous copy.
bool KeyValueStore::write(const std::vector<std::pair<std::string, std::string>>& entries) {
    if (_readOnly) {
        log("key-value store: '%s' is read-only; the write is refused", _path.c_str());
        return false;
    }
    auto step = [](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        // Reset on success and failure alike, so the statement can run again and does not hold the
        // transaction open.
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer shows up here and not
    // halfway through the entries.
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
        // Logged before the rollback, which would replace the error message.
        log("key-value store: write failed: %s", sqlite3_errmsg(_db));
        // SQLite ends the transaction by itself on some errors, such as a full disk. Autocommit is
        // then back on and there is nothing to roll back.
        if (!sqlite3_get_autocommit(_db)) step(_rollback);
    }
    return ok;
}

}  // namespace engine
