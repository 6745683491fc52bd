/*
 * Tests the hero's saved state: what a first start grants, how gains, costs, upgrades and gifts
 * change it, and how damaged saves are read. Most tests put a hero text into a temporary save,
 * start a HeroInfo on it, act, and then compare the getters with the text in the file. Changes go
 * through DataCenter's cached section; some operations flush at once, others wait, and swapping
 * equipment does not reach the cache at all. Reading also repairs: a value out of range is
 * corrected in the getter and in the file.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <memory>
#include <string>

#include "ProgressTables.h"
#include "TempSaveStore.h"
#include "app/ActionCaster.h"
#include "data/ResourceManager.h"
#include "progress/AchievementManager.h"
#include "progress/DataCenter.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"

namespace {

using zol::DataCenter;
using zol::HeroInfo;

// A hero text as an older or damaged save may hold it: the new hero's members, those given in
// `replaced` (members of an object text without its braces) put in their place or added.
std::string heroText(const std::string& replaced) {
    rapidjson::Document doc;
    doc.Parse(
        R"({"level":1,"weaponId":0,"fashionId":0,"levelProgress":0,"levelPass":0,"maxCombo":0,)"
        R"("totalExp":0,"weapons":[],"skills":[],"fashions":[],"levelRecords":[],"money":0,)"
        R"("iron1":0,"iron2":0,"soul1":0,"soul2":0,"dailyGiftStart":0,"dailyGiftGetted":0,"endMark":0})");
    // Both documents share one allocator, so values can be moved into doc and stay valid after
    // changes is gone.
    rapidjson::Document changes(&doc.GetAllocator());
    changes.Parse(("{" + replaced + "}").c_str());
    EXPECT_TRUE(changes.IsObject()) << replaced;
    if (changes.IsObject()) {
        for (auto& m : changes.GetObject()) {
            auto it = doc.FindMember(m.name);
            if (it != doc.MemberEnd()) {
                // Assignment in rapidjson moves the value and leaves null behind, which does no
                // harm as each member is visited once.
                it->value = m.value;
            } else {
                // A member the base text lacks lands behind endMark, where DataCenter ignores it
                // on loading. The texts in these tests therefore name members listed above.
                doc.AddMember(m.name, m.value, doc.GetAllocator());
            }
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return buffer.GetString();
}

// Each start builds a new HeroInfo on the same save, so one test can play several sessions.
class HeroInfoTest : public ::testing::Test {
protected:
    void SetUp() override { test_support::loadChainTables(tables); }
    void TearDown() override { test_support::forgetProgressTables(); }

    // Starts the game on the store as it is: opens it and reads the hero.
    HeroInfo& start() {
        EXPECT_TRUE(save.open());
        // This destroys the hero of the session before. References returned by an earlier start or
        // restart are dangling from here on, so tests continue with the new one.
        hero = std::make_unique<HeroInfo>(tables);
        hero->init();
        return *hero;
    }
    // Starts on a stored hero text of our own.
    HeroInfo& startWith(const std::string& text) {
        EXPECT_TRUE(save.put(DataCenter::SECTION_HERO, text));
        return start();
    }
    HeroInfo& restart() {
        // Flushed first, so that a value missing after the restart was never written to the cache,
        // rather than merely not yet saved.
        DataCenter::instance().flush(false);
        return start();
    }
    const rapidjson::Value& storedHero(const char* key) {
        // Parses the file's text, not the cache, into the one shared document. A reference
        // returned by an earlier call is invalid after the next.
        _doc.Parse(save.stored(DataCenter::SECTION_HERO).c_str());
        EXPECT_TRUE(_doc.IsObject());
        return _doc[key];
    }
    // The count belongs to a singleton and carries over between tests, so compare it with a count
    // taken earlier.
    static size_t tips() { return zol::ActionCaster::instance().pendingTipCount(); }

    zol::ResourceManager tables;
    test_support::TempSaveStore save;
    std::unique_ptr<HeroInfo> hero;

private:
    rapidjson::Document _doc;
};

TEST_F(HeroInfoTest, FirstStartEquipsAndGrantsTheStartingChainsAndStoresThemAtOnce) {
    HeroInfo& h = start();
    EXPECT_EQ(h.getWeaponId(), 8000000);
    EXPECT_EQ(h.getFashionId(), 92001);
    EXPECT_EQ(h.getLevel(), 1);
    for (int id : {10100, 10200, 10300}) EXPECT_TRUE(h.hasSkill(id)) << id;
    for (int id : {8000000, 8000100, 8000200}) EXPECT_TRUE(h.hasWeapon(id)) << id;
    for (int id : {92001, 90001, 91001}) EXPECT_TRUE(h.hasFashion(id)) << id;
    // Three chains of each kind are granted and fill slots 0 to 2; 0 marks an empty slot.
    EXPECT_EQ(h.getSlot(HeroInfo::KIND_WEAPON, 3), 0);
    EXPECT_FALSE(DataCenter::instance().isDirty(DataCenter::SECTION_HERO));
    EXPECT_EQ(storedHero("weaponId").GetInt(), 8000000);
    EXPECT_EQ(storedHero("fashions").Size(), 3u);
    // Slots follow the order of granting and not of ids: 92001 comes before 90001.
    EXPECT_EQ(storedHero("fashions")[0]["chain"].GetInt(), 92001);

    // The next start finds them and grants nothing twice.
    HeroInfo& again = restart();
    EXPECT_EQ(again.getSlot(HeroInfo::KIND_SKILL, 2), 10300);
    EXPECT_EQ(again.getSlot(HeroInfo::KIND_SKILL, 3), 0);
    EXPECT_EQ(storedHero("skills").Size(), 3u);
}

TEST_F(HeroInfoTest, AnOldCostumeRecordEquipsItsCostume) {
    ASSERT_TRUE(save.put(DataCenter::SECTION_SUIT, R"({"suitRecords":[{"id":90001}],"endMark":0})"));
    // The old record takes precedence over the starting costume 92001, and it is copied into the
    // hero section.
    EXPECT_EQ(start().getFashionId(), 90001);
    EXPECT_EQ(storedHero("fashionId").GetInt(), 90001);
}

TEST_F(HeroInfoTest, LevelStopsAtAHundredAndChaptersFollowProgress) {
    HeroInfo& h = start();
    h.setLevel(50);
    h.setLevel(120);
    EXPECT_EQ(h.getLevel(), 100);
    // Levels do not go down: a lower value is ignored, not stored.
    h.setLevel(5);
    EXPECT_EQ(h.getLevel(), 100);

    // Five levels make a chapter: 4 / 5 + 1 is 1 and 5 / 5 + 1 is 2. 25 would give 6 and is held
    // at 5. The cases rise, because a lower progress would be ignored.
    const struct {
        int progress;
        int chapter;
    } cases[] = {{0, 1}, {4, 1}, {5, 2}, {24, 5}, {25, 5}};
    for (const auto& c : cases) {
        h.setLevelProgress(c.progress);
        EXPECT_EQ(h.getCurrChapter(), c.chapter) << c.progress;
    }
    h.setLevelProgress(1201);  // a rank battle is no story progress
    h.setLevelProgress(3);     // nor is an earlier level
    EXPECT_EQ(h.getLevelProgress(), 25);
    EXPECT_EQ(restart().getLevelProgress(), 25);
    // The restart above replaced the hero, so h must not be used here.
    EXPECT_EQ(hero->getLevel(), 100);
}

TEST_F(HeroInfoTest, LevelRecordsKeepTheBestOfEachValue) {
    HeroInfo& h = start();
    // The arguments are level, grade, combo and time. A lower grade and time are better, and so is
    // a higher combo.
    h.updateLevelRecord(3, 2, 40, 90.f);
    EXPECT_TRUE(h.isFirstPass());
    h.updateLevelRecord(3, 3, 30, 120.f);  // worse in every way
    ASSERT_NE(h.getLevelRecord(3), nullptr);
    EXPECT_EQ(h.getLevelRecord(3)->grade, 2);
    EXPECT_EQ(h.getLevelRecord(3)->maxCombo, 40);
    EXPECT_FLOAT_EQ(h.getLevelRecord(3)->time, 90.f);
    // Each value is judged on its own, so the record now reads 2, 40 and 60, a result no single
    // run had.
    h.updateLevelRecord(3, 3, 30, 60.f);  // a better time alone
    EXPECT_EQ(h.getLevelRecord(3)->grade, 2);
    EXPECT_EQ(h.getLevelRecord(3)->maxCombo, 40);
    EXPECT_FLOAT_EQ(h.getLevelRecord(3)->time, 60.f);
    EXPECT_EQ(h.getMaxCombo(), 40);
    EXPECT_EQ(h.getLevelPass(), 0);
    // Level 25 raises the level pass, which winning level 3 left at 0, and carries the story
    // progress to 25.
    h.updateLevelRecord(25, 0, 10, 50.f);
    EXPECT_EQ(h.getLevelPass(), 1);

    HeroInfo& again = restart();
    ASSERT_NE(again.getLevelRecord(3), nullptr);
    EXPECT_FLOAT_EQ(again.getLevelRecord(3)->time, 60.f);
    EXPECT_EQ(again.getLevelProgress(), 25);
    // The first-pass flag belongs to the session that won the level and is not restored from the
    // save.
    EXPECT_FALSE(again.isFirstPass());
    EXPECT_EQ(again.getLevelRecord(4), nullptr);
}

TEST_F(HeroInfoTest, GainsQueueATipAndCostsRefuseWhatTheBalanceDoesNotCover) {
    HeroInfo& h = start();
    const size_t before = tips();
    h.addMoney(50);
    EXPECT_EQ(tips(), before + 1);
    h.addMoney(-30);  // no tip for a loss
    EXPECT_EQ(tips(), before + 1);
    EXPECT_EQ(h.getMoney(), 20);
    // A gain goes into the cached section at once but waits there for a flush, so the file still
    // shows 0.
    EXPECT_EQ(storedHero("money").GetInt(), 0);  // not flushed yet
    EXPECT_EQ((*DataCenter::instance().getCacheDoc(DataCenter::SECTION_HERO))["money"].GetInt(), 20);

    // A cost of nothing is accepted, and one equal to the balance is too; 21 against 20 is refused
    // and takes nothing.
    EXPECT_TRUE(h.costMoney(0));
    EXPECT_FALSE(h.costMoney(21));
    EXPECT_EQ(h.getMoney(), 20);
    EXPECT_TRUE(h.costMoney(20));
    EXPECT_EQ(h.getMoney(), 0);
    h.addMoney(-5);  // never below nothing
    EXPECT_EQ(h.getMoney(), 0);

    // The columns are running totals, since each row adds 3 to what the rows before gave. 2200
    // matches none of the four materials and leaves them as they are.
    const struct {
        int item;
        int soul1, soul2, iron1, iron2;
    } items[] = {
        {2100, 3, 0, 0, 0}, {2101, 3, 3, 0, 0}, {2110, 3, 3, 3, 0}, {2111, 3, 3, 3, 3}, {2200, 3, 3, 3, 3}};
    for (const auto& c : items) {
        h.addItemById(c.item, 3);
        EXPECT_EQ(h.getSoul1(), c.soul1) << c.item;
        EXPECT_EQ(h.getSoul2(), c.soul2) << c.item;
        EXPECT_EQ(h.getIron1(), c.iron1) << c.item;
        EXPECT_EQ(h.getIron2(), c.iron2) << c.item;
    }
    EXPECT_TRUE(h.costIron2(3));
    EXPECT_FALSE(h.costSoul1(4));
    EXPECT_EQ(h.getSoul1(), 3);

    // The balance is 0 here, so the first call reaches INT_MAX exactly and the second has no room
    // left.
    h.addMoney(INT_MAX);
    h.addMoney(INT_MAX);  // saturates instead of wrapping negative
    EXPECT_EQ(h.getMoney(), INT_MAX);
    EXPECT_EQ(restart().getMoney(), INT_MAX);
}

TEST_F(HeroInfoTest, UnownedChainsAnswerTheirFirstStep) {
    HeroInfo& h = start();
    // The id may name any step of the chain, 17 here, since it serves to find the chain. Skill and
    // weapon chains start at an id ending in 00, costume chains at one ending in 01.
    EXPECT_EQ(h.getCurSkillIdInChain(10417), 10400);
    EXPECT_EQ(h.getCurWeaponIdInChain(8000305), 8000300);
    EXPECT_EQ(h.getCurFashionIdInChain(93004), 93001);
    EXPECT_EQ(h.getCurSkillIdInChain(10105), 10100);  // owned at step 0
    EXPECT_FALSE(h.hasWeapon(8000300));
}

TEST_F(HeroInfoTest, UpgradesPayTheNextStepStopAtTheLastAndAreStoredAtOnce) {
    // Each chain starts one step before its end for skills and weapons, so a single upgrade
    // reaches the limit.
    HeroInfo& h = startWith(
        heroText(R"("skills":[{"chain":10100,"id":10118}],"weapons":[{"chain":8000000,"id":8000018}],)"
                 R"("fashions":[{"chain":92001,"id":92019}])"));
    h.addMoney(10000);
    h.addSoul1(100);
    h.addSoul2(100);
    h.addIron1(100);
    h.addIron2(100);

    EXPECT_TRUE(h.canUpgradeSkill(10118));
    h.upgradeSkill(10118);
    EXPECT_EQ(h.getCurSkillIdInChain(10100), 10119);
    // Step 19 costs 19 times 100 money and 19 of each material: souls for skills, iron for
    // weapons.
    EXPECT_EQ(h.getMoney(), 10000 - 1900);
    EXPECT_EQ(h.getSoul1(), 100 - 19);
    EXPECT_EQ(h.getSoul2(), 100 - 19);
    EXPECT_FALSE(h.canUpgradeSkill(10119));  // skills end at step 19

    h.upgradeWeapon(8000018);
    EXPECT_EQ(h.getCurWeaponIdInChain(8000000), 8000019);
    EXPECT_FALSE(h.canUpgradeWeapon(8000019));  // so do weapons
    EXPECT_EQ(h.getIron1(), 100 - 19);

    // Costume ids count from 01, so 92019 is step 19 and there is still a 92020. It costs 2000
    // money.
    EXPECT_TRUE(h.canUpgradeFashion(92019));  // costumes go on to 20
    h.upgradeFashion(92019);
    EXPECT_EQ(h.getCurFashionIdInChain(92001), 92020);
    EXPECT_FALSE(h.canUpgradeFashion(92020));

    // Each upgrade was stored at once, under the chain's key.
    EXPECT_FALSE(DataCenter::instance().isDirty(DataCenter::SECTION_HERO));
    EXPECT_EQ(storedHero("skills")[0]["id"].GetInt(), 10119);
    EXPECT_EQ(storedHero("fashions")[0]["chain"].GetInt(), 92001);
    EXPECT_EQ(storedHero("fashions")[0]["id"].GetInt(), 92020);
    // Three upgrades leave 4200, and the file has it without a flush by the test.
    EXPECT_EQ(storedHero("money").GetInt(), 10000 - 1900 - 1900 - 2000);
}

TEST_F(HeroInfoTest, AnUpgradeNotCoveredOrFromAnOlderStepChangesNothing) {
    // At step 5, so step 6 is next. The six of each iron given below cover it, which leaves the
    // missing coin as the sole reason for the refusal.
    HeroInfo& h = startWith(heroText(R"("weapons":[{"chain":8000000,"id":8000005}])"));
    h.addMoney(599);
    h.addIron1(6);
    h.addIron2(6);
    EXPECT_FALSE(h.canUpgradeWeapon(8000005));  // 600 money needed
    h.upgradeWeapon(8000005);
    EXPECT_EQ(h.getCurWeaponIdInChain(8000000), 8000005);
    EXPECT_EQ(h.getMoney(), 599);
    // With plenty of money the next two calls cannot fail for lack of it, so the unchanged 10599
    // shows that the id itself was refused.
    h.addMoney(10000);
    h.upgradeWeapon(8000002);  // a stale id would step the chain back
    EXPECT_EQ(h.getCurWeaponIdInChain(8000000), 8000005);
    h.upgradeWeapon(8000300);  // not owned
    EXPECT_FALSE(h.hasWeapon(8000300));
    EXPECT_EQ(h.getMoney(), 10599);
}

TEST_F(HeroInfoTest, UpgradingTheThirdWeaponChainCountsItsAchievement) {
    tables.loadConfigData("achievement.json", R"([{"id":11,"level1":2,"level2":5,"level3":10}])");
    tables.loadAchievementData();
    zol::AchievementManager::instance().init(tables);
    HeroInfo& h = start();
    h.addMoney(1000);
    h.addIron1(10);
    h.addIron2(10);
    // An upgrade in the second chain must leave this achievement alone.
    h.upgradeWeapon(8000100);
    EXPECT_EQ(zol::AchievementManager::instance().getAchievement(11)->value, 0);
    h.upgradeWeapon(8000200);
    // 8000200 went to 8000201, which is step 1. The count of 2 meets level1 and so reaches stage
    // 1, while level2 needs 5.
    EXPECT_EQ(zol::AchievementManager::instance().getAchievement(11)->value, 2);  // step 1, plus one
    EXPECT_EQ(zol::AchievementManager::instance().getAchievement(11)->stage, 1);
}

TEST_F(HeroInfoTest, SwappingEquipsOwnedChainsInMemoryOnly) {
    HeroInfo& h = start();
    EXPECT_TRUE(h.swapWeapon(8000100));
    EXPECT_EQ(h.getWeaponId(), 8000100);
    // Chain 8000300 is not owned, and a refused swap keeps the weapon equipped before.
    EXPECT_FALSE(h.swapWeapon(8000300));
    EXPECT_EQ(h.getWeaponId(), 8000100);
    EXPECT_TRUE(h.swapFashion(91001));
    EXPECT_FALSE(h.swapFashion(93001));
    EXPECT_EQ(h.getFashionId(), 91001);
    HeroInfo& again = restart();
    // The restart flushed, yet the starting equipment is back: a swap never reached the cached
    // section. setWeaponId below does write it.
    EXPECT_EQ(again.getWeaponId(), 8000000);
    EXPECT_EQ(again.getFashionId(), 92001);
    again.setWeaponId(8000200);
    EXPECT_EQ(restart().getWeaponId(), 8000200);
}

TEST_F(HeroInfoTest, DailyGiftsFollowTheRowAndAddALottoDrawFromTheFifth) {
    tables.loadConfigData("dailyGift.json",
                          R"([{"id":0,"itemId":2000,"num":100},{"id":1,"itemId":2100,"num":1},
        {"id":2,"itemId":2101,"num":2},{"id":3,"itemId":2110,"num":3},{"id":4,"itemId":2111,"num":4}])");
    // A single prize with a chance of 100 makes the draw predictable: 7 of item 2000, which is
    // money.
    tables.loadConfigData("lotto.json",
                          R"([{"id":7000,"type":1,"itemId0":2000,"itemNum0":7,"itemChance0":100}])");
    tables.loadDailyGiftData();
    tables.loadLottoData();
    HeroInfo& h = start();
    // Claims one to four pay rows 0 to 3. The fifth pays row 4 and a draw, so iron2 is 4 and money
    // 107; the sixth stays on the last row and draws again, giving 8 and 114.
    const struct {
        int money, soul1, soul2, iron1, iron2;
    } after[] = {{100, 0, 0, 0, 0}, {100, 1, 0, 0, 0}, {100, 1, 2, 0, 0},
                 {100, 1, 2, 3, 0}, {107, 1, 2, 3, 4}, {114, 1, 2, 3, 8}};
    for (int claim = 0; claim < 6; ++claim) {
        h.addDailyGift();
        EXPECT_EQ(h.getDailyGiftGetted(), claim + 1);
        EXPECT_EQ(h.getMoney(), after[claim].money) << claim;
        EXPECT_EQ(h.getSoul1(), after[claim].soul1) << claim;
        EXPECT_EQ(h.getSoul2(), after[claim].soul2) << claim;
        EXPECT_EQ(h.getIron1(), after[claim].iron1) << claim;
        EXPECT_EQ(h.getIron2(), after[claim].iron2) << claim;
        // Checked after every claim, so that a gift already paid cannot be claimed again by
        // quitting before a flush.
        EXPECT_FALSE(DataCenter::instance().isDirty(DataCenter::SECTION_HERO));
    }
    EXPECT_EQ(storedHero("dailyGiftGetted").GetInt(), 6);
}

TEST_F(HeroInfoTest, AMissingGiftRecordClaimsNothing) {
    HeroInfo& h = start();
    // No gift table is loaded here. The claim count must stay at 0, or the player would lose a
    // gift without receiving it.
    h.addDailyGift();
    EXPECT_EQ(h.getDailyGiftGetted(), 0);
    EXPECT_EQ(h.getMoney(), 0);
}

TEST_F(HeroInfoTest, StoredGiftDaysAreReadAbsoluteAndNeverInTheFuture) {
    const int today = 20000;
    // Days are plain counts. A negative day is read by its size, so -19999 becomes 19999, and
    // whatever lies past today becomes today. INT_MIN has no positive counterpart in an int, yet
    // it must end up as today too.
    const struct {
        int stored;
        int read;
    } cases[] = {{0, 0},          {19999, 19999},     {-19999, 19999},
                 {today, today},  {today + 1, today}, {today + 365, today},
                 {INT_MIN, today}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        HeroInfo& h = startWith(heroText("\"dailyGiftStart\":" + std::to_string(c.stored)));
        EXPECT_EQ(h.getdailyGiftStart(today), c.read);
        // The getter also puts the corrected day into the cached section, so a flush is enough to
        // store it.
        DataCenter::instance().flush(false);
        EXPECT_EQ(storedHero("dailyGiftStart").GetInt(), c.read);
    }
}

// The menu offers the gift once a day: when no day is stored or the stored one is before today.
bool offerGift(HeroInfo& hero, int today) {
    // Asking for the day may change it: a stored day after today is pulled back to today and kept
    // that way.
    const int start = hero.getdailyGiftStart(today);
    if (start != 0 && start >= today) return false;
    hero.setdailyGiftStart(today);
    return true;
}

TEST_F(HeroInfoTest, AClockSetBackOrForwardNeitherRepeatsTheGiftOnADayNorStopsIt) {
    HeroInfo& h = start();
    const int day = 20000;
    EXPECT_TRUE(offerGift(h, day));
    EXPECT_FALSE(offerGift(h, day));
    // The stored 20000 lies ahead of 19999, so it is read as 19999, equals today and is refused.
    // That lower day stays stored.
    EXPECT_FALSE(offerGift(h, day - 1));  // set back a day: that day had its gift
    EXPECT_TRUE(offerGift(h, day + 1));
    EXPECT_TRUE(offerGift(h, day + 366));         // forward a year
    // The stored 20366 is pulled back to 20002 and so refuses today. As the next restart flushes
    // it, 20003 is later than the stored day and gets its gift.
    EXPECT_FALSE(offerGift(restart(), day + 2));  // and back: not twice on the day it returns to
    EXPECT_TRUE(offerGift(restart(), day + 3));   // but again the next day, after a restart too
    EXPECT_FALSE(offerGift(*hero, day + 3));
}

TEST_F(HeroInfoTest, StoredValuesOfTheWrongKindOrRangeReadAsAbsentOrClampedAndAreStoredCorrected) {
    using Getter = int (HeroInfo::*)() const;
    // Each row gives the damaged member, the key to look up in the file, the getter that shows it,
    // and the value both must agree on.
    const struct {
        const char* member;
        const char* key;
        Getter shown;
        int read;
    } cases[] = {
        {R"("money":"lots")", "money", &HeroInfo::getMoney, 0},
        {R"("money":-50)", "money", &HeroInfo::getMoney, 0},
        {R"("soul2":1e12)", "soul2", &HeroInfo::getSoul2, INT_MAX},
        {R"("iron1":null)", "iron1", &HeroInfo::getIron1, 0},
        {R"("level":0)", "level", &HeroInfo::getLevel, 1},
        {R"("level":500)", "level", &HeroInfo::getLevel, 100},
        {R"("level":"x")", "level", &HeroInfo::getLevel, 1},
        {R"("levelProgress":-4)", "levelProgress", &HeroInfo::getLevelProgress, 0},
        {R"("levelProgress":1203)", "levelProgress", &HeroInfo::getLevelProgress, 999},
        {R"("dailyGiftGetted":-3)", "dailyGiftGetted", &HeroInfo::getDailyGiftGetted, 0},
        {R"("totalExp":[1])", "totalExp", &HeroInfo::getExp, 0},
        {R"("weaponId":7777)", "weaponId", &HeroInfo::getWeaponId, 8000000},
        {R"("fashionId":"92003")", "fashionId", &HeroInfo::getFashionId, 92001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        HeroInfo& h = startWith(heroText(c.member));
        // Calls the row's getter on this hero through the member pointer.
        EXPECT_EQ((h.*c.shown)(), c.read);
        const rapidjson::Value& stored = storedHero(c.key);
        // The kind is repaired as well: text, null or a list must come back as an integer, already
        // stored by the start itself.
        ASSERT_TRUE(stored.IsInt());
        EXPECT_EQ(stored.GetInt(), c.read);
    }
}

TEST_F(HeroInfoTest, StoredProgressBeyondTheLevelTableIsClampedToItsLastStoryLevel) {
    // 1201 and 1202 are rank battles, so 25 is the last story level although it is not the last
    // row. Levels 3 to 24 are not listed and 24 is still accepted: just the upper end is taken
    // from the table. Without a table the limit is 999, as in the test before.
    tables.loadConfigData("level.json", R"([{"id":1},{"id":2},{"id":25},{"id":1201},{"id":1202}])");
    tables.loadLevelData();
    const struct { int stored, read; } cases[] = {{24, 24}, {25, 25}, {26, 25}, {500, 25}, {1203, 25}};
    for (const auto& c : cases) {
        HeroInfo& h = startWith(heroText("\"levelProgress\":" + std::to_string(c.stored)));
        EXPECT_EQ(h.getLevelProgress(), c.read) << c.stored;
        EXPECT_EQ(storedHero("levelProgress").GetInt(), c.read) << c.stored;
    }
}

TEST_F(HeroInfoTest, StoredChainsOutsideTheTablesAreClampedOrDropped) {
    // Entries are read in order, and the kept ones fill the slots without gaps. A missing chain
    // key is worked out from a numeric id, so 10204 alone means chain 10200 at step 4. An id below
    // its chain is raised to the first step, but -3 is no id at all and its entry is dropped.
    HeroInfo& h = startWith(heroText(
        R"("weapons":[{"chain":8000000,"id":7999990},{"chain":8000100,"id":8000150},{"chain":5550000,"id":5550003},)"
        R"({"id":"8000203"},{"chain":8000200,"id":8000207},{"chain":8000200,"id":8000209}],)"
        R"("skills":[{"chain":10100,"id":-3},{"id":10204}],"fashions":[{"chain":92001},{"chain":90001,"id":90000}])"));
    EXPECT_EQ(h.getSlot(HeroInfo::KIND_WEAPON, 0), 8000000);  // below its chain: the first step
    EXPECT_EQ(h.getSlot(HeroInfo::KIND_WEAPON, 1), 8000119);  // beyond the tables: their last step
    EXPECT_EQ(h.getSlot(HeroInfo::KIND_WEAPON, 2), 8000207);  // unknown chain and text id dropped
    EXPECT_EQ(h.getSlot(HeroInfo::KIND_WEAPON, 3), 0);        // the chain's second entry too
    EXPECT_EQ(h.getCurSkillIdInChain(10200), 10204);
    EXPECT_EQ(h.getCurSkillIdInChain(10100), 10100);  // a dropped entry: granted afresh
    EXPECT_EQ(h.getCurFashionIdInChain(90001), 90001);
    EXPECT_EQ(h.getCurFashionIdInChain(92001), 92001);
    // Clamped ids are stored as read; so is the granted chain over its dropped entry.
    const rapidjson::Value& weapons = storedHero("weapons");
    EXPECT_EQ(weapons[0]["id"].GetInt(), 8000000);
    EXPECT_EQ(weapons[1]["id"].GetInt(), 8000119);
    // 90000 lies just under its chain's first id and was raised to 90001, in the element where it
    // stood.
    EXPECT_EQ(storedHero("fashions")[1]["id"].GetInt(), 90001);
    EXPECT_EQ(storedHero("skills")[0]["id"].GetInt(), 10100);
}

TEST_F(HeroInfoTest, AHeroSectionThatIsNoObjectStartsANewHero) {
    // Valid JSON but no object, so DataCenter replaces the section before the hero reads it, and
    // the usual first-start grants follow.
    HeroInfo& h = startWith(R"([1,2,3])");
    EXPECT_EQ(h.getWeaponId(), 8000000);
    EXPECT_EQ(h.getLevel(), 1);
    EXPECT_EQ(storedHero("level").GetInt(), 1);
}

TEST_F(HeroInfoTest, LevelRecordsOfTheWrongKindReadAsZero) {
    // Two entries share level 2 and the first one wins, even though the second has a readable
    // grade. Text values become 0 without spoiling the 7 beside them, and the bare 7 in the list
    // is skipped.
    HeroInfo& h = startWith(
        heroText(R"("levelRecords":[{"id":2,"grade":"A","maxCombo":7,"time":"fast"},{"id":2,"grade":1},7])"));
    ASSERT_NE(h.getLevelRecord(2), nullptr);
    EXPECT_EQ(h.getLevelRecord(2)->grade, 0);
    EXPECT_EQ(h.getLevelRecord(2)->maxCombo, 7);
    EXPECT_FLOAT_EQ(h.getLevelRecord(2)->time, 0.f);
}

TEST_F(HeroInfoTest, CombatPowerWeighsAttackAndArmorByTwentyTwoAndCritsByTwoHundredTwenty) {
    tables.loadConfigData("playerProps.json", R"([{"level":1,"attack":20,"armor":10,"crtRate":3}])");
    tables.loadPlayerProps();
    // No init and no open save: combat power is worked out from the tables and the given ids
    // alone.
    HeroInfo h(tables);
    // (10 + 5) * 22 is 330, and 2 * 220 adds 440, which makes 770.
    EXPECT_EQ(HeroInfo::calcCombatPower(10, 5, 2), 770);
    EXPECT_EQ(h.heroCombatPower(1), 30 * 22 + 3 * 220);
    // Step 4 contributes attack 14, armor 5 and a crit rate of 1: 418 + 220 is 638.
    EXPECT_EQ(h.weaponCombatPower(8000004), (14 + 5) * 22 + 220);
    // An id the tables do not have is worth 0 rather than an error.
    EXPECT_EQ(h.weaponCombatPower(8000400), 0);
    EXPECT_EQ(h.fashionCombatPower(92002), (12 + 5) * 22 + 220);
}

TEST_F(HeroInfoTest, TheRankGuideLastsUntilTheFirstRankScore) {
    HeroInfo& h = start();
    // The hero asks this manager for the score, so it has to be set up before the first check.
    zol::LeaderboardManager::instance().init(tables);
    EXPECT_TRUE(h.isRankGuide());
    zol::LeaderboardManager::instance().setSelfScore(0, 12);
    EXPECT_FALSE(h.isRankGuide());
}

}  // namespace
