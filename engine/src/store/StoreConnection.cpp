#include "StoreConnection.h"

#include <sqlite3.h>
#include <zlib.h>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace engine::store {

namespace {

constexpr int SCHEMA_VERSION = 1;

OpenResult classify(sqlite3* db, int code, const std::string& path, const char* what) {
    log("key-value store: %s of '%s' failed: %s", what, path.c_str(),
        db ? sqlite3_errmsg(db) : "out of memory");
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return OpenResult::DAMAGED;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return OpenResult::UNWRITABLE;
        default:
            return OpenResult::FAILED;
    }
}

std::string_view bytesOf(sqlite3_value* value) {
    const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
    return {data, data ? static_cast<size_t>(sqlite3_value_bytes(value)) : 0};
}

void checksumFunction(sqlite3_context* context, int, sqlite3_value** args) {
    const std::string_view key = bytesOf(args[0]);
    sqlite3_result_int64(context, valueChecksum(key, bytesOf(args[1])));
}

int intPragma(sqlite3* db, const char* sql, int* out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        *out = sqlite3_column_int(statement, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// A failed read of every page is either damage or a file we may not touch; "ok" is the only pass.
OpenResult quickCheck(sqlite3* db, const std::string& path) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    OpenResult result = OpenResult::OK;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!text || std::string_view(text) != "ok") {
            std::string findings = text ? text : "?";
            for (char& c : findings)
                if (c == '\n') c = ' ';
            log("key-value store: '%s' failed its check: %s", path.c_str(), findings.c_str());
            result = OpenResult::DAMAGED;
        }
    } else {
        result = classify(db, rc, path, "checking");
    }
    sqlite3_finalize(check);
    return result;
}

// The first table held (key, value) only; its values gain a checksum and room for a previous copy
// in one transaction. A new store takes the same path from an empty first table.
OpenResult migrate(sqlite3* db, const std::string& path) {
    int version = 0;
    int rc = intPragma(db, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK) return classify(db, rc, path, "reading the schema version");
    if (version >= SCHEMA_VERSION) return OpenResult::OK;
    rc = sqlite3_exec(db,
                      "BEGIN IMMEDIATE;"
                      "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                      "WITHOUT ROWID;"
                      "ALTER TABLE kv ADD COLUMN crc INTEGER;"
                      "ALTER TABLE kv ADD COLUMN prev_value TEXT;"
                      "ALTER TABLE kv ADD COLUMN prev_crc INTEGER;"
                      "UPDATE kv SET crc = kv_checksum(key, value);"
                      "PRAGMA user_version = 1;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return OpenResult::OK;
    const OpenResult result = classify(db, rc, path, "migrating the table");
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

OpenResult configure(sqlite3* db, const std::string& path) {
    sqlite3_busy_timeout(db, KeyValueStore::BUSY_TIMEOUT_MS);
    sqlite3_extended_result_codes(db, 1);
    // Until the files are known to be whole, closing must not fold the log into the database: a
    // damaged store is set aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const int rc = sqlite3_create_function(db, "kv_checksum", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                           checksumFunction, nullptr, nullptr);
    return rc == SQLITE_OK ? OpenResult::OK : classify(db, rc, path, "setting up");
}

OpenResult finish(sqlite3* db, OpenResult result, Connection& out, bool readOnly) {
    if (result != OpenResult::OK) {
        sqlite3_close(db);
        return result;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out.db = db;
    out.readOnly = readOnly;
    return OpenResult::OK;
}

std::string uriPath(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

uint32_t valueChecksum(std::string_view key, std::string_view value) {
    // The key's length goes first so that ("ab", "c") and ("a", "bc") differ.
    uint8_t length[8];
    for (size_t i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(uint64_t(key.size()) >> (8 * i));
    uLong crc = crc32_z(0, length, sizeof length);
    // zlib takes a null buffer as "start over", and empty text may come with one.
    if (!key.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(key.data()), key.size());
    if (!value.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef*>(value.data()), value.size());
    return static_cast<uint32_t>(crc);
}

OpenResult openReadWrite(const std::string& path, Connection& out) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    OpenResult result = rc == SQLITE_OK ? configure(db, path) : classify(db, rc, path, "opening");
    // SQLite quietly opens a file it may not write read-only; that is the read-only path's job.
    if (result == OpenResult::OK && sqlite3_db_readonly(db, "main") == 1) {
        log("key-value store: '%s' cannot be written", path.c_str());
        result = OpenResult::UNWRITABLE;
    }
    const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                           "PRAGMA wal_autocheckpoint=1"};
    for (const char* sql : setup) {
        if (result != OpenResult::OK) break;
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) result = classify(db, rc, path, sql);
    }
    if (result == OpenResult::OK) result = quickCheck(db, path);
    if (result == OpenResult::OK) result = migrate(db, path);
    return finish(db, result, out, false);
}

OpenResult openReadOnly(const std::string& path, Connection& out) {
    // "mode=ro" still reads a log left behind; "immutable" is what works where not even the log's
    // index can be made.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = uriPath(path) + query;
        const int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        OpenResult result =
            rc == SQLITE_OK ? configure(db, path) : classify(db, rc, path, "opening read-only");
        if (result == OpenResult::OK) result = quickCheck(db, path);
        int version = 0;
        if (result == OpenResult::OK) {
            const int vrc = intPragma(db, "PRAGMA user_version", &version);
            if (vrc != SQLITE_OK) result = classify(db, vrc, path, "reading the schema version");
        }
        if (result == OpenResult::DAMAGED) return finish(db, result, out, true);
        if (result == OpenResult::OK) {
            out.checksummed = version >= SCHEMA_VERSION;
            log("key-value store: '%s' opened read-only; writes will fail", path.c_str());
            return finish(db, result, out, true);
        }
        sqlite3_close(db);
    }
    return OpenResult::FAILED;
}

}  // namespace engine::store
