// The progress tables: achievements, lotto pools, daily gifts, guides, rank tiers, listed opponents.
#include <array>
#include <type_traits>

#include "data/FieldTable.h"
#include "data/JsonRead.h"
#include "data/RecordMap.h"
#include "data/ResourceManager.h"

namespace zol {

namespace {

// GuideData is not in these checks because its loader assigns each member by hand instead of going
// through a field table.
static_assert(kDescribable<Achievement> && kDescribable<LottoData> && kDescribable<LottoItem>);

const std::array kAchievementFields = {
    ZOL_FIELD(FIELD_INT, "id", Achievement, id),
    ZOL_FIELD(FIELD_INT, "type", Achievement, type),
    ZOL_FIELD(FIELD_STRING, "name", Achievement, name),
    ZOL_FIELD(FIELD_STRING, "desc", Achievement, desc),
    ZOL_FIELD(FIELD_INT, "level1", Achievement, level1),
    ZOL_FIELD(FIELD_INT, "level2", Achievement, level2),
    ZOL_FIELD(FIELD_INT, "level3", Achievement, level3),
};

const std::array kLottoFields = {
    ZOL_FIELD(FIELD_INT, "id", LottoData, id),
    ZOL_FIELD(FIELD_INT, "type", LottoData, type),
};

// One lotto element carries its items side by side in numbered members. The %d is the item's
// position, which loadLottoData supplies through formattedGroup as 0 to 3.
const std::array kLottoItemFields = {
    ZOL_GROUP_FIELD(FIELD_INT, "itemId%d", LottoItem, itemId),
    ZOL_GROUP_FIELD(FIELD_INT, "itemNum%d", LottoItem, itemNum),
    ZOL_GROUP_FIELD(FIELD_INT, "itemChance%d", LottoItem, itemChance),
};

const std::array kDailyFields = {
    ZOL_FIELD(FIELD_INT, "id", DailyData, id),
    ZOL_FIELD(FIELD_INT, "itemId", DailyData, itemId),
    ZOL_FIELD(FIELD_INT, "num", DailyData, num),
};

const std::array kRankFields = {
    ZOL_FIELD(FIELD_INT, "id", RankData, id),
    ZOL_FIELD(FIELD_INT, "rankId", RankData, rankId),
    ZOL_FIELD(FIELD_INT, "maxValue", RankData, maxValue),
    ZOL_FIELD(FIELD_INT, "minValue", RankData, minValue),
    ZOL_FIELD(FIELD_INT, "base", RankData, base),
    ZOL_FIELD(FIELD_INT, "baseParam", RankData, baseParam),
    ZOL_FIELD(FIELD_INT, "bloodParam", RankData, bloodParam),
    ZOL_FIELD(FIELD_INT, "timeParam", RankData, timeParam),
    ZOL_FIELD(FIELD_INT, "comboParam", RankData, comboParam),
    ZOL_FIELD(FIELD_INT, "tuner", RankData, tuner),
};

// The id only decides where a record is stored. getFakeRankData searches by rankId and rank
// together.
const std::array kFakeRankFields = {
    ZOL_FIELD(FIELD_INT, "id", FakeRankData, id),
    ZOL_FIELD(FIELD_INT, "rankId", FakeRankData, rankId),
    ZOL_FIELD(FIELD_INT, "rank", FakeRankData, rank),
    ZOL_FIELD(FIELD_INT, "maxValue", FakeRankData, maxValue),
    ZOL_FIELD(FIELD_INT, "minValue", FakeRankData, minValue),
    ZOL_FIELD(FIELD_INT, "baseValue", FakeRankData, baseValue),
    ZOL_FIELD(FIELD_STRING, "charName", FakeRankData, charName),
};

static_assert(kDescribable<DailyData> && kDescribable<RankData> && kDescribable<FakeRankData>);

}  // namespace

void ResourceManager::loadAchievementData() {
    const rapidjson::Value& doc = parseConfig("achievement.json");
    json::TableKeys keys;
    // Names have to be bound before the first keys.read, because read notes only members whose
    // names are already keys.
    const auto fields = boundGroup(kAchievementFields, keys);
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        // Each record gets its own heap allocation, so its address stays the same when the owning
        // pointer moves into _achievements or that container grows. The raw pointers in
        // _achievementList depend on this.
        auto record = std::make_unique<Achievement>();
        fillData(fields, record.get(), keys);
        // The raw pointer must be taken before the move on the next line, which leaves record
        // null.
        _achievementList.push_back(record.get());
        _achievements.push_back(std::move(record));
    });
}

void ResourceManager::loadLottoData() {
    const rapidjson::Value& doc = parseConfig("lotto.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kLottoFields, keys);
    // The field table is const, so decltype gives a const array. The const is removed so that the
    // loop below can assign to each of the four entries.
    std::array<std::remove_const_t<decltype(kLottoItemFields)>, 4> itemFields;
    // The numbered names are built and bound once for the table, not again for each element.
    for (int k = 0; k < 4; ++k) itemFields[k] = boundGroup(formattedGroup(kLottoItemFields, k), keys);
    json::forEachObject(doc, json::kNoLimit, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        LottoData pool;
        fillData(fields, &pool, keys);
        // A pool with id 0 is dropped before its items are looked at.
        if (pool.id == 0) return;
        for (const auto& group : itemFields) {
            LottoItem item;
            fillData(group, &item, keys);
            // The first item with id 0 ends the list, so items must be filled without gaps. With
            // item ids 5, 0, 7, 0 only the 5 is kept and itemCount becomes 1.
            if (item.itemId == 0) break;
            pool.items[pool.itemCount++] = item;
        }
        // A pool without a single item is not stored, so a lookup cannot return one that has
        // nothing to draw.
        if (pool.itemCount == 0) return;
        // This runs after the last item is in place and before the pool is copied into _lottos, so
        // the stored copy includes what init does.
        pool.init();
        // With a repeated id, emplace keeps the pool stored first.
        _lottos.emplace(pool.id, pool);
    });
}

void ResourceManager::loadDailyGiftData() {
    const rapidjson::Value& doc = parseConfig("dailyGift.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kDailyFields, keys);
    // A limit of 100 is passed here, where the achievement and lotto loaders pass kNoLimit.
    json::forEachObject(doc, 100, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        DailyData d;
        fillData(fields, &d, keys);
        replaceRecord(_dailyGifts, d.id, d);
    });
}

void ResourceManager::loadGuideData() {
    const rapidjson::Value& doc = parseConfig("guide.json");
    json::forEachObject(doc, 100, [&](const rapidjson::Value& e, size_t) {
        GuideData g;
        g.id = json::getInt(e, "id");
        g.type = json::getInt(e, "type");
        g.handType = json::getInt(e, "handType");
        // Position and size are read as integers and converted, since the record keeps them as
        // floats.
        g.posX = static_cast<float>(json::getInt(e, "posX"));
        g.posY = static_cast<float>(json::getInt(e, "posY"));
        g.width = static_cast<float>(json::getInt(e, "width"));
        g.height = static_cast<float>(json::getInt(e, "height"));
        g.nextId = json::getInt(e, "nextId");
        g.introPos = json::getInt(e, "introPos");
        g.content = json::getText(e, "content");
        replaceRecord(_guides, g.id, std::move(g));
    });
}

void ResourceManager::loadRankData() {
    const rapidjson::Value& doc = parseConfig("rank.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kRankFields, keys);
    json::forEachObject(doc, 100, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        RankData r;
        fillData(fields, &r, keys);
        // Tiers are stored under id, not under rankId, so getRankData must be given the id.
        replaceRecord(_ranks, r.id, r);
    });
}

void ResourceManager::loadFakeRankData() {
    const rapidjson::Value& doc = parseConfig("fakeRank.json");
    json::TableKeys keys;
    const auto fields = boundGroup(kFakeRankFields, keys);
    json::forEachObject(doc, 100, [&](const rapidjson::Value& element, size_t) {
        keys.read(element);
        FakeRankData f;
        fillData(fields, &f, keys);
        // f is not used after this call, so its contents can be handed over.
        replaceRecord(_fakeRanks, f.id, std::move(f));
    });
}

const LottoData* ResourceManager::getLottoData(int id) const { return findRecord(_lottos, id); }
const DailyData* ResourceManager::getDailyData(int id) const { return findRecord(_dailyGifts, id); }
const GuideData* ResourceManager::getGuideData(int id) const { return findRecord(_guides, id); }
const RankData* ResourceManager::getRankData(int id) const { return findRecord(_ranks, id); }

// Scans all entries, because the map is ordered by id and not by this pair. For group 2 and rank 5
// it returns the first entry with rankId 2 and rank 5, whatever its id, or null if none matches.
// The pointer leads into _fakeRanks, so it must not be kept beyond the life of that entry.
const FakeRankData* ResourceManager::getFakeRankData(int rankGroup, int rank) const {
    for (const auto& entry : _fakeRanks)
        if (entry.second.rankId == rankGroup && entry.second.rank == rank) return &entry.second;
    return nullptr;
}

}  // namespace zol
