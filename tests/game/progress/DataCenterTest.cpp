/*
 * Exercises DataCenter on a real file in a temporary folder: sections are loaded into JSON
 * documents, changed there, and written back by a flush. Three views are compared throughout: the
 * cached document, the text a separate connection reads from the file, and the events raised by
 * each write. Several tests compare whole section texts, so the order of members counts, above all
 * the endMark that closes each section. DataCenter is a singleton, so the fixture has to close it
 * before the folder is removed and the next test begins.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/EventUI.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/RefPtr.h"
#include "progress/DataCenter.h"

namespace {

using zol::DataCenter;
using zol::EventUI;

// Compared as text, so a member added to a new hero, or moved, has to be changed here too.
const char* const NEW_HERO =
    R"({"level":1,"weaponId":0,"fashionId":0,"levelProgress":0,"levelPass":0,"maxCombo":0,"totalExp":0,)"
    R"("weapons":[],"skills":[],"fashions":[],"levelRecords":[],"money":0,"iron1":0,"iron2":0,"soul1":0,)"
    R"("soul2":0,"dailyGiftStart":0,"dailyGiftGetted":0,"endMark":0})";

// A save store in a fresh folder, and every data event it raises.
class DataCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // folder.
        _dir = std::filesystem::temp_directory_path() /
               ("zol-datacenter-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run may carry the same
        // name.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // The callback captures the fixture, which is why the listener must be off the dispatcher
        // before the fixture goes. The RefPtr keeps it alive when the autorelease pool is drained.
        _listener = zol::EventListenerUI::create([this](EventUI* event) {
            events.emplace_back(int(event->dataType), event->value.asInt());
        });
        dispatcher()->addEventListenerWithFixedPriority(_listener.get(), 1);
    }
    void TearDown() override {
        dispatcher()->removeEventListener(_listener.get());
        _listener = nullptr;
        engine::AutoreleasePool::instance().clear();
        center().close();
        std::filesystem::remove_all(_dir);
    }

    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    static DataCenter& center() { return DataCenter::instance(); }
    std::string dbPath() const { return (_dir / DataCenter::DB_NAME).string(); }
    bool open() { return center().initDB(dbPath()); }

    // What a second connection sees in the file.
    std::string stored(const std::string& key) {
        // A connection of its own sees what was flushed and nothing of the cached documents.
        auto store = engine::KeyValueStore::open(dbPath());
        return store ? store->get(key) : "<no store>";
    }
    void store(const std::string& key, const std::string& text) {
        auto store = engine::KeyValueStore::open(dbPath());
        // A failed ASSERT leaves this helper but not the calling test, which would go on with the
        // old text.
        ASSERT_TRUE(store && store->set(key, text));
    }
    // The member must exist, since rapidjson asserts on a missing one. The reference points into
    // the cached document, so take it again after a write that may add members or elements.
    const rapidjson::Value& hero(const char* key) { return (*center().getCacheDoc(DataCenter::SECTION_HERO))[key]; }

    std::vector<std::pair<int, int>> events;  // (data type, payload)

private:
    std::filesystem::path _dir;
    engine::RefPtr<zol::EventListenerUI> _listener;
};

TEST_F(DataCenterTest, FirstStartCreatesAndStoresEverySectionButItems) {
    ASSERT_TRUE(open());
    EXPECT_EQ(stored("Hero"), NEW_HERO);
    EXPECT_EQ(stored("Achieve"), R"({"achieveRecords":[],"endMark":0})");
    EXPECT_EQ(stored("Leaderboard"), R"({"leaderBoardRecords":[],"endMark":0})");
    EXPECT_EQ(stored("Guide"), R"({"guideRecords":[],"endMark":0})");
    EXPECT_EQ(stored("Suit"), R"({"suitRecords":[],"endMark":0})");
    EXPECT_EQ(stored("Items"), "");
    EXPECT_EQ(center().getCacheDoc(DataCenter::SECTION_ITEMS), nullptr);
    // The new sections were flushed during initDB, so nothing is left to write.
    EXPECT_FALSE(center().isDirty(DataCenter::SECTION_HERO));
}

TEST_F(DataCenterTest, WritesReplaceInPlaceRaiseTheirEventAndReachTheFileOnlyAtFlush) {
    ASSERT_TRUE(open());
    center().setCache(DataCenter::SECTION_HERO, "money", 350);
    center().setCache(DataCenter::SECTION_HERO, "level", 7);
    EXPECT_EQ(hero("money").GetInt(), 350);
    // For plain hero members the payload is the new value, and events arrive in the order of the
    // writes.
    const std::vector<std::pair<int, int>> expected = {{EventUI::DATA_CASH, 350}, {EventUI::DATA_HERO_LEVEL, 7}};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(center().isDirty(DataCenter::SECTION_HERO));
    EXPECT_EQ(stored("Hero"), NEW_HERO);

    ASSERT_TRUE(center().flush(false));
    EXPECT_FALSE(center().isDirty(DataCenter::SECTION_HERO));
    ASSERT_TRUE(open());
    EXPECT_EQ(hero("money").GetInt(), 350);
    EXPECT_EQ(hero("level").GetInt(), 7);
}

TEST_F(DataCenterTest, ExistingMembersKeepIntsBooleansAndTextAndOtherwiseBecomeDoubles) {
    ASSERT_TRUE(open());
    // 2.5 is exact as float and as double, so widening it does not disturb the comparison.
    center().setCache(DataCenter::SECTION_HERO, "money", 2.5f);
    EXPECT_TRUE(hero("money").IsDouble());
    EXPECT_DOUBLE_EQ(hero("money").GetDouble(), 2.5);
    center().setCache(DataCenter::SECTION_HERO, "money", true);
    EXPECT_TRUE(hero("money").IsBool());
    center().setCache(DataCenter::SECTION_HERO, "money", "12");
    EXPECT_STREQ(hero("money").GetString(), "12");
    // The member held text just before, so its kind follows the value being written and not the
    // one it replaces.
    center().setCache(DataCenter::SECTION_HERO, "money", 12);
    EXPECT_TRUE(hero("money").IsInt());
}

TEST_F(DataCenterTest, MembersAfterTheEndMarkAreIgnoredAndNewMembersNeverLandBehindIt) {
    store("Hero", R"({"level":4,"fashionId":0,"endMark":0,"money":999})");
    ASSERT_TRUE(open());
    EXPECT_FALSE(center().getCacheDoc(DataCenter::SECTION_HERO)->HasMember("money"));

    center().setCache(DataCenter::SECTION_HERO, "money", 40);
    ASSERT_TRUE(center().flush(false));
    // The new money stands in front of endMark; appended behind it, it would be ignored at the
    // next load just as the 999 was. The text already had a fashionId, and no fashions list is
    // added to it.
    EXPECT_EQ(stored("Hero"), R"({"level":4,"fashionId":0,"money":40,"endMark":0})");
    ASSERT_TRUE(open());
    EXPECT_EQ(hero("money").GetInt(), 40);
}

TEST_F(DataCenterTest, SavesFromBeforeCostumesGainThemAndKeepMembersWrittenLater) {
    // No costume members and no end mark: written by an early version.
    store("Hero", R"({"level":9,"money":5})");
    ASSERT_TRUE(open());
    center().setCache(DataCenter::SECTION_HERO, "totalExp", 77);  // absent in that save
    ASSERT_TRUE(center().flush(false));
    // The order shows the steps: the two stored members, the costume members added on loading,
    // then totalExp from setCache, with the mark still last. Without that mark staying last,
    // totalExp would be lost on the next start.
    EXPECT_EQ(stored("Hero"), R"({"level":9,"money":5,"fashions":[],"fashionId":0,"totalExp":77,"endMark":0})");
    ASSERT_TRUE(open());
    EXPECT_EQ(hero("totalExp").GetInt(), 77);
}

TEST_F(DataCenterTest, UnreadableSectionsAreKeptAsideWithoutOverwritingEarlierOnesAndStartAfresh) {
    // A text cut short, and two that are valid JSON but no object: all three count as unreadable,
    // because a section has to be an object.
    const char* const unreadable[] = {"{\"level\":3", "[1,2,3]", "42"};
    for (const char* text : unreadable) {
        // The store is closed first, so that the text is replaced while DataCenter does not hold
        // the file.
        center().close();
        store("Achieve", text);
        ASSERT_TRUE(open()) << text;
        EXPECT_EQ(stored("Achieve"), R"({"achieveRecords":[],"endMark":0})") << text;
    }
    // Each start takes the next free number, so the first text survives the two later failures.
    EXPECT_EQ(stored("Achieve.unreadable.1"), unreadable[0]);
    EXPECT_EQ(stored("Achieve.unreadable.2"), unreadable[1]);
    EXPECT_EQ(stored("Achieve.unreadable.3"), unreadable[2]);
}

TEST_F(DataCenterTest, RecordsAreMatchedByIdAndReplacedOrAppended) {
    ASSERT_TRUE(open());
    center().setAchieve(3, 1, 0);
    // Same id as the record before, so value 1 and param 0 give way to 5 and 2 in the same
    // element; id 4 then appends a second one.
    center().setAchieve(3, 5, 2);
    center().setAchieve(4, 1, 1);
    center().setGuide(10, 1, 0);
    center().setLeaderBoard(1201, 300, 1);
    ASSERT_TRUE(center().flush(false));
    EXPECT_EQ(stored("Achieve"),
              R"({"achieveRecords":[{"id":3,"value":5,"param":2},{"id":4,"value":1,"param":1}],"endMark":0})");
    EXPECT_EQ(stored("Guide"), R"({"guideRecords":[{"id":10,"value":1,"param":0}],"endMark":0})");
    EXPECT_EQ(stored("Leaderboard"), R"({"leaderBoardRecords":[{"id":1201,"value":300,"param":1}],"endMark":0})");
    // Records announce their id, not their value, and a replacement raises an event like a first
    // write does: hence 3 twice.
    const std::vector<std::pair<int, int>> expected = {{EventUI::DATA_ACHIEVE, 3},
                                                       {EventUI::DATA_ACHIEVE, 3},
                                                       {EventUI::DATA_ACHIEVE, 4},
                                                       {EventUI::DATA_GUIDE, 10},
                                                       {EventUI::DATA_LEADERBOARD, 1201}};
    EXPECT_EQ(events, expected);
}

TEST_F(DataCenterTest, ChainsAndLevelRecordsUpdateTheirElementOrAppendOne) {
    ASSERT_TRUE(open());
    center().setChainCache(DataCenter::CHAIN_WEAPON, 8000000, 8000000);
    // The second argument is the chain's fixed key and the third the step reached. The key 8000000
    // matches the element above, so its id becomes 8000003 and no second weapon is added.
    center().setChainCache(DataCenter::CHAIN_WEAPON, 8000000, 8000003);
    center().setChainCache(DataCenter::CHAIN_SKILL, 10100, 10100);
    center().setChainCache(DataCenter::CHAIN_FASHION, 92001, 92002);
    center().setLevelRecord({5, 2, 31, 61.5f});
    center().setLevelRecord({5, 1, 40, 55.25f});
    // Taken after the last write, because appending to a rapidjson array can move its elements.
    const auto& weapons = hero("weapons");
    ASSERT_EQ(weapons.Size(), 1u);
    EXPECT_EQ(weapons[0]["id"].GetInt(), 8000003);
    EXPECT_EQ(hero("skills")[0]["chain"].GetInt(), 10100);
    EXPECT_EQ(hero("fashions")[0]["id"].GetInt(), 92002);
    const auto& records = hero("levelRecords");
    ASSERT_EQ(records.Size(), 1u);
    EXPECT_EQ(records[0]["grade"].GetInt(), 1);
    EXPECT_EQ(records[0]["maxCombo"].GetInt(), 40);
    EXPECT_TRUE(records[0]["time"].IsDouble());
    EXPECT_DOUBLE_EQ(records[0]["time"].GetDouble(), 55.25);
    // Chains announce their key and not the step reached: the costume stored as 92002 is reported
    // as 92001.
    const std::vector<std::pair<int, int>> expected = {
        {EventUI::DATA_WEAPON_LEVEL, 8000000}, {EventUI::DATA_WEAPON_LEVEL, 8000000},
        {EventUI::DATA_SKILL_LEVEL, 10100},    {EventUI::DATA_FASHION_LEVEL, 92001},
        {EventUI::DATA_LEVEL_RECORD, 5},       {EventUI::DATA_LEVEL_RECORD, 5}};
    EXPECT_EQ(events, expected);
}

TEST_F(DataCenterTest, WithoutAStoreTheGameRunsInMemoryAndALaterFlushStoresWhatWasKept) {
    const std::string late = dbPath() + ".d/zol.db";  // its folder does not exist yet
    // A failed open still leaves usable new sections in memory, so a caller may carry on after
    // false.
    EXPECT_FALSE(center().initDB(late));
    ASSERT_NE(center().getCacheDoc(DataCenter::SECTION_HERO), nullptr);
    center().setCache(DataCenter::SECTION_HERO, "money", 10);
    EXPECT_EQ(hero("money").GetInt(), 10);
    // A flush that fails must leave the section marked as changed, or the 10 would never be
    // written.
    EXPECT_FALSE(center().flush(false));
    EXPECT_TRUE(center().isDirty(DataCenter::SECTION_HERO));

    std::filesystem::create_directories(dbPath() + ".d");
    // No new initDB is needed: the flush itself opens the store at the path given earlier, now
    // that the folder exists.
    ASSERT_TRUE(center().flush(false));
    center().close();
    auto file = engine::KeyValueStore::open(late);
    ASSERT_TRUE(file);
    // The comma belongs to the search, so that 100 or 105 would not pass for 10.
    EXPECT_NE(file->get("Hero").find("\"money\":10,"), std::string::npos);
    // Guide was never written to by the test, yet it is stored too: sections created without a
    // store wait for the flush like changed ones.
    EXPECT_EQ(file->get("Guide"), R"({"guideRecords":[],"endMark":0})");
}

}  // namespace
