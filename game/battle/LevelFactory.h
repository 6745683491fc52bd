#pragma once

#include <memory>

#include "battle/Level.h"

namespace zol {

class ResourceManager;

// Builds the level class a record's id selects: id / 100 of 10 a mob dungeon, 11 a boss dungeon,
// 12 a duel, 13 a bonus dungeon, anything else a story level. A linking record is played as the
// kind of the record it links to, so a story level that borrows a dungeon plays its mob groups.
class LevelFactory {
public:
    // Follows the record's link through `tables` (keeping the record's own id and name) and runs the
    // level's init. Null for no record, a link to a missing record (one log line) or a failed init.
    static std::unique_ptr<Level> make(const LevelData* record, const ResourceManager& tables);
    // The same through the game's tables.
    static std::unique_ptr<Level> make(const LevelData* record);
    // What a record plays: the record it links to, or itself; null for null or a missing link.
    static const LevelData* contentOf(const LevelData* record, const ResourceManager& tables);
};

}  // namespace zol
