// The two rules every table states for itself: which of two elements with one id is kept, and
// whether only the first hundred elements are read.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TableFixture.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

// Describes one table well enough for the same two tests to run on it: how to load it, how to
// write an element it will keep, and how to read one number back.
struct TableCase {
    const char* file;
    std::function<void(ResourceManager&)> load;
    const char* idKey;  // the member that keys the table
    const char* extra;  // members every element needs to be kept at all
    // The "tag" (a number member) of the record stored under key, or -1 when there is none.
    std::function<int(const ResourceManager&, int)> tag;
};

// Appended to every level element, with its own leading comma as for each non-empty extra.
const char* const kLevelLines = R"(,"s1-1":"1,0,0,0")";

// A new table joins both tests by a row here. It also needs its member name in tagKey, and its
// file name in the sets of the tests if it replaces earlier elements or stops at a hundred.
std::vector<TableCase> tables() {
    return {
        {"skill.json", [](ResourceManager& r) { r.loadHeroSkillData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* s = r.getSkillData(id);
             return s ? s->attack : -1;
         }},
        {"comboAction.json", [](ResourceManager& r) { r.loadComboData(); }, "id", R"(,"skill1":1)",
         [](const ResourceManager& r, int id) {
             auto* c = r.getComboActionData(id);
             // skills counts from 0 while the members count from 1, so skills[1] is what tagKey
             // writes as "skill2". The extra text fills "skill1", the slot before it.
             return c ? c->skills[1] : -1;
         }},
        {"weapon.json", [](ResourceManager& r) { r.loadWeaponData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* w = r.getWeaponData(id);
             return w ? w->attack : -1;
         }},
        {"fashion.json", [](ResourceManager& r) { r.loadFashionData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* f = r.getFashionData(id);
             return f ? f->attack : -1;
         }},
        {"mob.json", [](ResourceManager& r) { r.loadMobData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* m = r.getMobData(id);
             return m ? m->ATK : -1;
         }},
        {"projectile.json", [](ResourceManager& r) { r.loadProjctileData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* p = r.getProjectileData(id);
             return p ? p->speed : -1;
         }},
        {"reactor.json", [](ResourceManager& r) { r.loadReactorData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* p = r.getReactorData(id);
             return p ? p->toughness : -1;
         }},
        {"lotto.json", [](ResourceManager& r) { r.loadLottoData(); }, "id",
         R"(,"itemId0":2000,"itemChance0":1)",
         [](const ResourceManager& r, int id) {
             // The extra text gives the pool one item with a chance, since a pool without a first
             // item is not kept and would read as -1.
             auto* l = r.getLottoData(id);
             return l ? l->type : -1;
         }},
        {"dailyGift.json", [](ResourceManager& r) { r.loadDailyGiftData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* d = r.getDailyData(id);
             return d ? d->num : -1;
         }},
        {"guide.json", [](ResourceManager& r) { r.loadGuideData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* g = r.getGuideData(id);
             return g ? g->introPos : -1;
         }},
        {"rank.json", [](ResourceManager& r) { r.loadRankData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             auto* k = r.getRankData(id);
             return k ? k->tuner : -1;
         }},
        {"fakeRank.json", [](ResourceManager& r) { r.loadFakeRankData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             // Read from the map by id, because getFakeRankData searches by rankId and rank, which
             // these elements do not set.
             auto it = r.fakeRanks().find(id);
             return it == r.fakeRanks().end() ? -1 : it->second.baseValue;
         }},
        {"level.json", [](ResourceManager& r) { r.loadLevelData(); }, "id", kLevelLines,
         [](const ResourceManager& r, int id) {
             auto* l = r.getLevelData(id);
             return l ? l->bgm : -1;
         }},
        {"dungeon.json", [](ResourceManager& r) { r.loadDungeonData(); }, "id", "",
         [](const ResourceManager& r, int id) {
             // Dungeons are fetched through the same getter as levels. The tests make a new
             // manager for each table, so a level record cannot answer for a dungeon.
             auto* l = r.getLevelData(id);
             return l ? l->bgm : -1;
         }},
        {"cutScene.json", [](ResourceManager& r) { r.loadCutSceneData(); }, "linesId", R"(,"sceneId":1)",
         [](const ResourceManager& r, int id) {
             // Cut scenes are nested: the scene comes first, then the line inside it. All elements
             // share sceneId 1, which makes linesId the key under test.
             auto* scene = r.getCutSceneData(1);
             // at throws for an absent key, so the line is counted first and a missing one becomes
             // -1 like in the other tables.
             if (!scene || !scene->count(id)) return -1;
             return scene->at(id).position;
         }},
    };
}

// Each element: the key, the needed members, and the tag under the member the tag getter reads.
const char* tagKey(const std::string& file) {
    // Each name must be the member that the table's tag getter reads back. If the two drift apart,
    // the getter returns a value the element never set and the tests fail.
    if (file == "skill.json" || file == "weapon.json" || file == "fashion.json") return "attack";
    if (file == "comboAction.json") return "skill2";
    if (file == "mob.json") return "ATK";
    if (file == "projectile.json") return "speed";
    if (file == "reactor.json") return "toughness";
    if (file == "lotto.json") return "type";
    if (file == "dailyGift.json") return "num";
    if (file == "guide.json") return "introPos";
    if (file == "rank.json") return "tuner";
    if (file == "fakeRank.json") return "baseValue";
    if (file == "cutScene.json") return "position";
    // Reached by level.json and dungeon.json. A new table without a line above also ends up here
    // and gets its tag written as "bgm".
    return "bgm";
}

// Builds one JSON object: skill.json with id 7 and tag 11 gives {"id":7,"attack":11}, and
// comboAction.json gives {"id":7,"skill1":1,"skill2":11}. The extra text is inserted as it is, so
// it has to be empty or start with a comma.
std::string element(const TableCase& t, int id, int tag) {
    std::string text = "{\"";
    text += t.idKey;
    text += "\":" + std::to_string(id);
    text += t.extra;
    text += ",\"";
    text += tagKey(t.file);
    text += "\":" + std::to_string(tag) + "}";
    return text;
}

TEST(RecordPolicyTest, TwoElementsWithOneIdKeepTheTablesChoice) {
    // The later element replaces the earlier one in these tables; elsewhere the first one stays.
    const std::set<std::string> laterWins = {"comboAction.json", "weapon.json", "projectile.json",
                                             "dailyGift.json",   "guide.json",  "rank.json",
                                             "fakeRank.json"};
    for (const TableCase& t : tables()) {
        SCOPED_TRACE(t.file);
        ResourceManager rm;
        std::string rows = "[";
        // Both elements have id 7 and differ only in the tag, 11 in the first and 22 in the
        // second, so the tag read back tells which one was kept.
        rows += element(t, 7, 11);
        rows += ',';
        rows += element(t, 7, 22);
        rows += ']';
        test::storeTables(rm, {{t.file, rows}});
        t.load(rm);
        // A table that kept neither element would give -1, which matches neither expected value,
        // so a failed load cannot pass.
        EXPECT_EQ(t.tag(rm, 7), laterWins.count(t.file) ? 22 : 11);
    }
}

TEST(RecordPolicyTest, SomeTablesReadOnlyTheirFirstHundredElements) {
    // Not the same set as in the test above: comboAction.json lets the later element win but has
    // no limit. The two rules are independent, and a table has to be placed in each set
    // separately.
    const std::set<std::string> limited = {"weapon.json", "projectile.json", "dailyGift.json",
                                           "guide.json",  "rank.json",       "fakeRank.json"};
    for (const TableCase& t : tables()) {
        SCOPED_TRACE(t.file);
        std::string rows = "[";
        // 101 elements is one more than the limit. The tag equals the id, so a hit also proves
        // that the right record was found.
        for (int i = 1; i <= 101; ++i) {
            if (i > 1) rows += ',';
            rows += element(t, i, i);
        }
        ResourceManager rm;
        test::storeTables(rm, {{t.file, rows + "]"}});
        t.load(rm);
        // Element 100 has to be there in every table, limited or not. This also keeps the -1 below
        // from passing merely because nothing was loaded.
        EXPECT_EQ(t.tag(rm, 100), 100);
        EXPECT_EQ(t.tag(rm, 101), limited.count(t.file) ? -1 : 101);
    }
}

}  // namespace
}  // namespace zol
