/*
 * Turns a level record into an initialised level object. The link is resolved first, the resolved
 * record's id then picks the class, and init decides whether the object is handed out. Both
 * records go to the constructor, one for identity and one for play.
 */
#include "battle/LevelFactory.h"

#include "battle/BonusDungeonLevel.h"
#include "battle/BossDungeonLevel.h"
#include "battle/MobDungeonLevel.h"
#include "battle/NormalLevel.h"
#include "battle/PKDungeonLevel.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"

namespace zol {

std::unique_ptr<Level> LevelFactory::make(const LevelData* record, const ResourceManager& tables) {
    const LevelData* content = contentOf(record, tables);
    // Also covers a null record, which contentOf passes straight back, so dereferencing record
    // below is sound.
    if (!content) return nullptr;
    std::unique_ptr<Level> level;
    // The content decides how it is played: a story record's steps mean nothing to a dungeon class.
    switch (content->id / 100) {
        // Integer division groups ids by the hundred: 1000 to 1099 land here, 1100 already goes to
        // the next case.
        case 10:
            level = std::make_unique<MobDungeonLevel>(*record, *content);
            break;
        case 11:
            level = std::make_unique<BossDungeonLevel>(*record, *content);
            break;
        case 12:
            level = std::make_unique<PKDungeonLevel>(*record, *content);
            break;
        case 13:
            level = std::make_unique<BonusDungeonLevel>(*record, *content);
            break;
        default:
            level = std::make_unique<NormalLevel>(*record, *content);
            break;
    }
    if (!level->init()) return nullptr;
    return level;
}

const LevelData* LevelFactory::contentOf(const LevelData* record, const ResourceManager& tables) {
    // One link is followed, not a chain: a link held by the linked record is not looked at.
    if (!record || record->link == 0) return record;
    const LevelData* content = tables.getLevelData(record->link);
    if (!content)
        engine::log("level: level %d links to level %d, which level.json and dungeon.json lack", record->id,
                    record->link);
    return content;
}

std::unique_ptr<Level> LevelFactory::make(const LevelData* record) {
    return make(record, ResourceManager::instance());
}

}  // namespace zol
