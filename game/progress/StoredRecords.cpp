/*
 * Turns one array of a cached save section into a map by id, passing over unusable elements
 * instead of giving up on the whole array.
 */
#include "progress/StoredRecords.h"

#include "data/JsonRead.h"
#include "progress/DataCenter.h"

namespace zol {

std::map<int, StoredRecord> readStoredRecords(const char* section, const char* arrayKey) {
    std::map<int, StoredRecord> records;
    const rapidjson::Document* doc = DataCenter::instance().getCacheDoc(section);
    if (!doc) return records;
    const rapidjson::Value* array = json::member(*doc, arrayKey);
    if (!array || !array->IsArray()) return records;
    for (const auto& element : array->GetArray()) {
        const rapidjson::Value* id = json::member(element, "id");
        StoredRecord record;
        if (!id || !json::readInt(*id, record.id)) continue;
        record.value = json::getInt(element, "value");
        record.param = json::getInt(element, "param");
        // emplace leaves an existing entry alone, which makes the first element of an id win;
        // assigning by index would let the last one win.
        records.emplace(record.id, record);
    }
    return records;
}

}  // namespace zol
