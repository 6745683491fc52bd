#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zol {
class ResourceManager;
struct LevelData;
}

namespace zol::datacheck {

// One broken reference: its kind ("skill", "mob", "spawnPoint", ...), the row that names it, and
// what is wrong.
struct Problem {
    std::string kind;
    std::string where;
    std::string what;
};

// The spawn points a level map offers (Map reads the same groups).
struct MapSpawnPoints {
    int mobPoints = 0;
    int itemPoints = 0;
};
// The map of a map id, or nullopt when it does not exist.
using MapLookup = std::function<std::optional<MapSpawnPoints>(int mapId)>;

// Checks the cross references between the loaded tables, and against the maps when a lookup is
// given. Every check appends what it finds; nothing stops at the first problem.
class DataCheck {
public:
    explicit DataCheck(const ResourceManager& manager) : _rm(manager) {}

    void checkTables();       // every table the loaders read is stored, readable and not empty
    void checkBattleTables(); // mobs, skills, combos, weapons, reactors, the hero's equipment
    void checkLevels();       // spawn lists, props, cut scenes, links, reward pools, finish conditions
    void checkProgressTables();  // lotto items, daily gifts, guide chains, achievements, rank tiers
    void checkLangTexts();    // every text id the game shows, placeholders, dialogue speakers
    void checkMaps(const MapLookup& maps);
    void checkAll(const MapLookup* maps);

    const std::vector<Problem>& problems() const { return _problems; }
    bool hasKind(const std::string& kind) const;

    // Text ids that the game looks up by number.
    static const std::vector<int>& usedLangIds();

private:
    void report(std::string kind, std::string where, std::string what);
    void requireLotto(int id, const std::string& where);
    void checkFinish(int id, const LevelData& level);

    const ResourceManager& _rm;
    std::vector<Problem> _problems;
};

}  // namespace zol::datacheck
