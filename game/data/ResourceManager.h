#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/BattleRecords.h"
#include "data/LevelRecords.h"
#include "data/ProgressRecords.h"
#include "data/TableParser.h"
#include "engine/RefPtr.h"

namespace engine {
class GLProgram;
}
namespace skel {
class SkeletonNode;
struct SkeletonData;
}

namespace zol {

struct SkeletonAsset;

// The static tables of the data package, loaded once and read-only afterwards. Getters hand out
// records owned here (null when no record has the id). Content that cannot be used logs one line
// (tag "data") naming its file, and the load reports it in its result.
class ResourceManager {
public:
    static ResourceManager& instance();

    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Configuration store: table texts by file name ("skill.json"); the first text stored stays.
    void loadConfigData(const std::string& fileName, std::string text);
    std::string getConfigData(const std::string& fileName) const;

    // Preload configuration: entry id -> "|"-separated names, from "preLoad.json" found through the
    // search paths (the text overload takes that file's text). At most the first 100 elements count;
    // the first element of an id stays. False when the file is missing, is not JSON, or is not an
    // array of objects each with an integer "id" and a string "file"; the elements that are well
    // formed are kept even then.
    bool loadPreLoadConfig();
    bool loadPreLoadConfig(std::string_view text);
    std::string getPreLoadConfig(int id) const;

    // Skeleton cache: package name -> skeleton. The first skeleton stored under a name stays.
    // Releasing an entry leaves the nodes made from it drawing: each shares the whole asset.
    bool isSkelDataLoaded(const std::string& name) const;
    void loadSkelData(const std::string& name, std::unique_ptr<SkeletonAsset> data);
    void releaseSkelData(const std::string& name);
    // The cached skeleton; an uncached name gets one load attempt from its package. Null when that
    // fails.
    const SkeletonAsset* getSkeletonData(const std::string& name);
    // The same skeleton data as a share in the whole asset (its atlas lives as long), for whatever
    // draws it beyond the cache's say; null when there is none.
    std::shared_ptr<const skel::SkeletonData> shareSkeletonData(const std::string& name);
    // A new animation node (autoreleased) sharing the named skeleton, or null.
    skel::SkeletonNode* makeSkeletonAnimation(const std::string& name);

    void setLevelLoaded(int levelId);
    bool isLevelLoaded(int levelId) const;
    // Skeleton names a level's mobs need: avatars, and the effect skeletons of their skills.
    void getAvatarResName(int levelId, std::vector<std::string>& out) const;
    void getSkillResName(int levelId, std::vector<std::string>& out) const;

    // Every table in the launch order (shaders apart). False when a table has no stored text (the data
    // package load names those) or its text is not a JSON array (named here); the others still load.
    bool loadAllTables();
    // The files those loaders read ("skill.json", ...), in the same order.
    static const std::vector<std::string>& tableFileNames();

    // Battle tables.
    void loadHeroSkillData();
    void loadComboData();
    void loadPhysicsData();
    void loadOptionData();
    void loadPlayerProps();
    void loadProjctileData();
    void loadWeaponData();
    void loadFashionData();
    void loadMobData();
    void loadReactorData();

    const SkillData* getSkillData(int id) const;
    const ComboActionData* getComboActionData(int id) const;
    const WeaponData* getWeaponData(int id) const;
    const FashionData* getFashionData(int id) const;
    const PlayerPropData* getPlayerPropData(int level) const;
    const MobData* getMobData(int id) const;
    const ProjectileData* getProjectileData(int id) const;
    const ReactorData* getReactorData(int id) const;

    // Progress tables.
    void loadAchievementData();
    void loadLottoData();
    void loadDailyGiftData();
    void loadGuideData();
    void loadRankData();
    void loadFakeRankData();

    // Achievement records in table order, for the achievement manager to take up and key by id.
    const std::vector<Achievement*>& getAchievementRecords() const { return _achievementList; }
    const LottoData* getLottoData(int id) const;
    const DailyData* getDailyData(int id) const;
    const GuideData* getGuideData(int id) const;
    const RankData* getRankData(int id) const;
    const FakeRankData* getFakeRankData(int rankGroup, int rank) const;

    // Level and text tables.
    void loadLevelData();
    void loadDungeonData();
    void loadCutSceneData();
    void loadLangData();
    void loadFontData();
    // Needs a GL context; kept apart from loadAllTables so the tables load without one.
    void loadShaders();

    static std::vector<std::string> splitLines(std::string_view text);
    static SpawnMob parseMob(std::string_view line);
    static std::vector<SpawnReactor> parseReactos(std::string_view text);
    // Parses a spawn list into level's section map under name; an existing section stays.
    static void fillSection(std::string_view text, const std::string& name, LevelData& level);

    const LevelData* getLevelData(int id) const;
    const std::map<int, CutSceneData>* getCutSceneData(int sceneId) const;
    std::string getLangData(int id) const;
    std::string getItemName(int itemId) const;
    std::string getItemIconName(int itemId) const;
    FontConfig getFontConfig() const { return _fontConfig; }
    engine::GLProgram* getShader(int id) const;

    // Whole tables, for tools that walk every record.
    const std::map<int, SkillData>& skills() const { return _skills; }
    const std::map<int, ComboActionData>& combos() const { return _combos; }
    const std::map<int, WeaponData>& weapons() const { return _weapons; }
    const std::map<int, FashionData>& fashions() const { return _fashions; }
    const std::map<int, MobData>& mobs() const { return _mobs; }
    const std::map<int, ProjectileData>& projectiles() const { return _projectiles; }
    const std::map<int, ReactorData>& reactors() const { return _reactors; }
    const std::map<int, LottoData>& lottos() const { return _lottos; }
    const std::map<int, DailyData>& dailyGifts() const { return _dailyGifts; }
    const std::map<int, GuideData>& guides() const { return _guides; }
    const std::map<int, RankData>& ranks() const { return _ranks; }
    const std::map<int, FakeRankData>& fakeRanks() const { return _fakeRanks; }
    const std::map<int, LevelData>& levels() const { return _levels; }
    const std::map<int, std::map<int, CutSceneData>>& cutScenes() const { return _cutScenes; }
    const std::map<int, std::string>& langTexts() const { return _lang; }
    int playerPropCount() const { return _playerPropCount; }

private:
    // The stored text of a table, or an empty view.
    std::string_view configText(const std::string& fileName) const;
    // Parses a stored table; a missing or invalid text gives an empty array and counts as a failure.
    // The root is valid until the next parse.
    const rapidjson::Value& parseConfig(const std::string& fileName);

    std::map<std::string, std::string> _configData;
    json::TableParser _parser;  // one for every table of a load: its buffers are reused
    int _tableFailures = 0;  // tables parseConfig could not give, since loadAllTables began
    std::map<int, std::string> _preloadConfig;
    std::map<int, bool> _loadedLevels;
    std::map<std::string, std::shared_ptr<SkeletonAsset>> _skeletons;  // nodes share what they draw
    std::map<int, engine::RefPtr<engine::GLProgram>> _shaders;

    std::map<int, SkillData> _skills;
    std::map<int, ComboActionData> _combos;
    std::map<int, WeaponData> _weapons;
    std::map<int, FashionData> _fashions;
    PlayerPropData _playerProps[100];
    int _playerPropCount = 0;
    std::map<int, MobData> _mobs;
    std::map<int, ProjectileData> _projectiles;
    std::map<int, ReactorData> _reactors;

    std::vector<std::unique_ptr<Achievement>> _achievements;
    std::vector<Achievement*> _achievementList;
    std::map<int, LottoData> _lottos;
    std::map<int, DailyData> _dailyGifts;
    std::map<int, GuideData> _guides;
    std::map<int, RankData> _ranks;
    std::map<int, FakeRankData> _fakeRanks;

    std::map<int, LevelData> _levels;
    std::map<int, std::map<int, CutSceneData>> _cutScenes;
    std::map<int, std::string> _lang;
    FontConfig _fontConfig;
};

}  // namespace zol
