/*
 * Finds log damage from the raw bytes on disk, before SQLite has opened the store, and renames or
 * deletes the store's files as one group. The check only reads: it looks at the log's size and
 * header, then at whether the database beside it is empty. Moving and removing walk one shared
 * suffix list with the database first, and take file errors as codes.
 */
#include "StoreFiles.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace engine::store {

namespace {

namespace fs = std::filesystem;

constexpr const char* SUFFIXES[] = {"", "-wal", "-shm"};
constexpr size_t WAL_HEADER_SIZE = 32;
constexpr size_t WAL_FRAME_HEADER_SIZE = 24;

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t littleEndian(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// The log header names its own byte order for the checksum words (the magic's low bit) and closes
// with a checksum of its first 24 bytes.
bool walHeaderIsWhole(const uint8_t* header, uint32_t* pageSize) {
    const uint32_t magic = bigEndian(header);
    // Masking the low bit lets 0x377f0682 and 0x377f0683 both pass; that bit then picks the byte
    // order below.
    if ((magic & ~1u) != 0x377f0682u || bigEndian(header + 4) != 3007000u) return false;
    *pageSize = bigEndian(header + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 4000 & 3999
    // is 3968 and is refused.
    if (*pageSize < 512 || *pageSize > 65536 || (*pageSize & (*pageSize - 1)) != 0) return false;
    const bool big = magic & 1u;
    uint32_t s0 = 0, s1 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        // Each sum feeds the other, so words that trade places change the result; unsigned
        // wrap-around is part of the sum.
        s0 += (big ? bigEndian(header + i) : littleEndian(header + i)) + s1;
        s1 += (big ? bigEndian(header + i + 4) : littleEndian(header + i + 4)) + s0;
    }
    return s0 == bigEndian(header + 24) && s1 == bigEndian(header + 28);
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

bool anyExists(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : SUFFIXES)
        if (fs::exists(path + suffix, ec)) return true;
    return false;
}

}  // namespace

std::string damageBeforeOpen(const std::string& path) {
    std::error_code ec;
    const uintmax_t walSize = fs::file_size(path + "-wal", ec);
    if (ec || walSize == 0) return {};
    if (walSize < WAL_HEADER_SIZE) return "its log is cut short inside its header";
    uint8_t header[WAL_HEADER_SIZE];
    std::ifstream in(path + "-wal", std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};  // unreadable: SQLite will say
    uint32_t pageSize = 0;
    if (!walHeaderIsWhole(header, &pageSize)) return "its log's header is damaged";
    const uintmax_t dbSize = fs::file_size(path, ec);
    // The smallest log with one full frame at page size 4096 is 32 + 24 + 4096 = 4152 bytes; a
    // shorter one has no complete write to lose. A missing database counts as empty.
    if ((ec || dbSize == 0) && walSize >= WAL_HEADER_SIZE + WAL_FRAME_HEADER_SIZE + pageSize)
        return "the database file is empty but its log holds writes";
    return {};
}

std::string setAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string target = base;
    // All three names must be free, since a rename may replace a leftover log. A second store set
    // aside within the same second gets "-2", the next "-3".
    for (int n = 2; anyExists(target); ++n) target = base + "-" + std::to_string(n);
    bool movedAny = false;
    for (const char* suffix : SUFFIXES) {
        std::error_code ec;
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            log("key-value store: cannot set '%s%s' aside: %s", path.c_str(), suffix, ec.message().c_str());
            return {};
        }
        movedAny = true;
    }
    if (!movedAny) return {};
    log("key-value store: set damaged '%s' aside with its log as '%s'", path.c_str(), target.c_str());
    return target;
}

bool removeStore(const std::string& path) {
    bool ok = true;
    for (const char* suffix : SUFFIXES) {
        std::error_code ec;
        // Removing an absent file is no error, so a store without a log still succeeds; a failure
        // does not stop the remaining files.
        fs::remove(path + suffix, ec);
        ok = ok && !ec;
    }
    return ok;
}

}  // namespace engine::store
