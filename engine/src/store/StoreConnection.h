#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;

// Opening the SQLite connection behind a key-value store: set up, checked page by page, and
// migrated to the current table (every value with a checksum and the previous copy beside it).
namespace engine::store {

enum class OpenResult { OK, DAMAGED, UNWRITABLE, FAILED };

struct Connection {
    sqlite3* db = nullptr;
    bool readOnly = false;
    // False for a read-only store of the first table, whose values carry no checksum.
    bool checksummed = true;
};

// Read-write, in a write-ahead log with full syncs, checkpointed after every write. UNWRITABLE
// when the file or its folder cannot be written.
OpenResult openReadWrite(const std::string& path, Connection& out);
// Read-only, so saves stay readable where nothing can be written.
OpenResult openReadOnly(const std::string& path, Connection& out);

// CRC-32 of a key and its value together, so a value moved under another key is caught too.
uint32_t valueChecksum(std::string_view key, std::string_view value);

}  // namespace engine::store
