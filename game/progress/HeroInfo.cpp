/*
 * Keeps the hero's level, currencies, equipment, upgrade chains, level records and daily gift
 * count in memory, and writes changes through to the "Hero" document. init() reads that document,
 * brings bad values into range, fills in starting equipment and flushes, so DataCenter must have
 * loaded its sections before. Later setters change the member first and then the document;
 * upgrade() and addDailyGift() flush at once, the plain setters leave that to a later flush.
 * Skills, weapons and costumes share one id scheme: the hundreds name the chain and the last two
 * digits the step.
 */
#include "progress/HeroInfo.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "app/ActionCaster.h"
#include "app/Utils.h"
#include "battle/Player.h"
#include "data/JsonRead.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "progress/AchievementManager.h"
#include "progress/DataCenter.h"
#include "progress/LeaderboardManager.h"
#include "progress/LottoManager.h"
#include "progress/ProgressPrompt.h"

namespace zol {

namespace {

constexpr int LANG_GAIN_TIP = 11;
constexpr int LANG_NOT_ENOUGH = 47;
constexpr int SUIT_COSTUME = 90001;
constexpr int UPGRADE_ACHIEVED_WEAPON_CHAIN = 8000200;

// The step limits refer to the last two digits of an id: weapon chain 8000200 runs up to 8000219,
// costume chain 92000 from 92001 to 92020.
struct KindFacts {
    const char* array;
    int firstStep;  // costumes count from step 1
    int lastStep;
    int starting[3];  // granted for free; the first of each kind is equipped
};

// In HeroInfo::Kind order, which is the save store's chain kind order too.
constexpr KindFacts KINDS[] = {
    {"weapons", 0, 19, {8000000, 8000100, 8000200}},
    {"skills", 0, 19, {10100, 10200, 10300}},
    {"fashions", 1, 20, {92001, 90001, 91001}},
};

struct CurrencyFacts {
    int itemId;
    const char* key;
};

// In HeroInfo::Currency order.
constexpr CurrencyFacts CURRENCIES[] = {
    {2000, "money"}, {2100, "soul1"}, {2101, "soul2"}, {2110, "iron1"}, {2111, "iron2"},
};

// 8000203 gives 8000200 and 92001 gives 92000. For costumes the base is not itself a step, so
// firstStep is added wherever a chain key or a first id is needed.
int chainBase(int id) {
    return id - id % 100;
}

// Takes 64 bits so that callers can add or subtract first and clamp afterwards without overflowing
// an int.
int clampToInt(int64_t value, int lo, int hi) {
    return int(std::clamp<int64_t>(value, lo, hi));
}

DataCenter& center() {
    return DataCenter::instance();
}

}  // namespace

HeroInfo::HeroInfo() : HeroInfo(ResourceManager::instance()) {}

HeroInfo::HeroInfo(const ResourceManager& tables) : _tables(&tables) {}

// The chains are read before the starting ones are granted, because granting looks at which chains
// are owned. The repairs and defaults made on the way are stored by the single flush at the end.
void HeroInfo::init() {
    readScalars();
    readChains();
    readLevelRecords();
    if (_fashionId == 0) {
        const auto suits = center().getCacheDoc(DataCenter::SECTION_SUIT);
        bool suited = false;
        const rapidjson::Value* records = suits ? json::member(*suits, "suitRecords") : nullptr;
        if (records && records->IsArray()) {
            for (const auto& record : records->GetArray())
                suited |= json::getInt(record, "id") == SUIT_COSTUME;
        }
        // A suit record with id 90001 equips that costume, otherwise 92001 is used. Both are
        // starting costumes, so grantStartingChains() tries to add their chains just below.
        _fashionId = suited ? SUIT_COSTUME : KINDS[KIND_FASHION].starting[0];
        store("fashionId", _fashionId);
    }
    if (_weaponId == 0) {
        _weaponId = KINDS[KIND_WEAPON].starting[0];
        store("weaponId", _weaponId);
    }
    grantStartingChains();
    center().flush(false);
}

void HeroInfo::readScalars() {
    const rapidjson::Document* doc = center().getCacheDoc(DataCenter::SECTION_HERO);
    // Stands in for a missing document, so that each read falls back to its default.
    static const rapidjson::Value EMPTY(rapidjson::kObjectType);
    const rapidjson::Value& hero = doc ? static_cast<const rapidjson::Value&>(*doc) : EMPTY;
    // A member of the wrong kind or out of range is stored again as read, so memory and store agree.
    auto read = [&](const char* key, int lo, int hi, int fallback) {
        const rapidjson::Value* member = json::member(hero, key);
        int value = fallback;
        if (member) json::readInt(*member, value);
        value = std::clamp(value, lo, hi);
        // A stored money of -5 becomes 0 and is written back. Absent members are not written, so
        // store() replaces an existing value in place and the references held into the document
        // stay valid.
        if (member && !(member->IsInt() && member->GetInt() == value)) store(key, value);
        return value;
    };
    _level = read("level", 1, MAX_LEVEL, 1);
    _weaponId = read("weaponId", 0, INT_MAX, 0);
    _fashionId = read("fashionId", 0, INT_MAX, 0);
    _levelProgress = read("levelProgress", 0, lastStoryLevel(), 0);
    _preLevelProgress = _levelProgress;
    _levelPass = read("levelPass", 0, 1, 0);
    _maxCombo = read("maxCombo", 0, INT_MAX, 0);
    _exp = read("totalExp", 0, INT_MAX, 0);
    for (int c = 0; c < CURRENCY_COUNT; ++c) _currency[c] = read(CURRENCIES[c].key, 0, INT_MAX, 0);
    // Older saves kept the day negated; the absolute value is the day.
    const rapidjson::Value* day = json::member(hero, "dailyGiftStart");
    int stored = 0;
    if (day) json::readInt(*day, stored);
    // Widened first because the absolute value of INT_MIN does not fit an int. A stored -19000
    // becomes day 19000.
    _dailyGiftStart = clampToInt(std::abs(int64_t(stored)), 0, INT_MAX);
    if (day && !(day->IsInt() && day->GetInt() == _dailyGiftStart)) store("dailyGiftStart", _dailyGiftStart);
    _dailyGiftGetted = read("dailyGiftGetted", 0, INT_MAX, 0);
    // An equipped id the tables do not know is as good as none.
    if (_weaponId != 0 && !stepOf(KIND_WEAPON, _weaponId).exists) _weaponId = 0;
    // Only the member is cleared here; init() then sees the 0, equips a default and stores it.
    if (_fashionId != 0 && !stepOf(KIND_FASHION, _fashionId).exists) _fashionId = 0;
}

// Steps back from the first level at or past STORY_LEVEL_END to the highest story level in the
// table. This is the upper limit for a stored levelProgress.
int HeroInfo::lastStoryLevel() const {
    const auto& levels = _tables->levels();
    auto it = levels.lower_bound(STORY_LEVEL_END);
    // Without a level table any story id stands.
    return it == levels.begin() ? STORY_LEVEL_END - 1 : std::prev(it)->first;
}

// Fills the slots from the front, with 0 marking a free one. The first entry of a chain wins;
// later entries of the same chain, and ids with no usable step in the tables, are left out.
void HeroInfo::readChains() {
    const rapidjson::Document* doc = center().getCacheDoc(DataCenter::SECTION_HERO);
    // Clamped ids are stored back once the walk over the arrays is done.
    std::vector<std::pair<int, int>> pendingFixes;
    for (int kind = 0; kind < 3; ++kind) {
        std::fill(std::begin(_chains[kind]), std::end(_chains[kind]), 0);
        const rapidjson::Value* array = doc ? json::member(*doc, KINDS[kind].array) : nullptr;
        if (!array || !array->IsArray()) continue;
        int filled = 0;
        for (const auto& element : array->GetArray()) {
            if (filled == SLOT_COUNT) break;
            const int stored = json::getInt(element, "id");
            const int id = clampToTables(Kind(kind), json::getInt(element, "chain"), stored);
            if (id == 0 || ownedSlot(Kind(kind), id) >= 0) continue;
            _chains[kind][filled++] = id;
            if (id != stored) pendingFixes.push_back({kind, id});
        }
    }
    // setChainCache() may append to the array it changes, which could move the elements while the
    // walk above is still reading them.
    for (const auto& [kind, id] : pendingFixes) {
        center().setChainCache(DataCenter::ChainKind(kind), chainBase(id) + KINDS[kind].firstStep, id);
    }
}

void HeroInfo::readLevelRecords() {
    _levelRecords.clear();
    const rapidjson::Document* doc = center().getCacheDoc(DataCenter::SECTION_HERO);
    const rapidjson::Value* array = doc ? json::member(*doc, "levelRecords") : nullptr;
    if (!array || !array->IsArray()) return;
    for (const auto& element : array->GetArray()) {
        if (!element.IsObject()) continue;
        LevelRecord record;
        record.id = json::getInt(element, "id");
        record.grade = json::getInt(element, "grade");
        record.maxCombo = json::getInt(element, "maxCombo");
        record.time = json::getFloat(element, "time");
        // emplace keeps the first record of a duplicate id, the same one
        // DataCenter::setLevelRecord() updates.
        _levelRecords.emplace(record.id, record);
    }
}

void HeroInfo::grantStartingChains() {
    for (int kind = 0; kind < 3; ++kind) {
        for (int first : KINDS[kind].starting) {
            // Ownership goes by chain, so a weapon already upgraded to 8000203 counts as having
            // the starting chain 8000200.
            if (ownedSlot(Kind(kind), first) >= 0) continue;
            int* slot = std::find(std::begin(_chains[kind]), std::end(_chains[kind]), 0);
            if (slot == std::end(_chains[kind])) {
                engine::log("hero: no free %s slot for the starting chain %d", KINDS[kind].array, first);
                continue;
            }
            *slot = first;
            // The starting id also serves as the chain key. It equals base plus firstStep, 8000200
            // + 0 or 92000 + 1, the same key upgrade() uses later.
            center().setChainCache(DataCenter::ChainKind(kind), first, first);
        }
    }
}

// Marks the section dirty and raises a UI event, but does not flush.
void HeroInfo::store(const char* key, int value) {
    center().setCache(DataCenter::SECTION_HERO, key, engine::Value(value));
}

void HeroInfo::setLevel(int level) {
    // Once the maximum is reached the level is fixed; below it, a lower value is accepted too.
    if (_level >= MAX_LEVEL) return;
    _level = std::clamp(level, 1, MAX_LEVEL);
    store("level", _level);
}

void HeroInfo::setExp(int exp) {
    _exp = std::max(exp, 0);
    store("totalExp", _exp);
}

void HeroInfo::setLevelProgress(int levelId) {
    // Progress only moves forward, and levels at or past STORY_LEVEL_END do not count towards it.
    if (levelId >= STORY_LEVEL_END || levelId <= _levelProgress) return;
    _levelProgress = levelId;
    store("levelProgress", _levelProgress);
}

void HeroInfo::setLevelPass(int value) {
    // Once positive the flag stays, so a later call cannot take it back.
    if (_levelPass > 0) return;
    _levelPass = value;
    store("levelPass", _levelPass);
}

void HeroInfo::setMaxCombo(int combo) {
    if (combo <= _maxCombo) return;
    _maxCombo = combo;
    store("maxCombo", _maxCombo);
}

// Levels 1 to 4 are chapter 1, 5 to 9 chapter 2 and so on: level 7 gives 7 / 5 + 1 = 2. From 25 on
// the result stays at 5.
int HeroInfo::getCurrChapter() const {
    if (_levelProgress <= 0) return 1;
    if (_levelProgress > 24) return 5;
    return _levelProgress / 5 + 1;
}

// The overall combo and the story progress are updated first, so they count even when the run sets
// no new level record.
void HeroInfo::updateLevelRecord(int levelId, int grade, int maxCombo, float time) {
    setMaxCombo(maxCombo);
    setLevelProgress(levelId);
    if (levelId == LAST_STORY_LEVEL) setLevelPass(1);
    auto it = _levelRecords.find(levelId);
    if (it == _levelRecords.end()) {
        it = _levelRecords.emplace(levelId, LevelRecord{levelId, grade, maxCombo, time}).first;
    } else {
        LevelRecord& record = it->second;
        // A lower grade and a shorter time are better, and each best is kept on its own. A record
        // of grade 2, combo 30, time 60 met by a run of 3, 40, 70 becomes 2, 40, 60. When nothing
        // improves, nothing is stored and no event is raised.
        if (grade >= record.grade && record.maxCombo >= maxCombo && time >= record.time) return;
        record.grade = std::min(record.grade, grade);
        record.maxCombo = std::max(record.maxCombo, maxCombo);
        record.time = std::min(record.time, time);
    }
    center().setLevelRecord(it->second);
}

const LevelRecord* HeroInfo::getLevelRecord(int levelId) const {
    auto it = _levelRecords.find(levelId);
    return it == _levelRecords.end() ? nullptr : &it->second;
}

// A negative amount deducts without a tip. The sum is made in 64 bits and held between 0 and
// INT_MAX, so a large gain stops at the limit and does not wrap.
void HeroInfo::add(Currency currency, int amount) {
    _currency[currency] = clampToInt(int64_t(_currency[currency]) + amount, 0, INT_MAX);
    if (amount > 0) {
        ActionCaster::instance().castPromptTips(_tables->getLangData(LANG_GAIN_TIP) + to_string(amount) +
                                                _tables->getItemName(CURRENCIES[currency].itemId));
    }
    store(CURRENCIES[currency].key, _currency[currency]);
}

bool HeroInfo::cost(Currency currency, int amount) {
    // Free costs succeed without a write or an event. This also means the amount negated below is
    // positive.
    if (amount <= 0) return true;
    if (_currency[currency] < amount) {
        promptRefusal(*_tables, LANG_NOT_ENOUGH);
        return false;
    }
    add(currency, -amount);
    return true;
}

// An item id that is not one of the currencies changes nothing.
void HeroInfo::addItemById(int itemId, int amount) {
    for (int c = 0; c < CURRENCY_COUNT; ++c) {
        if (CURRENCIES[c].itemId == itemId) add(Currency(c), amount);
    }
}

// The costs are the price of reaching this id, not of leaving it, so callers pass the id after the
// current one.
HeroInfo::Step HeroInfo::stepOf(Kind kind, int id) const {
    Step step;
    switch (kind) {
        case KIND_SKILL:
            if (const SkillData* s = _tables->getSkillData(id)) {
                step = {true, {{MONEY, s->reqMoney}, {SOUL1, s->reqSoul1}, {SOUL2, s->reqSoul2}}};
            }
            break;
        case KIND_WEAPON:
            if (const WeaponData* w = _tables->getWeaponData(id)) {
                step = {true, {{MONEY, w->reqMoney}, {IRON1, w->reqIron1}, {IRON2, w->reqIron2}}};
            }
            break;
        case KIND_FASHION:
            if (const FashionData* f = _tables->getFashionData(id)) {
                step = {true, {{MONEY, f->reqMoney}, {IRON2, f->reqIron2}, {SOUL2, f->reqSoul2}}};
            }
            break;
    }
    return step;
}

// Finds the nearest usable step at or below the stored one. Chain 8000200 with id 8000225 gives
// step 25, cut to 19, then down from 8000219 until the tables know the id. Costume 92000 is raised
// to 92001. A result of 0 means no step was found, and readChains() drops the entry.
int HeroInfo::clampToTables(Kind kind, int chainKey, int id) const {
    if (id <= 0) return 0;
    const KindFacts& facts = KINDS[kind];
    // The stored chain names the chain; without one the id does.
    const int base = chainKey > 0 ? chainBase(chainKey) : chainBase(id);
    const int step = clampToInt(int64_t(id) - base, facts.firstStep, facts.lastStep);
    for (int s = step; s >= facts.firstStep; --s) {
        if (stepOf(kind, base + s).exists) return base + s;
    }
    return 0;
}

int HeroInfo::ownedSlot(Kind kind, int id) const {
    if (id <= 0) return -1;
    const int base = chainBase(id);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const int owned = _chains[kind][slot];
        if (owned > 0 && chainBase(owned) == base) return slot;
    }
    return -1;
}

// For a chain not owned this is its first step: costume 92005 gives 92001.
int HeroInfo::curIdInChain(Kind kind, int id) const {
    const int slot = ownedSlot(kind, id);
    return slot >= 0 ? _chains[kind][slot] : chainBase(id) + KINDS[kind].firstStep;
}

// Each requirement is checked on its own against the balance, which is enough because stepOf()
// lists a currency at most once per step.
bool HeroInfo::covers(const Step& step) const {
    for (const Requirement& r : step.cost) {
        if (r.amount > 0 && _currency[r.currency] < r.amount) return false;
    }
    return true;
}

// Not a silent query: a shortage shows the refusal prompt, while a last or unknown step just
// returns false. Ownership is left to upgrade().
bool HeroInfo::canUpgrade(Kind kind, int id) const {
    if (id <= 0 || id % 100 >= KINDS[kind].lastStep) return false;
    const Step next = stepOf(kind, id + 1);
    if (!next.exists) return false;
    if (covers(next)) return true;
    promptRefusal(*_tables, LANG_NOT_ENOUGH);
    return false;
}

void HeroInfo::upgrade(Kind kind, int id) {
    const int slot = ownedSlot(kind, id);
    // Only the owned step moves on: an older id of the chain would step it back.
    if (slot < 0 || _chains[kind][slot] != id || id % 100 >= KINDS[kind].lastStep) return;
    const int next = id + 1;
    const Step step = stepOf(kind, next);
    if (!step.exists || !covers(step)) return;
    // covers() has just confirmed each amount, so none of these payments is refused halfway and
    // the results need no check.
    for (const Requirement& r : step.cost) cost(r.currency, r.amount);
    _chains[kind][slot] = next;
    if (_player) {
        switch (kind) {
            case KIND_SKILL: _player->activitySkill(next); break;
            case KIND_WEAPON: _player->upgradeWeapon(next); break;
            case KIND_FASHION: _player->upgradeFashion(next); break;
        }
    }
    if (kind == KIND_WEAPON && chainBase(next) == UPGRADE_ACHIEVED_WEAPON_CHAIN) {
        // The achievement counts steps from one: 8000203 reports 3 + 1 = 4.
        AchievementManager::instance().onUpgradeUWeapon(next % 100 + 1);
    }
    center().setChainCache(DataCenter::ChainKind(kind), chainBase(next) + KINDS[kind].firstStep, next);
    // The payments and the new step are both in the document by now, so they reach the store in
    // the same write.
    center().flush(false);
}

// Changes only the member, and only for an owned chain; setWeaponId() is the call that also stores
// the choice. swapFashion() works alike, but asks the player even when the costume is already
// worn.
bool HeroInfo::swapWeapon(int id) {
    if (ownedSlot(KIND_WEAPON, id) < 0) return false;
    // The hero unit in battle must take it; one that holds it already (its own swap) has.
    if (_player && _player->getWeaponId() != id && !_player->swapWeaponById(id)) return false;
    _weaponId = id;
    return true;
}

bool HeroInfo::swapFashion(int id) {
    if (ownedSlot(KIND_FASHION, id) < 0) return false;
    if (_player && !_player->swapFashionById(id)) return false;
    _fashionId = id;
    return true;
}

// Stores the id without checking ownership, and setFashionId() does the same, so the caller must
// pass an owned one.
void HeroInfo::setWeaponId(int id) {
    _weaponId = id;
    store("weaponId", id);
}

void HeroInfo::setFashionId(int id) {
    _fashionId = id;
    store("fashionId", id);
}

// The whole days in the local time; a negative clock value counts as day 0.
int HeroInfo::today() {
    return std::max(getLocalTime(), 0) / SECONDS_PER_DAY;
}

int HeroInfo::getdailyGiftStart() {
    return getdailyGiftStart(today());
}

int HeroInfo::getdailyGiftStart(int today) {
    // A start later than today, as after the clock was set back, is pulled to today and stored:
    // start 20000 on day 19990 becomes 19990.
    if (_dailyGiftStart > today) setdailyGiftStart(today);
    return _dailyGiftStart;
}

void HeroInfo::setdailyGiftStart(int day) {
    _dailyGiftStart = std::max(day, 0);
    store("dailyGiftStart", _dailyGiftStart);
}

void HeroInfo::setdailyGiftGetted(int count) {
    _dailyGiftGetted = std::max(count, 0);
    store("dailyGiftGetted", _dailyGiftGetted);
}

// The number of gifts already taken picks the next one. From DAILY_LAST_GIFT on, that row repeats
// and an extra draw is added. Without a table row nothing is given or counted. Whether a gift is
// due today is for the caller to check.
void HeroInfo::addDailyGift() {
    const int n = _dailyGiftGetted;
    const DailyData* gift = _tables->getDailyData(std::min(n, DAILY_LAST_GIFT));
    if (!gift) return;
    addItemById(gift->itemId, gift->num);
    if (n >= DAILY_LAST_GIFT) {
        std::vector<Reward> rewards;
        LottoManager::lotto(DAILY_EXTRA_LOTTO, rewards, *_tables);
        for (const Reward& reward : rewards) addItemById(reward.itemId, reward.count);
    }
    // The count stops at INT_MAX, where adding one would overflow.
    setdailyGiftGetted(n == INT_MAX ? n : n + 1);
    center().flush(false);
}

// Attack 100, armor 50 and crtRate 5 give 150 * 22 + 5 * 220 = 4400. The sum is made in 64 bits
// and clamped to the int range.
int HeroInfo::calcCombatPower(int attack, int armor, int crtRate) {
    return clampToInt((int64_t(attack) + armor) * 22 + int64_t(crtRate) * 220, INT_MIN, INT_MAX);
}

// A level the tables do not know counts as 0, as do unknown ids in the weapon and costume
// versions.
int HeroInfo::heroCombatPower(int level) const {
    const PlayerPropData* p = _tables->getPlayerPropData(level);
    return p ? calcCombatPower(p->attack, p->armor, p->crtRate) : 0;
}

int HeroInfo::weaponCombatPower(int weaponId) const {
    const WeaponData* w = _tables->getWeaponData(weaponId);
    return w ? calcCombatPower(w->attack, w->armor, w->crtRate) : 0;
}

int HeroInfo::fashionCombatPower(int fashionId) const {
    const FashionData* f = _tables->getFashionData(fashionId);
    return f ? calcCombatPower(f->attack, f->armor, f->crtRate) : 0;
}

// True while the player's own score is not above 0; GuideManager uses it to decide whether the
// rank step applies.
bool HeroInfo::isRankGuide() const {
    return LeaderboardManager::instance().getSelfScore(0) <= 0;
}

}  // namespace zol
