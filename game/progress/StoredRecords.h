#pragma once

#include <map>

namespace zol {

// One element of a save-store record array ("achieveRecords", "leaderBoardRecords",
// "guideRecords"): an id with a value and a parameter.
struct StoredRecord {
    int id = 0;
    int value = 0;
    int param = 0;
};

// The records of a section's array by id, the first element of an id winning. Elements that are
// not objects or have no numeric id are skipped; a value or parameter of the wrong kind reads as 0.
// An absent section or array gives no record.
std::map<int, StoredRecord> readStoredRecords(const char* section, const char* arrayKey);

}  // namespace zol
