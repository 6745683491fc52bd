// The level, dungeon, cut-scene and language tables, and the spawn-list text forms.
#include <array>

#include "app/Utils.h"
#include "data/FieldTable.h"
#include "data/JsonRead.h"
#include "data/RecordMap.h"
#include "data/ResourceManager.h"

namespace zol {

namespace {

static_assert(kDescribable<LevelFields> && kDescribable<CutSceneData>);

// Describes only the LevelFields part of a level. The "s1-1" style columns contain a hyphen, so
// their members use an underscore. Dungeons do not use this table; they name their columns in
// their own loader.
const std::array kLevelFields = {
    ZOL_FIELD(FIELD_INT, "id", LevelFields, id),
    ZOL_FIELD(FIELD_STRING, "name", LevelFields, name),
    ZOL_FIELD(FIELD_INT, "link", LevelFields, link),
    ZOL_FIELD(FIELD_INT, "mapID", LevelFields, mapID),
    ZOL_FIELD(FIELD_INT, "bgm", LevelFields, bgm),
    ZOL_FIELD(FIELD_INT, "cutScene1", LevelFields, cutScene1),
    ZOL_FIELD(FIELD_STRING, "s1-1", LevelFields, s1_1),
    ZOL_FIELD(FIELD_STRING, "s1-2", LevelFields, s1_2),
    ZOL_FIELD(FIELD_INT, "cutScene2", LevelFields, cutScene2),
    ZOL_FIELD(FIELD_STRING, "s2-1", LevelFields, s2_1),
    ZOL_FIELD(FIELD_STRING, "s2-2", LevelFields, s2_2),
    ZOL_FIELD(FIELD_INT, "cutScene3", LevelFields, cutScene3),
    ZOL_FIELD(FIELD_STRING, "s3-1", LevelFields, s3_1),
    ZOL_FIELD(FIELD_STRING, "s3-2", LevelFields, s3_2),
    ZOL_FIELD(FIELD_INT, "cutScene4", LevelFields, cutScene4),
    ZOL_FIELD(FIELD_FLOAT, "timeLimit", LevelFields, timeLimit),
    ZOL_FIELD(FIELD_INT, "gradeDieNum", LevelFields, gradeDieNum),
    ZOL_FIELD(FIELD_INT, "gradePassTime", LevelFields, gradePassTime),
    ZOL_FIELD(FIELD_INT, "gradeComboNum", LevelFields, gradeComboNum),
    ZOL_FIELD(FIELD_INT, "gradeHpPct", LevelFields, gradeHpPct),
    ZOL_FIELD(FIELD_INT, "condType", LevelFields, condType),
    ZOL_FIELD(FIELD_INT, "arg1", LevelFields, arg1),
    ZOL_FIELD(FIELD_INT, "arg2", LevelFields, arg2),
    ZOL_FIELD(FIELD_INT, "lotto", LevelFields, lotto),
    ZOL_FIELD(FIELD_INT, "lottoS", LevelFields, lottoS),
};

const std::array kCutSceneFields = {
    ZOL_FIELD(FIELD_INT, "sceneId", CutSceneData, sceneId),
    ZOL_FIELD(FIELD_INT, "linesId", CutSceneData, linesId),
    ZOL_FIELD(FIELD_STRING, "charName", CutSceneData, charName),
    ZOL_FIELD(FIELD_INT, "position", CutSceneData, position),
    ZOL_FIELD(FIELD_STRING, "emotion", CutSceneData, emotion),
    ZOL_FIELD(FIELD_STRING, "lines", CutSceneData, lines),
    ZOL_FIELD(FIELD_STRING, "bgm", CutSceneData, bgm),
};

// Each name serves twice: as the JSON column the spawn text is read from and as the key of the
// parsed section in LevelData. Changing one changes both.
const char* const kSectionNames[] = {LevelData::SECTION_1_1, LevelData::SECTION_1_2, LevelData::SECTION_2_1,
                                     LevelData::SECTION_2_2, LevelData::SECTION_3_1, LevelData::SECTION_3_2};

// Calls fn(line) for every line of a spawn list that names an entry, without its line end ("\r\n"
// too); blank lines name no entry, wherever they stand.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    // The views passed to fn point into text, so fn must copy whatever it keeps. For "1,2\r\n
    // \n3,4" it is called with "1,2" and then "3,4"; the middle line holds only a space and is
    // passed over.
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        // A last line without a line end runs to the end of the text; begin then becomes size + 1,
        // which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") != std::string_view::npos) fn(line);
        begin = end + 1;
    }
}

// Adds the cut-scene slot to the level's map when it names a scene.
void addCutScene(LevelData& level, const char* slot, int sceneId) {
    // Scene 0 stands for no scene, so a slot missing from the map means that nothing plays there.
    if (sceneId != 0) level.cutScenes.emplace(slot, sceneId);
}

}  // namespace

std::vector<std::string> ResourceManager::splitLines(std::string_view text) {
    std::vector<std::string> kept;
    // Each line is copied into a string of its own, so the result may outlive the text.
    forEachLine(text, [&](std::string_view line) { kept.emplace_back(line); });
    return kept;
}

SpawnMob ResourceManager::parseMob(std::string_view line) {
    // The comma-separated pieces in order, as strsplit gives them (no piece after a final comma),
    // read as they are met: a level has hundreds of spawn lines.
    SpawnMob mob;
    // Held back until the number of pieces is known, because these two count only on a complete
    // line.
    int facing = 0, fireTime = 0;
    size_t count = 0;
    // An empty piece between two commas still counts, but a final comma adds none: it leaves begin
    // at the line's end, which stops the loop.
    for (size_t begin = 0; begin < line.size(); ++count) {
        size_t end = line.find(',', begin);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view piece = line.substr(begin, end - begin);
        switch (count) {
            case 0: mob.mobId = to_int(piece); break;
            case 1: mob.spawnPoint = to_int(piece); break;
            case 2: mob.mode = to_int(piece); break;
            case 3: mob.time = to_float(piece); break;
            case 4: facing = to_int(piece); break;
            case 5: fireTime = to_int(piece); break;
            default: break;
        }
        begin = end + 1;
    }
    // Facing and fire time are taken only from a line of exactly six pieces. "1001,2,0,1.5,1,3"
    // sets them to 1 and 3, also with a comma at the end; "1001,2,0,1.5,1" has five, so both keep
    // the record's defaults while the first four values are still used.
    if (count == 6) {
        mob.facing = facing;
        mob.fireTime = fireTime;
    }
    return mob;
}

std::vector<SpawnReactor> ResourceManager::parseReactos(std::string_view text) {
    std::vector<SpawnReactor> out;
    // Declared outside the callback so that one vector serves every line. Its views point into
    // text and are used up before the next line is split.
    std::vector<std::string_view> fields;
    forEachLine(text, [&](std::string_view line) {
        strsplit(line, ',', fields);
        SpawnReactor reactor;
        // Short lines are accepted: "7,3" gives prop 7 at point 3 with lotto -1, "7,3,12" sets
        // lotto to 12, and a line with only "7" gets spawn point 0.
        reactor.reactorId = fields.size() > 0 ? to_int(fields[0]) : 0;
        reactor.spawnPoint = fields.size() > 1 ? to_int(fields[1]) : 0;
        // A line without a drop table keeps the prop's own.
        reactor.lotto = fields.size() > 2 ? to_int(fields[2]) : -1;
        out.push_back(reactor);
    });
    return out;
}

void ResourceManager::fillSection(std::string_view text, const std::string& name, LevelData& level) {
    // Tested before parsing, so text for a section already present is not parsed for nothing.
    if (level.sections.count(name)) return;
    std::vector<SpawnMob> mobs;
    forEachLine(text, [&](std::string_view line) { mobs.push_back(parseMob(line)); });
    // Stored even when the text held no entry, so an empty section can be told from one whose
    // column was absent.
    level.sections.emplace(name, std::move(mobs));
}

void ResourceManager::loadLevelData() {
    const rapidjson::Value& doc = parseConfig("level.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kLevelFields, keys);
    // Slots for the spawn texts, which need parsing and so are read apart from the plain fields
    // bound above.
    int sectionKeys[std::size(kSectionNames)];
    for (size_t i = 0; i < std::size(kSectionNames); ++i) sectionKeys[i] = keys.add(kSectionNames[i]);
    const int reactorsKey = keys.add("reactors");
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        LevelData level;
        // The field table is written for LevelFields, so fillData must be given the address of
        // that base part and not of the LevelData as a whole.
        fillData(fields, static_cast<LevelFields*>(&level), keys);
        // The four slots are taken from members that fillData has just set, so these calls must
        // stay after it.
        addCutScene(level, LevelData::CUTSCENE1, level.cutScene1);
        addCutScene(level, LevelData::CUTSCENE2, level.cutScene2);
        addCutScene(level, LevelData::CUTSCENE3, level.cutScene3);
        addCutScene(level, LevelData::CUTSCENE4, level.cutScene4);
        for (size_t i = 0; i < std::size(kSectionNames); ++i) {
            const rapidjson::Value* text = keys[sectionKeys[i]];
            // A column that is missing or not text leaves its section out of the map.
            if (text && text->IsString())
                fillSection(std::string_view(text->GetString(), text->GetStringLength()), kSectionNames[i], level);
        }
        const rapidjson::Value* reactors = keys[reactorsKey];
        if (reactors && reactors->IsString())
            level.reactors = parseReactos(std::string_view(reactors->GetString(), reactors->GetStringLength()));
        // Levels and dungeons share this map and the first record of an id stays, so when both
        // tables use an id, the one loaded first wins.
        _levels.emplace(level.id, std::move(level));
    });
}

void ResourceManager::loadDungeonData() {
    const rapidjson::Value& doc = parseConfig("dungeon.json");
    json::TableKeys keys;
    // Slots bound one by one, because some columns go to members of another name: "lottoId" is
    // stored in lotto.
    const int id = keys.add("id"), name = keys.add("name"), mapID = keys.add("mapID"), bgm = keys.add("bgm"),
              maxMobNum = keys.add("maxMobNum"), timeLimit = keys.add("timeLimit"),
              gradeDieNum = keys.add("gradeDieNum"), gradePassTime = keys.add("gradePassTime"),
              gradeComboNum = keys.add("gradeComboNum"), gradeHpPct = keys.add("gradeHpPct"),
              lottoId = keys.add("lottoId"), lottoS = keys.add("lottoS"), cutScene1 = keys.add("cutScene1");
    int groups[20];
    for (int g = 0; g < 20; ++g) groups[g] = keys.add("group" + std::to_string(g));
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& e, size_t) {
        keys.read(e);
        LevelData level;
        level.id = json::getInt(keys[id]);
        // Unlike the level table, an element whose id reads as 0 is dropped.
        if (level.id == 0) return;
        level.name = json::getText(keys[name]);
        level.mapID = json::getInt(keys[mapID]);
        level.bgm = json::getInt(keys[bgm]);
        level.maxMobNum = json::getInt(keys[maxMobNum]);
        level.timeLimit = json::getFloat(keys[timeLimit]);
        level.gradeDieNum = json::getInt(keys[gradeDieNum]);
        level.gradePassTime = json::getInt(keys[gradePassTime]);
        level.gradeComboNum = json::getInt(keys[gradeComboNum]);
        level.gradeHpPct = json::getInt(keys[gradeHpPct]);
        level.lotto = json::getInt(keys[lottoId]);
        level.lottoS = json::getInt(keys[lottoS]);
        level.cutScene1 = json::getInt(keys[cutScene1]);
        addCutScene(level, LevelData::CUTSCENE1, level.cutScene1);
        for (int group : groups) {
            const rapidjson::Value* text = keys[group];
            // The first group that is missing or not text ends the list, so mobGroups has no
            // holes: with group0, group1 and group3 only two groups are kept. An empty text does
            // not end it; it adds a group without mobs.
            if (!text || !text->IsString()) break;
            // The reference is used only within this pass, before the next emplace_back can move
            // the groups.
            std::vector<SpawnMob>& mobs = level.mobGroups.emplace_back();
            forEachLine(std::string_view(text->GetString(), text->GetStringLength()),
                        [&](std::string_view line) { mobs.push_back(parseMob(line)); });
        }
        _levels.emplace(level.id, std::move(level));
    });
}

void ResourceManager::loadCutSceneData() {
    const rapidjson::Value& doc = parseConfig("cutScene.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kCutSceneFields, keys);
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        CutSceneData line;
        fillData(fields, &line, keys);
        _cutScenes[line.sceneId].emplace(line.linesId, std::move(line));
    });
}

void ResourceManager::loadLangData() {
    const rapidjson::Value& doc = parseConfig("lang.json");
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& e, size_t) {
        const rapidjson::Value* id = json::member(e, "id");
        const rapidjson::Value* content = json::member(e, "content");
        int key = 0;
        std::string text;
        // Both columns must be read successfully; otherwise a text with an unusable id would be
        // stored under key 0.
        if (!id || !content || !json::readInt(*id, key) || !json::readText(*content, text)) return;
        _lang.emplace(key, std::move(text));
    });
}

// Reads no table: it only puts the configuration back to its defaults.
void ResourceManager::loadFontData() { _fontConfig = FontConfig{}; }

const LevelData* ResourceManager::getLevelData(int id) const { return findRecord(_levels, id); }

const std::map<int, CutSceneData>* ResourceManager::getCutSceneData(int sceneId) const {
    return findRecord(_cutScenes, sceneId);
}

std::string ResourceManager::getLangData(int id) const {
    auto it = _lang.find(id);
    // An unknown id and a stored empty text look the same to the caller.
    return it == _lang.end() ? std::string() : it->second;
}

namespace {

struct CurrencyText {
    int itemId;
    int langId;
    const char* icon;
};

// Each row holds an item id, the language id of its name and its icon path. The names come from
// the language table, so only the icons are fixed here.
constexpr CurrencyText kCurrencies[] = {
    {2000, 18, "Icon/money.png"}, {2110, 19, "Icon/iron1.png"}, {2111, 20, "Icon/iron2.png"},
    {2100, 21, "Icon/soul1.png"}, {2101, 22, "Icon/soul2.png"},
};

const CurrencyText* currency(int itemId) {
    for (const CurrencyText& c : kCurrencies)
        if (c.itemId == itemId) return &c;
    // Null tells both callers below that the item is not one of these currencies; they must test
    // for it before using the row.
    return nullptr;
}

}  // namespace

std::string ResourceManager::getItemName(int itemId) const {
    const CurrencyText* c = currency(itemId);
    // Item 2110 gives language id 19 and so that entry's text. Other items look up -1, which
    // yields an empty name unless the language table has such an entry.
    return getLangData(c ? c->langId : -1);
}

std::string ResourceManager::getItemIconName(int itemId) const {
    const CurrencyText* c = currency(itemId);
    return c ? c->icon : "";
}

}  // namespace zol
