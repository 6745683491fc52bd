/*
 * Looks for references between the loaded game tables that lead nowhere and collects each as a
 * problem row instead of stopping at it. The data flows one way: the checks read rows through the
 * resource manager, look up the ids those rows name, and append to one shared problem list, in the
 * order the checks run. Two sorts of check complement each other: loops over existing rows find
 * bad references inside the tables, while fixed id lists find rows that the game asks for by
 * number and that no loop over existing rows could miss. No check uses the result of another, so
 * each can also be called alone.
 */
#include "DataCheck.h"

#include <rapidjson/document.h>

#include <set>

#include "app/Utils.h"
#include "data/JsonRead.h"
#include "data/ResourceManager.h"

namespace zol::datacheck {

namespace {

// Builds the label that a problem carries as its place, so row("level", 12) gives "level 12".
std::string row(const char* table, int id) { return std::string(table) + " " + std::to_string(id); }

// Behaviour templates the mob AI knows.
bool knownTemplate(int id) { return (id >= 1 && id <= 8) || id == 10 || id == 11; }

// Items a reward can hand out; pickups exist for exactly these.
bool knownItem(int id) { return getItemIconName(id) != nullptr; }
// Currencies: the daily-gift panel shows their icons.
bool knownCurrency(int id) { return id == 2000 || id == 2100 || id == 2101 || id == 2110 || id == 2111; }

// Speaker keys the dialogue panel has a name and a portrait for.
bool knownSpeaker(const std::string& key) {
    // Built on the first call and kept for later ones. Keys must match whole and in case, and an
    // empty key is not in the set, so a dialogue line without a speaker is reported too.
    static const std::set<std::string> speakers = {"hero", "girl", "heroine", "boss1", "boss2", "boss3", "boss4"};
    return speakers.count(key) != 0;
}

// The skill ids of a mob's "skillId" text.
std::vector<int> mobSkills(const MobData& mob) {
    std::vector<std::string> pieces;
    strsplit(mob.skillId, ',', pieces);
    std::vector<int> ids;
    // Empty pieces are skipped before conversion, so a mob with an empty skill text yields no ids
    // instead of a bogus one that would be reported as a missing skill.
    for (const std::string& piece : pieces)
        if (!piece.empty()) ids.push_back(to_int(piece));
    return ids;
}

// Compares parsed numbers rather than searching the text, so an id such as 120047 does not count
// as 20047. The text is split again on each call.
bool hasSkill(const MobData& mob, int skill) {
    for (int id : mobSkills(mob))
        if (id == skill) return true;
    return false;
}

}  // namespace

const std::vector<int>& DataCheck::usedLangIds() {
    // The lambda runs once, on the first call. Later calls return a reference to the same vector,
    // which lives until the program ends.
    static const std::vector<int> ids = [] {
        std::vector<int> v = {11,  26,  29,  42,  43,  44,  45,  46,  47,  48,  49,  50,  52,  68,
                              70,  71,  74,  86,  87,  88,  89,  90,  93,  99,  100, 102, 103, 108,
                              111, 117, 118, 119, 123, 128, 142, 143, 145, 149};
        // Both ends are included: range(7, 8) adds 7 and 8, and range(10, 10) adds just 10.
        auto range = [&](int from, int to) {
            for (int i = from; i <= to; ++i) v.push_back(i);
        };
        range(0, 5);      // level select captions, grade texts
        range(7, 8);      // result panel
        range(10, 10);
        range(12, 23);    // upgrade menu and the currency names 18 to 22
        range(53, 59);    // dialogue panel
        range(61, 65);    // daily gift days
        range(81, 85);    // rank tier captions
        range(94, 98);    // chapter subtitles
        range(132, 140);  // info panel
        // Going through a set sorts the ids and drops repeats, so an id that is added both singly
        // and by a range still leads to one problem, not two.
        std::set<int> unique(v.begin(), v.end());
        return std::vector<int>(unique.begin(), unique.end());
    }();
    return ids;
}

void DataCheck::report(std::string kind, std::string where, std::string what) {
    _problems.push_back({std::move(kind), std::move(where), std::move(what)});
}

// The kind must equal the text passed to report() exactly. The list is searched from the start
// each time.
bool DataCheck::hasKind(const std::string& kind) const {
    for (const Problem& p : _problems)
        if (p.kind == kind) return true;
    return false;
}

// Zero means that the row hands out no pool and passes. Any other id, negative ones included, must
// have a row.
void DataCheck::requireLotto(int id, const std::string& where) {
    if (id != 0 && !_rm.getLottoData(id)) report("lotto", where, "names lotto pool " + std::to_string(id));
}

// Works on the stored text of each table, not on its parsed rows. A table can give two problems
// here: one for its absence from the preload list and one for its content.
void DataCheck::checkTables() {
    std::vector<std::string> listed;
    strsplit(_rm.getPreLoadConfig(0), '|', listed);
    // Whole names are compared, so a table whose name is merely part of a longer listed name still
    // counts as not listed.
    const std::set<std::string> listedSet(listed.begin(), listed.end());
    for (const std::string& file : ResourceManager::tableFileNames()) {
        // Cuts off the five characters of ".json", since the preload list holds bare names:
        // "dailyGift.json" becomes "dailyGift". Each table file name therefore has to end in that
        // extension.
        const std::string stem = file.substr(0, file.size() - 5);
        if (!listedSet.count(stem)) report("table", "preLoad.json", "entry 0 does not list " + stem);
        const std::string text = _rm.getConfigData(file);
        if (text.empty()) {
            report("table", file, "missing from the data package");
            // Without this, a missing table would also be reported as invalid JSON.
            continue;
        }
        rapidjson::Document doc;
        if (!json::parseTable(text, doc)) {
            report("table", file, "is not valid JSON");
        } else if (!doc.IsArray() || doc.Empty()) {
            report("table", file, "is not a non-empty array");
        }
    }
}

// Follows references one step at a time: mob to skill, skill to projectile, weapon to combo, combo
// to skill. A missing projectile is thus reported once against the skill that fires it, not again
// for each mob that has the skill. The fixed id lists at the end cover rows that no table row
// needs to name.
void DataCheck::checkBattleTables() {
    for (const auto& [id, mob] : _rm.mobs()) {
        const std::string where = row("mob", id);
        if (id == 0) report("mob", where, "has no id");
        if (!knownTemplate(mob.templateID)) report("mob", where, "behaviour template " + std::to_string(mob.templateID));
        if (mob.AILevel < 1) report("mob", where, "AILevel below 1");
        if (mob.avatar.empty()) report("mob", where, "has no avatar");
        for (int skill : mobSkills(mob))
            if (!_rm.getSkillData(skill)) report("skill", where, "names skill " + std::to_string(skill));
        // The summoning skill makes two mobs of the summoned families, by the caster's last two digits.
        if (hasSkill(mob, 20047))
            for (int family : {11300, 11400})
                if (!_rm.getMobData(family + id % 100))
                    report("summon", where, "summons mob " + std::to_string(family + id % 100) + ", which has no row");
        requireLotto(mob.lottoId, where);
    }
    for (const auto& [id, skill] : _rm.skills()) {
        // A skill has four act slots, numbered from 0 in the message. A projectile of 0 means that
        // the act fires none.
        for (int j = 0; j < 4; ++j) {
            const int projectile = skill.acts[j].projectile;
            if (projectile != 0 && !_rm.getProjectileData(projectile))
                report("projectile", row("skill", id), "act " + std::to_string(j) + " fires projectile " +
                                                           std::to_string(projectile));
        }
    }
    for (const auto& [id, combo] : _rm.combos())
        for (int i = 0; i < combo.count; ++i)
            if (!_rm.getSkillData(combo.skills[i]))
                report("skill", row("comboAction", id), "names skill " + std::to_string(combo.skills[i]));
    for (const auto& [id, weapon] : _rm.weapons())
        if (!_rm.getComboActionData(weapon.combo))
            report("combo", row("weapon", id), "names combo " + std::to_string(weapon.combo));
    for (const auto& [id, reactor] : _rm.reactors()) requireLotto(reactor.lottoId, row("reactor", id));

    // What the hero starts with and the chains the menus list, and the skills the behaviours name.
    for (int skill : {10100, 10200, 10300, 10400})
        if (!_rm.getSkillData(skill)) report("skill", "hero", "has no skill " + std::to_string(skill));
    for (int skill : {20010, 20011, 20012, 20013, 20014, 20015, 20020, 20021, 20047, 20257})
        if (!_rm.getSkillData(skill)) report("skill", "behaviours", "name missing skill " + std::to_string(skill));
    for (int weapon : {8000000, 8000100, 8000200})
        if (!_rm.getWeaponData(weapon)) report("weapon", "hero", "has no weapon " + std::to_string(weapon));
    for (int fashion : {92001, 91001, 90001})
        if (!_rm.getFashionData(fashion)) report("fashion", "hero", "has no costume " + std::to_string(fashion));
    // The message gives the number of rows found. More than 100 is accepted.
    if (_rm.playerPropCount() < 100)
        report("table", "playerProps.json", "has " + std::to_string(_rm.playerPropCount()) + " of 100 levels");
}

void DataCheck::checkLevels() {
    for (const auto& [id, level] : _rm.levels()) {
        const std::string where = row("level", id);
        // A link of 0 marks a level with its own data. Any other value must name a level that is
        // itself unlinked, so links go one step deep. If 30 links to 12 and 12 links to 5, level
        // 30 is reported; a level that links to itself is caught by the same test.
        if (level.link != 0) {
            const LevelData* linked = _rm.getLevelData(level.link);
            if (!linked) {
                report("link", where, "links to missing level " + std::to_string(level.link));
            } else if (linked->link != 0) {
                report("link", where, "links to level " + std::to_string(level.link) + ", which links on");
            }
        }
        for (const auto& [slot, scene] : level.cutScenes)
            if (!_rm.getCutSceneData(scene)) report("cutScene", where, slot + " names cut scene " + std::to_string(scene));
        // Shared by the named sections and the numbered groups; the part text tells them apart in
        // the message. Two spawns of the same missing mob give two problems.
        auto checkSpawns = [&](const std::vector<SpawnMob>& spawns, const std::string& part) {
            for (const SpawnMob& spawn : spawns)
                if (!_rm.getMobData(spawn.mobId))
                    report("mob", where, part + " spawns mob " + std::to_string(spawn.mobId));
        };
        for (const auto& [name, spawns] : level.sections) checkSpawns(spawns, name);
        for (size_t g = 0; g < level.mobGroups.size(); ++g) checkSpawns(level.mobGroups[g], "group" + std::to_string(g));
        for (const SpawnReactor& prop : level.reactors) {
            if (!_rm.getReactorData(prop.reactorId))
                report("reactor", where, "places reactor " + std::to_string(prop.reactorId));
            // A prop can name a pool of its own; values of 0 or below are passed over here, before
            // requireLotto() would look them up.
            if (prop.lotto > 0) requireLotto(prop.lotto, where + " reactor " + std::to_string(prop.reactorId));
        }
        requireLotto(level.lotto, where);
        requireLotto(level.lottoS, where);
        // Ids whose hundreds pick no dungeon class play as story levels.
        const int kind = id / 100;
        if (level.link == 0 && (kind < 10 || kind > 13)) checkFinish(id, level);
    }
    // The loop above sees just the levels that exist, so gaps in the story from 1 to 25 have to be
    // found by counting.
    for (int id = 1; id <= 25; ++id)
        if (!_rm.getLevelData(id)) report("level", "story", "has no level " + std::to_string(id));
    // The level select opens hard (1000 + i) and nightmare (1100 + i) dungeons, the rank list 1200 + tier.
    for (int base : {1000, 1100, 1200})
        for (int i = 0; i < 5; ++i)
            if (!_rm.getLevelData(base + i)) report("level", "dungeons", "has no dungeon " + std::to_string(base + i));
}

// Expects a level that is not linked and plays as a story level; checkLevels() selects these
// before calling.
void DataCheck::checkFinish(int id, const LevelData& level) {
    const std::string where = row("level", id);
    // A story level is won only by killing arg2 mobs of kind arg1: a kind it never spawns never ends it.
    if (level.condType != 1) {
        report("finish", where, "finish condition " + std::to_string(level.condType) + " never ends a story level");
        // With another condition type arg1 and arg2 are not a mob and a kill count, so comparing
        // them with the spawns would mean nothing.
        return;
    }
    // Adds up the spawns of the wanted mob over all sections; the mob groups are not counted. With
    // arg2 at 10 and sections that spawn it 4 and 5 times, the sum of 9 falls short and the level
    // is reported. A target below 1 is reported whatever the sum.
    int spawned = 0;
    for (const auto& [name, spawns] : level.sections)
        for (const SpawnMob& spawn : spawns) spawned += spawn.mobId == level.arg1;
    if (spawned < level.arg2 || level.arg2 < 1)
        report("finish", where, "needs " + std::to_string(level.arg2) + " kills of mob " + std::to_string(level.arg1) +
                                    ", spawns " + std::to_string(spawned));
}

void DataCheck::checkProgressTables() {
    for (const auto& [id, pool] : _rm.lottos())
        for (int i = 0; i < pool.itemCount; ++i)
            if (!knownItem(pool.items[i].itemId))
                report("item", row("lotto", id), "gives unknown item " + std::to_string(pool.items[i].itemId));
    for (const auto& [id, gift] : _rm.dailyGifts())
        if (!knownCurrency(gift.itemId))
            report("item", row("dailyGift", id), "gives " + std::to_string(gift.itemId) + ", not a currency");
    // Days count from 0, so the five gifts are rows 0 to 4.
    for (int day = 0; day < 5; ++day)
        if (!_rm.getDailyData(day)) report("dailyGift", "dailyGift.json", "has no gift " + std::to_string(day));

    for (const auto& [id, guide] : _rm.guides()) {
        const std::string where = row("guide", id);
        if (guide.nextId != 0 && !_rm.getGuideData(guide.nextId))
            report("guide", where, "continues with missing step " + std::to_string(guide.nextId));
        // Walk the chain: it must reach a step without successor before it repeats itself.
        std::set<int> seen = {id};
        for (const GuideData* step = &guide; step && step->nextId != 0; step = _rm.getGuideData(step->nextId)) {
            if (!seen.insert(step->nextId).second) {
                report("guide", where, "chain never ends (step " + std::to_string(step->nextId) + " repeats)");
                break;
            }
        }
    }
    for (int id : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 21, 101, 102, 104})
        if (!_rm.getGuideData(id)) report("guide", "game", "starts missing guide step " + std::to_string(id));

    if (!_rm.getLottoData(7000)) report("lotto", "game", "draws missing lotto pool 7000");

    std::set<int> achievements;
    for (const Achievement* a : _rm.getAchievementRecords()) {
        achievements.insert(a->id);
        // The three targets must be positive and strictly rising: 10, 50, 100 passes, while 10,
        // 10, 100 is reported.
        if (!(0 < a->level1 && a->level1 < a->level2 && a->level2 < a->level3))
            report("achievement", row("achievement", a->id), "targets do not rise: " + std::to_string(a->level1) +
                                                                ", " + std::to_string(a->level2) + ", " +
                                                                std::to_string(a->level3));
        // The achievement list shows the description with "{0}" replaced by the next target.
        if (a->name.empty() || a->desc.find("{0}") == std::string::npos)
            report("achievement", row("achievement", a->id), "needs a name and a description with {0}");
    }
    for (int id = 1; id <= 24; ++id)
        if (!achievements.count(id)) report("achievement", "game", "counts missing achievement " + std::to_string(id));

    // Rank battle of tier t: rank record t scores it, record t - 1 guards it, level 1200 + t is fought.
    for (int tier = 0; tier < 5; ++tier)
        if (!_rm.getRankData(tier)) report("rank", "game", "has no rank tier " + std::to_string(tier));
    for (int rank = 1; rank <= 50; ++rank)
        if (!_rm.getFakeRankData(0, rank)) report("rank", "fakeRank.json", "lists nobody at rank " + std::to_string(rank));
}

void DataCheck::checkLangTexts() {
    for (int id : usedLangIds())
        if (!_rm.langTexts().count(id)) report("lang", "game", "shows missing language text " + std::to_string(id));
    // Texts whose users fill in a number.
    for (int id : {26, 42, 52}) {
        auto it = _rm.langTexts().find(id);
        // An absent text is skipped here, since these three ids are also in usedLangIds() and the
        // loop above has reported it.
        if (it != _rm.langTexts().end() && it->second.find("|0|") == std::string::npos)
            report("lang", row("lang", id), "lacks the placeholder |0|");
    }
    for (const auto& [scene, lines] : _rm.cutScenes())
        for (const auto& [number, line] : lines)
            if (!knownSpeaker(line.charName))
                report("cutScene", row("cutScene", scene), "line " + std::to_string(number) + " speaker \"" +
                                                               line.charName + "\" is unknown to the dialogue");
}

// The lookup must hold a function, as calling an empty std::function throws. It is asked once per
// unlinked level, so a map shared by several levels is looked up several times.
void DataCheck::checkMaps(const MapLookup& maps) {
    for (const auto& [id, level] : _rm.levels()) {
        if (level.link != 0) continue;  // plays the linked record, checked on its own
        const std::string where = row("level", id);
        const std::optional<MapSpawnPoints> points = maps(level.mapID);
        if (!points) {
            report("map", where, "map " + std::to_string(level.mapID) + " does not exist");
            // The spawn point tests below read the counts of the map, so they cannot run without
            // it.
            continue;
        }
        const auto mapID = level.mapID;  // clang before 16 cannot capture a structured binding
        auto checkSpawns = [&](const std::vector<SpawnMob>& list, const std::string& part) {
            for (const SpawnMob& spawn : list)
                if (spawn.spawnPoint < 0 || spawn.spawnPoint >= points->mobPoints)
                    report("spawnPoint", where,
                           part + " uses mob spawn point " + std::to_string(spawn.spawnPoint) + " of map " +
                               std::to_string(mapID) + ", which has " + std::to_string(points->mobPoints));
        };
        for (const auto& [name, list] : level.sections) checkSpawns(list, name);
        for (size_t g = 0; g < level.mobGroups.size(); ++g) checkSpawns(level.mobGroups[g], "group" + std::to_string(g));
        // Props index the map's item points, which are numbered separately from the mob points.
        for (const SpawnReactor& prop : level.reactors)
            if (prop.spawnPoint < 0 || prop.spawnPoint >= points->itemPoints)
                report("spawnPoint", where,
                       "reactor " + std::to_string(prop.reactorId) + " uses item spawn point " +
                           std::to_string(prop.spawnPoint) + " of map " + std::to_string(level.mapID) +
                           ", which has " + std::to_string(points->itemPoints));
    }
}

// A null lookup leaves out the map check and keeps all others. The problem list is not emptied
// first, so a second call on the same object adds the same problems again.
void DataCheck::checkAll(const MapLookup* maps) {
    checkTables();
    checkBattleTables();
    checkLevels();
    checkProgressTables();
    checkLangTexts();
    if (maps) checkMaps(*maps);
}

}  // namespace zol::datacheck
