#pragma once

#include <string>

// The files of one key-value store on disk: the database, its write-ahead log ("-wal") and the log's
// index ("-shm"). They belong together; what is done to one is done to all three.
namespace engine::store {

// Why the files are damaged in a way SQLite would pass over quietly (it drops a log whose header is
// bad, and starts an emptied database afresh, throwing its log away); empty when nothing is seen.
std::string damageBeforeOpen(const std::string& path);

// Moves every file of the store to "<path>.corrupt-<UTC time>[-n]" (log and index keep their suffix)
// with one log line; gives the database's new name, or empty when nothing could be moved.
std::string setAside(const std::string& path);

// Removes the store's files; true when none is left.
bool removeStore(const std::string& path);

}  // namespace engine::store
