/*
 * Feeds JSON texts for the lotto, achievement and smaller progress tables into a ResourceManager
 * and checks the records built from them. storeTables puts each text under its file name, the
 * matching load method parses it, and the getters are read last, so a text must be stored before
 * its load runs. The tables differ on repeated ids: lotto keeps the first element, daily gifts the
 * later one, and achievements keep both. The last test fixes the limit of one hundred elements for
 * four of the tables.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "data/ResourceManager.h"

namespace zol {
namespace {

TEST(LottoTableTest, ItemsStopAtTheFirstEmptyOneAndGetCumulativePercentages) {
    ResourceManager rm;
    // Each row is one rule: 7000 uneven chances, 7001 chances that do not divide evenly, 7002 a
    // gap after two items, 7003 a gap at the very start, 0 an id that is not kept, 7004 chances
    // that sum to zero, and a second 7000 that must lose.
    test::storeTables(rm, {{"lotto.json", R"([
        {"id":7000,"type":1,"itemId0":2000,"itemNum0":100,"itemChance0":10,"itemId1":2100,"itemNum1":1,
         "itemChance1":30,"itemId2":2200,"itemNum2":2,"itemChance2":60},
        {"id":7001,"itemId0":2000,"itemChance0":1,"itemId1":2110,"itemChance1":1,"itemId2":2111,"itemChance2":1},
        {"id":7002,"itemId0":2000,"itemChance0":50,"itemId1":2100,"itemChance1":50,"itemId3":2210,"itemChance3":5},
        {"id":7003,"itemId1":2000,"itemChance1":100},
        {"id":0,"itemId0":2000,"itemChance0":100},
        {"id":7004,"itemId0":2000,"itemChance0":0},
        {"id":7000,"type":0,"itemId0":2101,"itemChance0":100}
    ])"}});
    rm.loadLottoData();

    const LottoData* one = rm.getLottoData(7000);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->type, 1);  // the first pool of an id stays
    ASSERT_EQ(one->itemCount, 3);
    EXPECT_EQ(one->items[0].itemId, 2000);
    EXPECT_EQ(one->items[0].itemNum, 100);
    // percent is a running total, not the item's own share: chances 10, 30 and 60 of 100 become
    // 10, 40 and 100.
    EXPECT_EQ(one->items[0].percent, 10);
    EXPECT_EQ(one->items[1].percent, 40);
    EXPECT_EQ(one->items[2].percent, 100);

    const LottoData* thirds = rm.getLottoData(7001);
    ASSERT_NE(thirds, nullptr);
    ASSERT_EQ(thirds->itemCount, 3);
    // The running sum is scaled and then cut to a whole number: 100 / 3 is 33, 200 / 3 is 66 and
    // 300 / 3 is 100. Adding up rounded shares would end at 99 and leave a hole at the top.
    EXPECT_EQ(thirds->items[0].percent, 33);
    EXPECT_EQ(thirds->items[1].percent, 66);
    EXPECT_EQ(thirds->items[2].percent, 100);

    const LottoData* gap = rm.getLottoData(7002);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->itemCount, 2);  // item 2 empty: item 3 is not read
    // The chance of item 3 must stay out of the total as well. Counted in, the second item would
    // end at 100 * 100 / 105, which is 95.
    EXPECT_EQ(gap->items[1].percent, 100);

    EXPECT_EQ(rm.getLottoData(7003), nullptr);  // no item before the first gap
    // This row has a valid item, so the id alone is the reason it is dropped.
    EXPECT_EQ(rm.getLottoData(0), nullptr);
    const LottoData* zero = rm.getLottoData(7004);  // chances summing to 0 do not divide by zero
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->items[0].percent, 0);
}

// Achievements form a list rather than a map, so repeated ids survive and the position in the list
// is the position in the text.
TEST(AchievementTableTest, EveryElementBecomesARecordInOrder) {
    ResourceManager rm;
    test::storeTables(rm, {{"achievement.json", R"([
        {"id":1,"type":2,"name":"Slayer","desc":"Kill |0| mobs","level1":10,"level2":50,"level3":100},
        {"id":2,"name":"Second"},
        {"id":1,"name":"dup"}
    ])"}});
    rm.loadAchievementData();
    const auto& list = rm.getAchievementRecords();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, 1);
    EXPECT_EQ(list[0]->type, 2);
    EXPECT_EQ(list[0]->name, "Slayer");
    // The marker between the bars is kept as text; loading does not fill in a number.
    EXPECT_EQ(list[0]->desc, "Kill |0| mobs");
    EXPECT_EQ(list[0]->level1, 10);
    EXPECT_EQ(list[0]->level2, 50);
    EXPECT_EQ(list[0]->level3, 100);
    // stage, stageCount and value are not members of the element. A new record starts at stage 0
    // with value 0, and this one, with its three levels, has a stageCount of 3.
    EXPECT_EQ(list[0]->stage, 0);
    EXPECT_EQ(list[0]->stageCount, 3);
    EXPECT_EQ(list[0]->value, 0);
    // A level the element does not give reads as 0.
    EXPECT_EQ(list[1]->level3, 0);
    EXPECT_EQ(list[2]->name, "dup");  // keying by id is the achievement manager's
}

// Four small tables share one manager, each loaded by its own call from its own text.
TEST(SmallProgressTablesTest, DailyGuideRankAndFakeRank) {
    ResourceManager rm;
    test::storeTables(rm, {{"dailyGift.json", R"([{"id":0,"itemId":2000,"num":500},{"id":4,"itemId":2100,"num":1},
                                                  {"id":4,"itemId":2101,"num":2}])"},
                           {"guide.json", R"([{"id":1,"type":0,"handType":2,"posX":100,"posY":40,"width":80,
                              "height":60,"nextId":2,"introPos":1,"content":"Tap here"},{"id":2}])"},
                           {"rank.json", R"([{"id":1,"rankId":1,"maxValue":1000,"minValue":0,"base":100,
                              "baseParam":2,"bloodParam":3,"timeParam":4,"comboParam":5,"tuner":6}])"},
                           {"fakeRank.json", R"([{"id":3,"rankId":0,"rank":2,"baseValue":900,"charName":"Li"},
                              {"id":1,"rankId":0,"rank":1,"maxValue":5,"minValue":1,"baseValue":1000,
                               "charName":"Wu"},
                              {"id":2,"rankId":0,"rank":2,"baseValue":950,"charName":"Zhao"},
                              {"id":9,"rankId":1,"rank":1,"charName":"Other group"}])"}});
    rm.loadDailyGiftData();
    rm.loadGuideData();
    rm.loadRankData();
    rm.loadFakeRankData();

    ASSERT_NE(rm.getDailyData(0), nullptr);
    EXPECT_EQ(rm.getDailyData(0)->num, 500);
    EXPECT_EQ(rm.getDailyData(4)->itemId, 2101);  // later replaces
    EXPECT_EQ(rm.getDailyData(1), nullptr);

    const GuideData* g = rm.getGuideData(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->handType, 2);
    EXPECT_FLOAT_EQ(g->posX, 100.f);
    EXPECT_FLOAT_EQ(g->posY, 40.f);
    EXPECT_FLOAT_EQ(g->width, 80.f);
    EXPECT_FLOAT_EQ(g->height, 60.f);
    EXPECT_EQ(g->nextId, 2);
    EXPECT_EQ(g->introPos, 1);
    EXPECT_EQ(g->content, "Tap here");
    // The second guide element has nothing but an id and is still kept, with an empty text.
    EXPECT_TRUE(rm.getGuideData(2)->content.empty());

    const RankData* r = rm.getRankData(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->maxValue, 1000);
    EXPECT_EQ(r->base, 100);
    EXPECT_EQ(r->comboParam, 5);
    EXPECT_EQ(r->tuner, 6);

    // The arguments are rankId and rank, not the id of the element. Wu is found as group 0, rank
    // 1, although his element is the second in the text.
    ASSERT_NE(rm.getFakeRankData(0, 1), nullptr);
    EXPECT_EQ(rm.getFakeRankData(0, 1)->charName, "Wu");
    EXPECT_EQ(rm.getFakeRankData(0, 1)->baseValue, 1000);
    // Li and Zhao both hold rank 2 of group 0. Li comes first in the text with id 3, but Zhao has
    // id 2, so the order of ids decides and not the order of elements.
    EXPECT_EQ(rm.getFakeRankData(0, 2)->charName, "Zhao");  // lowest id of the matches
    EXPECT_EQ(rm.getFakeRankData(1, 1)->charName, "Other group");
    EXPECT_EQ(rm.getFakeRankData(0, 51), nullptr);
}

TEST(SmallProgressTablesTest, OnlyTheFirstHundredElementsCount) {
    std::string rows = "[";
    for (int i = 1; i <= 150; ++i) {
        if (i > 1) rows += ',';
        // The id and the rank both equal the element's position, so one text serves all four
        // tables and a lookup of 100 or 101 asks for exactly that element.
        rows += "{\"id\":" + std::to_string(i) + ",\"rankId\":0,\"rank\":" + std::to_string(i) + "}";
    }
    rows += "]";
    ResourceManager rm;
    test::storeTables(rm, {{"fakeRank.json", rows}, {"rank.json", rows}, {"guide.json", rows},
                           {"dailyGift.json", rows}});
    rm.loadFakeRankData();
    rm.loadRankData();
    rm.loadGuideData();
    rm.loadDailyGiftData();
    // Elements 100 and 101 lie on either side of the limit. Checking both catches a limit that is
    // off by one in either direction.
    EXPECT_NE(rm.getFakeRankData(0, 100), nullptr);
    EXPECT_EQ(rm.getFakeRankData(0, 101), nullptr);
    EXPECT_NE(rm.getRankData(100), nullptr);
    EXPECT_EQ(rm.getRankData(101), nullptr);
    // The whole size is compared too, so none of the 50 surplus elements may be kept under any id.
    EXPECT_EQ(rm.guides().size(), 100u);
    EXPECT_EQ(rm.dailyGifts().size(), 100u);
}

}  // namespace
}  // namespace zol
