#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Value.h"
#include "progress/LevelRecord.h"

namespace engine {
class KeyValueStore;
}

namespace zol {

// The player's progress: one JSON document per section, kept in memory and stored as compact JSON
// text under the section's name in the engine's key-value store ("zol.db" in the writable folder).
// Writers change a document and mark it dirty; flush() stores every dirty section in one
// transaction. Every write raises a UI data event.
//
// Bad input, and what happens:
// - A stored section that is not a JSON object: its text is kept under "<section>.unreadable.<n>"
//   (nothing is thrown away) and the section starts afresh.
// - Members stored after the end marker are ignored on loading (older saves carry junk there); on
//   writing, the end marker is kept last so that no member lands behind it.
// - The store cannot be opened or written: the game runs on the documents in memory, and the
//   sections stay dirty so the next flush tries again.
class DataCenter {
public:
    static constexpr const char* SECTION_HERO = "Hero";
    static constexpr const char* SECTION_ITEMS = "Items";
    static constexpr const char* SECTION_ACHIEVE = "Achieve";
    static constexpr const char* SECTION_LEADERBOARD = "Leaderboard";
    static constexpr const char* SECTION_GUIDE = "Guide";
    static constexpr const char* SECTION_SUIT = "Suit";
    static constexpr const char* END_MARK = "endMark";
    static constexpr const char* DB_NAME = "zol.db";

    enum ChainKind { CHAIN_WEAPON = 0, CHAIN_SKILL = 1, CHAIN_FASHION = 2 };

    static DataCenter& instance();

    // Opens the store in the writable folder (or at the path given), loads or creates every section
    // and stores new ones at once. Calling it again reopens and reloads. False when the store could
    // not be opened; the sections then exist in memory only.
    bool initDB();
    bool initDB(const std::string& path);
    // Closes the store and forgets every document (for tests and a clean exit).
    void close();

    rapidjson::Document* getCacheDoc(const std::string& section);

    void setCache(const std::string& section, const std::string& key, const engine::Value& value);
    void setChainCache(ChainKind kind, int chain, int id);
    void setLevelRecord(const LevelRecord& record);
    void setAchieve(int id, int value, int param);
    void setLeaderBoard(int id, int value, int param);
    void setGuide(int id, int value, int param);

    void setDirty(const std::string& section);
    bool isDirty(const std::string& section) const;
    // Stores every dirty section (every section with all) in one transaction; true when nothing
    // needed storing or the store took it all.
    bool flush(bool all);
    // Stores one section now; false for a section without a document or when the store refuses.
    bool flushDB(const std::string& section);

private:
    DataCenter();
    ~DataCenter();

    struct Section {
        std::string name;
        std::unique_ptr<rapidjson::Document> doc;
        bool dirty = false;
    };

    Section* find(const std::string& name);
    const Section* find(const std::string& name) const;
    void loadSection(const std::string& name, const char* recordsKey);
    void loadHero();
    std::unique_ptr<rapidjson::Document> readStored(const std::string& name);
    void setRecord(const char* section, const char* recordsKey, int id, int value, int param, int dataType);
    void raise(int dataType, const engine::Value& value);
    static std::string textOf(const Section& section);

    std::string _path;
    std::unique_ptr<engine::KeyValueStore> _store;
    std::vector<Section> _sections;  // in registration order
};

}  // namespace zol
