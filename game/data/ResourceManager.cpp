#include "data/ResourceManager.h"

#include <set>

#include "app/Utils.h"
#include "data/JsonRead.h"

namespace zol {

ResourceManager& ResourceManager::instance() {
    static ResourceManager manager;
    return manager;
}

void ResourceManager::loadConfigData(const std::string& fileName, std::string text) {
    _configData.emplace(fileName, std::move(text));
}

std::string ResourceManager::getConfigData(const std::string& fileName) const {
    return std::string(configText(fileName));
}

std::string_view ResourceManager::configText(const std::string& fileName) const {
    auto it = _configData.find(fileName);
    return it == _configData.end() ? std::string_view() : std::string_view(it->second);
}

void ResourceManager::parseConfig(const std::string& fileName, rapidjson::Document& doc) const {
    json::parseTable(configText(fileName), doc);
}

void ResourceManager::loadPreLoadConfig(std::string_view text) {
    rapidjson::Document doc;
    json::parseTable(text, doc);
    json::forEachObject(doc, 100, [this](const rapidjson::Value& element, size_t) {
        _preloadConfig.emplace(json::getInt(element, "id"), json::getText(element, "file"));
    });
}

std::string ResourceManager::getPreLoadConfig(int id) const {
    auto it = _preloadConfig.find(id);
    return it == _preloadConfig.end() ? std::string() : it->second;
}

void ResourceManager::setLevelLoaded(int levelId) { _loadedLevels[levelId] = true; }

bool ResourceManager::isLevelLoaded(int levelId) const {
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
    std::set<std::string> names;
    forEachSpawn(*this, levelId, [&](const SpawnMob& spawn) {
        const MobData* mob = getMobData(spawn.mobId);
        if (mob && !mob->avatar.empty()) names.insert(mob->avatar);
    });
    out.insert(out.end(), names.begin(), names.end());
}

void ResourceManager::getSkillResName(int levelId, std::vector<std::string>& out) const {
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

void ResourceManager::loadAllTables() {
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
}

}  // namespace zol
