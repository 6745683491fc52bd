/*
 * Holds the player's progress as RapidJSON documents, one per section, between the game's writers
 * and a key-value store. initDB() registers the sections, parses each stored text or builds a
 * fresh document, and stores what was new or amended. After that a setter finds its document,
 * changes it in place, marks the section dirty and raises a UI event, while flush() turns dirty
 * documents into text and hands them to the store together. Until initDB() has run there are no
 * sections, so setters return without writing or raising anything. An end marker member limits
 * what is read back, which is why the helpers take care of member order.
 */
#include "progress/DataCenter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/EventUI.h"
#include "app/UIObserver.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace zol {

namespace {

using rapidjson::Document;
using rapidjson::Value;

// Registration order; "Items" is registered but never gets a document.
constexpr const char* SECTION_ORDER[] = {DataCenter::SECTION_HERO,        DataCenter::SECTION_ITEMS,
                                         DataCenter::SECTION_ACHIEVE,     DataCenter::SECTION_LEADERBOARD,
                                         DataCenter::SECTION_GUIDE,       DataCenter::SECTION_SUIT};

// This array and CHAIN_EVENTS are indexed by ChainKind, so their order must follow that enum: kind
// 1 means "skills" here and DATA_SKILL_LEVEL there.
constexpr const char* CHAIN_ARRAYS[] = {"weapons", "skills", "fashions"};
constexpr int CHAIN_EVENTS[] = {EventUI::DATA_WEAPON_LEVEL, EventUI::DATA_SKILL_LEVEL, EventUI::DATA_FASHION_LEVEL};

// Copies the text into the document's allocator, so a key from a temporary string, as setCache()
// passes, need not outlive the call.
Value name(const char* text, Document& doc) { return Value(text, doc.GetAllocator()); }

// Adds a member in front of the end marker, which stays the last member: the loader ignores
// whatever follows the marker, so nothing may be stored behind it.
void appendMember(Document& doc, const char* key, Value value) {
    // EraseMember keeps the order of the remaining members. A document that had no marker does not
    // gain one here; loadHero() adds it where it is missing.
    const bool marked = doc.EraseMember(DataCenter::END_MARK);
    doc.AddMember(name(key, doc), value, doc.GetAllocator());
    if (marked) doc.AddMember(name(DataCenter::END_MARK, doc), Value(0), doc.GetAllocator());
}

// Erasing first means a marker already present is moved to the end and not doubled.
void endWithMark(Document& doc) {
    doc.EraseMember(DataCenter::END_MARK);
    doc.AddMember(name(DataCenter::END_MARK, doc), Value(0), doc.GetAllocator());
}

// The document's array under key, made (or remade, when it is not an array) if needed.
Value& arrayMember(Document& doc, const char* key) {
    // The reference returned points into the document's member list, so it holds only until
    // another member is added to the document.
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) {
        appendMember(doc, key, Value(rapidjson::kArrayType));
        // Adding a member can move the member list, which makes the old iterator useless. The new
        // member is not necessarily the last one either, since the marker goes behind it, so it is
        // looked up by name.
        it = doc.FindMember(key);
    } else if (!it->value.IsArray()) {
        // A value of another kind is dropped here and replaced by an empty array, so callers can
        // iterate without checking.
        it->value.SetArray();
    }
    return it->value;
}

// Matches strictly: a missing key, a text "3" or a real 3.0 does not equal the int 3. The setters
// then treat the entry as a different one and append their own.
bool hasInt(const Value& element, const char* key, int wanted) {
    // FindMember may only be called on an object, and a stored array can hold elements of other
    // kinds.
    if (!element.IsObject()) return false;
    auto it = element.FindMember(key);
    return it != element.MemberEnd() && it->value.IsInt() && it->value.GetInt() == wanted;
}

// The value passed must be an object; the setters ensure it by matching with hasInt() first or by
// building the element themselves. A member of another kind becomes an int.
void setIntMember(Value& object, const char* key, int value, Document& doc) {
    auto it = object.FindMember(key);
    if (it != object.MemberEnd()) {
        it->value.SetInt(value);
    } else {
        object.AddMember(name(key, doc), Value(value), doc.GetAllocator());
    }
}

// Builds the value for a member that does not exist yet. NONE gives null here, whereas
// replaceValue() writes a number for it.
Value toJson(const engine::Value& value, Document& doc) {
    switch (value.getType()) {
    case engine::Value::Type::NONE: return Value(rapidjson::kNullType);
    case engine::Value::Type::INTEGER: return Value(value.asInt());
    case engine::Value::Type::FLOAT: return Value(value.asFloat());
    case engine::Value::Type::DOUBLE: return Value(value.asDouble());
    case engine::Value::Type::BOOLEAN: return Value(value.asBool());
    case engine::Value::Type::STRING: return Value(value.asString().c_str(), doc.GetAllocator());
    }
    return Value(rapidjson::kNullType);
}

// An existing member keeps to ints, booleans and text; every other kind is stored as a double.
void replaceValue(Value& target, const engine::Value& value, Document& doc) {
    switch (value.getType()) {
    case engine::Value::Type::INTEGER: target.SetInt(value.asInt()); break;
    case engine::Value::Type::BOOLEAN: target.SetBool(value.asBool()); break;
    case engine::Value::Type::STRING: target.SetString(value.asString().c_str(), doc.GetAllocator()); break;
    default: target.SetDouble(value.asDouble()); break;
    }
}

// Members stored after the end marker are ignored: the text is cut at the first comma after it.
std::string cutAfterEndMark(const std::string& text) {
    // For {"level":1,"endMark":0,"x":5} the first comma behind the marker is the one before "x",
    // so the result is {"level":1,"endMark":0}. The search is over plain text, so it relies on the
    // first occurrence of the name being the top-level marker. Without a marker, or with no comma
    // behind it, the text is returned unchanged.
    const size_t mark = text.find(DataCenter::END_MARK);
    if (mark == std::string::npos) return text;
    const size_t comma = text.find(',', mark);
    if (comma == std::string::npos) return text;
    return text.substr(0, comma) + "}";
}

// Level starts at 1 and the rest at 0 or empty. A weaponId or fashionId of 0 means nothing is
// equipped yet; HeroInfo::init() replaces it with a starting id.
std::unique_ptr<Document> newHero() {
    auto doc = std::make_unique<Document>(rapidjson::kObjectType);
    auto& a = doc->GetAllocator();
    doc->AddMember(name("level", *doc), Value(1), a);
    for (const char* key : {"weaponId", "fashionId", "levelProgress", "levelPass", "maxCombo", "totalExp"}) {
        doc->AddMember(name(key, *doc), Value(0), a);
    }
    for (const char* key : {"weapons", "skills", "fashions", "levelRecords"}) {
        doc->AddMember(name(key, *doc), Value(rapidjson::kArrayType), a);
    }
    for (const char* key : {"money", "iron1", "iron2", "soul1", "soul2", "dailyGiftStart", "dailyGiftGetted"}) {
        doc->AddMember(name(key, *doc), Value(0), a);
    }
    doc->AddMember(name(DataCenter::END_MARK, *doc), Value(0), a);
    return doc;
}

std::unique_ptr<Document> newRecords(const char* recordsKey) {
    auto doc = std::make_unique<Document>(rapidjson::kObjectType);
    doc->AddMember(name(recordsKey, *doc), Value(rapidjson::kArrayType), doc->GetAllocator());
    doc->AddMember(name(DataCenter::END_MARK, *doc), Value(0), doc->GetAllocator());
    return doc;
}

}  // namespace

DataCenter& DataCenter::instance() {
    static DataCenter center;
    return center;
}

// The constructor and destructor are defined here because the header only declares KeyValueStore,
// and the unique_ptr holding it needs the complete type to delete it.
DataCenter::DataCenter() = default;
DataCenter::~DataCenter() = default;

bool DataCenter::initDB() { return initDB(engine::FileUtils::getInstance()->getWritablePath() + DB_NAME); }

bool DataCenter::initDB(const std::string& path) {
    // Dropping the old state first keeps a second call from registering each section twice.
    close();
    _path = path;
    _store = engine::KeyValueStore::open(path);
    if (!_store) engine::log("save store: cannot open '%s'; progress is kept in memory for now", path.c_str());
    // All sections are registered before any is loaded: the load functions use the result of
    // find() without a null check, and a later push_back could move the entries they point to.
    for (const char* section : SECTION_ORDER) _sections.push_back(Section{section, nullptr, false});
    loadHero();
    loadSection(SECTION_ACHIEVE, "achieveRecords");
    loadSection(SECTION_LEADERBOARD, "leaderBoardRecords");
    loadSection(SECTION_GUIDE, "guideRecords");
    loadSection(SECTION_SUIT, "suitRecords");
    flush(false);
    // Read after flush(), which tries to open the store once more when the first attempt failed,
    // so a late success counts too.
    return _store != nullptr;
}

// Nothing is flushed here, so changes still dirty are lost unless the caller stores them first.
// Pointers obtained from getCacheDoc() end with the documents.
void DataCenter::close() {
    _sections.clear();
    _store.reset();
    _path.clear();
}

// Null tells the caller to start a fresh document: there is no store, nothing is stored under the
// name, or the text does not parse to an object.
std::unique_ptr<Document> DataCenter::readStored(const std::string& section) {
    if (!_store) return nullptr;
    const std::string text = _store->get(section);
    if (text.empty()) return nullptr;
    auto doc = std::make_unique<Document>();
    doc->Parse(cutAfterEndMark(text).c_str());
    if (!doc->HasParseError() && doc->IsObject()) return doc;
    // Keep the unreadable text beside the fresh section, never over an earlier one.
    std::string backup;
    // Counts up to the first name with no text: a bad "Hero" goes to "Hero.unreadable.1", the next
    // one to "Hero.unreadable.2". The full text is kept, not the copy cut at the marker.
    int n = 1;
    do {
        backup = section + ".unreadable." + std::to_string(n++);
    } while (!_store->get(backup).empty());
    const bool kept = _store->set(backup, text);
    engine::log("save store: section '%s' is not a JSON object; starting it afresh (old text %s)", section.c_str(),
                kept ? ("kept under '" + backup + "'").c_str() : "could not be kept");
    return nullptr;
}

// recordsKey matters only for a fresh document. In a stored one that lacks the array, setRecord()
// makes it through arrayMember() at the first write.
void DataCenter::loadSection(const std::string& section, const char* recordsKey) {
    Section* entry = find(section);
    entry->doc = readStored(section);
    if (!entry->doc) {
        entry->doc = newRecords(recordsKey);
        entry->dirty = true;
    }
}

void DataCenter::loadHero() {
    Section* entry = find(SECTION_HERO);
    entry->doc = readStored(SECTION_HERO);
    if (!entry->doc) {
        entry->doc = newHero();
        entry->dirty = true;
        // A fresh document already has the costume members and the marker, so the upgrades below
        // do not concern it.
        return;
    }
    Document& doc = *entry->doc;
    // Saves from before costumes existed.
    if (!doc.HasMember("fashionId")) {
        // Both members go in through appendMember() so that they land ahead of the marker and are
        // read back next time. The fashionId of 0 lets HeroInfo::init() choose the costume.
        appendMember(doc, "fashions", Value(rapidjson::kArrayType));
        appendMember(doc, "fashionId", Value(0));
        entry->dirty = true;
    }
    if (!doc.HasMember(END_MARK)) {
        endWithMark(doc);
        entry->dirty = true;
    }
}

// The pointer refers into _sections and holds until close() or initDB() rebuilds the list.
DataCenter::Section* DataCenter::find(const std::string& section) {
    for (auto& entry : _sections) {
        if (entry.name == section) return &entry;
    }
    return nullptr;
}

const DataCenter::Section* DataCenter::find(const std::string& section) const {
    return const_cast<DataCenter*>(this)->find(section);
}

// Null for an unknown section, for "Items", and before initDB(). Code that edits the document
// through this pointer must call setDirty() itself, or flush(false) will pass the section over.
rapidjson::Document* DataCenter::getCacheDoc(const std::string& section) {
    Section* entry = find(section);
    return entry ? entry->doc.get() : nullptr;
}

void DataCenter::setCache(const std::string& section, const std::string& key, const engine::Value& value) {
    Document* doc = getCacheDoc(section);
    if (!doc) return;
    auto it = doc->FindMember(key.c_str());
    // An existing member is changed where it stands, so its place before the marker is kept; a new
    // one needs appendMember().
    if (it != doc->MemberEnd()) {
        replaceValue(it->value, value, *doc);
    } else {
        appendMember(*doc, key.c_str(), toJson(value, *doc));
    }
    setDirty(section);
    // Raised last, so a listener that reads the document sees the new value and one that calls
    // flush(false) stores it.
    raise(EventUI::dataTypeForKey(key), value);
}

// The chain number is the key and the id is the step reached in it. With chain 8000200 and id
// 8000203, an entry {"chain":8000200,"id":8000202} gets the new id; if no entry has that chain,
// one is appended. The kind is checked before it indexes the two tables.
void DataCenter::setChainCache(ChainKind kind, int chain, int id) {
    Document* doc = getCacheDoc(SECTION_HERO);
    if (!doc || kind < CHAIN_WEAPON || kind > CHAIN_FASHION) return;
    Value& chains = arrayMember(*doc, CHAIN_ARRAYS[kind]);
    bool matched = false;
    // The walk does not stop at the first match, so duplicate entries for a chain end up with the
    // same id.
    for (auto& element : chains.GetArray()) {
        if (!hasInt(element, "chain", chain)) continue;
        setIntMember(element, "id", id, *doc);
        matched = true;
    }
    if (!matched) {
        Value element(rapidjson::kObjectType);
        element.AddMember("chain", chain, doc->GetAllocator());
        element.AddMember("id", id, doc->GetAllocator());
        chains.PushBack(element, doc->GetAllocator());
    }
    setDirty(SECTION_HERO);
    // The event carries the chain, not the id reached, so a listener has to look the step up.
    raise(CHAIN_EVENTS[kind], chain);
}

// Stores the record as given. Whether it beats an earlier one is decided beforehand in
// HeroInfo::updateLevelRecord().
void DataCenter::setLevelRecord(const LevelRecord& record) {
    Document* doc = getCacheDoc(SECTION_HERO);
    if (!doc) return;
    Value& records = arrayMember(*doc, "levelRecords");
    auto& a = doc->GetAllocator();
    Value* target = nullptr;
    for (auto& element : records.GetArray()) {
        if (hasInt(element, "id", record.id)) {
            target = &element;
            // Only the first entry with the id is updated. HeroInfo::readLevelRecords() also keeps
            // the first of duplicates, so both work on the same entry.
            break;
        }
    }
    if (!target) {
        Value element(rapidjson::kObjectType);
        element.AddMember("id", record.id, a);
        records.PushBack(element, a);
        // PushBack moves the content out of the local element, so the members below must go to the
        // copy inside the array.
        target = &records[records.Size() - 1];
    }
    setIntMember(*target, "grade", record.grade, *doc);
    setIntMember(*target, "maxCombo", record.maxCombo, *doc);
    auto time = target->FindMember("time");
    if (time != target->MemberEnd()) {
        time->value.SetDouble(record.time);
    } else {
        target->AddMember("time", double(record.time), a);
    }
    setDirty(SECTION_HERO);
    raise(EventUI::DATA_LEVEL_RECORD, record.id);
}

void DataCenter::setAchieve(int id, int value, int param) {
    setRecord(SECTION_ACHIEVE, "achieveRecords", id, value, param, EventUI::DATA_ACHIEVE);
}

void DataCenter::setLeaderBoard(int id, int value, int param) {
    setRecord(SECTION_LEADERBOARD, "leaderBoardRecords", id, value, param, EventUI::DATA_LEADERBOARD);
}

void DataCenter::setGuide(int id, int value, int param) {
    setRecord(SECTION_GUIDE, "guideRecords", id, value, param, EventUI::DATA_GUIDE);
}

// Shared by the achievement, leaderboard and guide setters, which differ only in section, array
// name and event type. All entries with the id are updated, a missing "value" or "param" is added
// to them, and the event carries the id.
void DataCenter::setRecord(const char* section, const char* recordsKey, int id, int value, int param,
                           int dataType) {
    Document* doc = getCacheDoc(section);
    if (!doc) return;
    Value& records = arrayMember(*doc, recordsKey);
    bool matched = false;
    for (auto& element : records.GetArray()) {
        if (!hasInt(element, "id", id)) continue;
        setIntMember(element, "value", value, *doc);
        setIntMember(element, "param", param, *doc);
        matched = true;
    }
    if (!matched) {
        Value element(rapidjson::kObjectType);
        element.AddMember("id", id, doc->GetAllocator());
        element.AddMember("value", value, doc->GetAllocator());
        element.AddMember("param", param, doc->GetAllocator());
        records.PushBack(element, doc->GetAllocator());
    }
    setDirty(section);
    raise(dataType, id);
}

void DataCenter::setDirty(const std::string& section) {
    if (Section* entry = find(section)) entry->dirty = true;
}

bool DataCenter::isDirty(const std::string& section) const {
    const Section* entry = find(section);
    return entry && entry->dirty;
}

// The section must have a document; flush() and flushDB() check that first. Members are written in
// document order, so a marker kept last in memory is last in the text.
std::string DataCenter::textOf(const Section& section) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    section.doc->Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Stores the section even when it is clean. Unlike flush(), it does not try to reopen a store that
// failed to open, and on failure the dirty flag stays as it was.
bool DataCenter::flushDB(const std::string& section) {
    Section* entry = find(section);
    if (!entry || !entry->doc || !_store) return false;
    if (!_store->set(entry->name, textOf(*entry))) return false;
    entry->dirty = false;
    return true;
}

bool DataCenter::flush(bool all) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& section : _sections) {
        // A section without a document is skipped even with all set or when marked dirty.
        if (section.doc && (all || section.dirty)) entries.emplace_back(section.name, textOf(section));
    }
    if (entries.empty()) return true;
    // A store that could not be opened at launch (a folder not there yet) is tried again here, and
    // sections stay dirty when the store refuses, so the next flush tries again.
    if (!_store && !_path.empty()) _store = engine::KeyValueStore::open(_path);
    if (!_store || !_store->setMany(entries)) return false;
    // Sections left out of entries were clean already, so clearing the flag on each one with a
    // document changes nothing for them.
    for (auto& section : _sections) {
        if (section.doc) section.dirty = false;
    }
    return true;
}

void DataCenter::raise(int dataType, const engine::Value& value) {
    EventUI event(EventUI::EVENT_DATA);
    event.dataType = static_cast<EventUI::DataType>(dataType);
    event.value = value;
    UIObserver::instance().dispatch(event);
}

}  // namespace zol
