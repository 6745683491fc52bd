/*
 * Stores raw table texts by file name, drives their parsing and answers queries over the resulting
 * records. parseConfig hands out a table's array and counts each failure in _tableFailures, which
 * loadAllTables clears at the start and turns into its result at the end. The preload list is kept
 * apart and must be read first, because it decides which texts get stored. The resource-name
 * queries combine level, mob and skill records, so they give results only after those tables are
 * loaded.
 */
#include "data/ResourceManager.h"

#include <algorithm>
#include <set>

#include "app/Utils.h"
#include "data/JsonRead.h"
#include "engine/Log.h"

namespace zol {

ResourceManager& ResourceManager::instance() {
    static ResourceManager manager;
    return manager;
}

// emplace keeps the first text stored under a name; a second one for the same name is dropped.
void ResourceManager::loadConfigData(const std::string& fileName, std::string text) {
    _configData.emplace(fileName, std::move(text));
}

std::string ResourceManager::getConfigData(const std::string& fileName) const {
    return std::string(configText(fileName));
}

// The view points into the stored text and copies nothing, so it must not outlive that entry. An
// absent file and an empty one look the same to the caller.
std::string_view ResourceManager::configText(const std::string& fileName) const {
    auto it = _configData.find(fileName);
    return it == _configData.end() ? std::string_view() : std::string_view(it->second);
}

// Every failure adds one to _tableFailures and returns an empty array, so a loader can loop over
// the result without a check and the other tables still load. That array is static because the
// function returns a reference.
const rapidjson::Value& ResourceManager::parseConfig(const std::string& fileName) {
    static const rapidjson::Value noRecords(rapidjson::kArrayType);
    auto it = _configData.find(fileName);
    if (it == _configData.end()) {  // never stored: the data package load has said why
        ++_tableFailures;
        return noRecords;
    }
    const rapidjson::Value* root = _parser.parse(it->second);
    if (!root) {
        engine::log("data: table %s is %s", fileName.c_str(), it->second.empty() ? "empty" : "not JSON");
        ++_tableFailures;
        return noRecords;
    }
    if (!root->IsArray()) {
        engine::log("data: table %s is not an array of records", fileName.c_str());
        ++_tableFailures;
        return noRecords;
    }
    return *root;
}

bool ResourceManager::loadPreLoadConfig(std::string_view text) {
    rapidjson::Document doc;
    if (!json::parseTable(text, doc)) {
        engine::log("data: preLoad.json is %s", text.empty() ? "empty" : "not JSON");
        return false;
    }
    if (!doc.IsArray()) {
        engine::log("data: preLoad.json is not an array of {id, file} entries");
        return false;
    }
    size_t malformed = 0;
    size_t firstMalformed = 0;
    // Elements past the first 100 are neither stored nor checked.
    const size_t count = std::min<size_t>(doc.Size(), 100);
    for (size_t i = 0; i < count; ++i) {
        const rapidjson::Value& element = doc[static_cast<rapidjson::SizeType>(i)];
        const rapidjson::Value* id = json::member(element, "id");
        const rapidjson::Value* file = json::member(element, "file");
        // member gives null for an element that is not an object, so this one test also catches
        // stray numbers or strings in the array.
        if (!id || !id->IsInt() || !file || !file->IsString()) {
            // The old count is compared, so the index is saved for the first bad element alone:
            // with elements 2 and 5 bad, malformed ends at 2 and firstMalformed stays 2.
            if (malformed++ == 0) firstMalformed = i;
            continue;
        }
        // The first entry of an id wins. Good entries are kept even when a bad one makes the
        // function return false.
        _preloadConfig.emplace(id->GetInt(), std::string(file->GetString(), file->GetStringLength()));
    }
    if (malformed > 0) {
        engine::log("data: preLoad.json has %zu entr%s without an integer id and a string file (first: %zu)",
                    malformed, malformed == 1 ? "y" : "ies", firstMalformed);
        return false;
    }
    return true;
}

std::string ResourceManager::getPreLoadConfig(int id) const {
    auto it = _preloadConfig.find(id);
    return it == _preloadConfig.end() ? std::string() : it->second;
}

void ResourceManager::setLevelLoaded(int levelId) { _loadedLevels[levelId] = true; }

bool ResourceManager::isLevelLoaded(int levelId) const {
    // find is used because operator[] would add an entry for each level merely asked about.
    auto it = _loadedLevels.find(levelId);
    return it != _loadedLevels.end() && it->second;
}

namespace {

// Every spawn entry of a level: its sections and, for dungeons, its mob groups. A level that
// borrows another's content (link) spawns that record's mobs.
template <typename Fn>
void forEachSpawn(const ResourceManager& manager, int levelId, Fn&& fn) {
    const LevelData* level = manager.getLevelData(levelId);
    if (!level) return;
    // The link is followed one step: if level 12 links to 3, the mobs of 3 are visited, whatever
    // link 3 has itself. When the linked record does not exist, the level's own spawns are used.
    if (level->link != 0) {
        if (const LevelData* linked = manager.getLevelData(level->link)) level = linked;
    }
    for (const auto& section : level->sections)
        for (const SpawnMob& spawn : section.second) fn(spawn);
    for (const auto& group : level->mobGroups)
        for (const SpawnMob& spawn : group) fn(spawn);
}

}  // namespace

void ResourceManager::getAvatarResName(int levelId, std::vector<std::string>& out) const {
    // The set drops repeats and sorts the names. They are appended to out, so what the caller
    // already holds stays in front and is not compared with them.
    std::set<std::string> names;
    forEachSpawn(*this, levelId, [&](const SpawnMob& spawn) {
        const MobData* mob = getMobData(spawn.mobId);
        if (mob && !mob->avatar.empty()) names.insert(mob->avatar);
    });
    out.insert(out.end(), names.begin(), names.end());
}

void ResourceManager::getSkillResName(int levelId, std::vector<std::string>& out) const {
    // Skill ids are gathered first, so a skill shared by several mobs is looked up once: "7,9" and
    // "9" leave 7 and 9.
    std::set<int> skillIds;
    std::vector<std::string> pieces;
    forEachSpawn(*this, levelId, [&](const SpawnMob& spawn) {
        const MobData* mob = getMobData(spawn.mobId);
        if (!mob) return;
        strsplit(mob->skillId, ',', pieces);
        for (const std::string& piece : pieces)
            if (!piece.empty()) skillIds.insert(to_int(piece));
    });
    std::set<std::string> names;
    for (int id : skillIds) {
        const SkillData* skill = getSkillData(id);
        if (!skill) continue;
        for (const auto& act : skill->acts)
            for (const auto& effect : act.effects)
                if (!effect.eff.empty()) names.insert(effect.eff);
    }
    out.insert(out.end(), names.begin(), names.end());
}

// loadDataPackage checks the preload list against these names, so a new table needs its file name
// here for a forgotten listing to be logged.
const std::vector<std::string>& ResourceManager::tableFileNames() {
    static const std::vector<std::string> names = {
        "skill.json",       "comboAction.json", "level.json",   "achievement.json",   "dungeon.json",
        "mob.json",         "cutScene.json",    "physicsCombat.json", "physicsEnv.json", "option.json",
        "playerProps.json", "projectile.json",  "lang.json",    "weapon.json",        "lotto.json",
        "dailyGift.json",   "guide.json",       "reactor.json", "rank.json",          "fakeRank.json",
        "fashion.json",
    };
    return names;
}

bool ResourceManager::loadAllTables() {
    // Cleared so that the result speaks of this run alone. No loader's failure stops the sequence,
    // so one launch logs the problems of all tables.
    _tableFailures = 0;
    loadHeroSkillData();
    loadComboData();
    loadLevelData();
    loadAchievementData();
    loadDungeonData();
    loadMobData();
    loadCutSceneData();
    loadPhysicsData();
    loadOptionData();
    loadPlayerProps();
    loadProjctileData();
    loadLangData();
    loadWeaponData();
    loadFontData();
    loadLottoData();
    loadDailyGiftData();
    loadGuideData();
    loadReactorData();
    loadRankData();
    loadFakeRankData();
    loadFashionData();
    // Released after the last loader, since the arrays parseConfig hands out come from _parser.
    _parser.release();
    return _tableFailures == 0;
}

}  // namespace zol
