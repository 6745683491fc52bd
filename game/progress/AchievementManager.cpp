/*
 * Translates battle events into achievement progress. Each hook picks the ids that an event counts
 * for and calls update, which changes the record's value, works out the stage reached and passes
 * the value to DataCenter. init has to run first, because it fills _records, and update ignores
 * ids not found there. The map holds pointers to the records of the tables, so progress is written
 * into those records directly.
 */
#include "progress/AchievementManager.h"

#include <climits>
#include <cstdint>

#include "app/ActionCaster.h"
#include "app/Audio.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "progress/DataCenter.h"
#include "progress/StoredRecords.h"

namespace zol {

namespace {

// Drops the last two digits: 10205 gives 102.
int family(int mobId) {
    return mobId / 100;
}

}  // namespace

AchievementManager& AchievementManager::instance() {
    static AchievementManager manager;
    return manager;
}

void AchievementManager::init(const ResourceManager& tables) {
    _records.clear();
    _battleSkillCasts = 0;
    _juggleCounted = false;
    _lastJuggle = 0;
    for (Achievement* record : tables.getAchievementRecords()) addAchievementItem(record);
    // Stored counters are matched against _records, so this must follow the loop that fills it.
    loadDataBaseInfo();
}

void AchievementManager::addAchievementItem(Achievement* record) {
    if (!record) return;
    record->stageCount = STAGE_COUNT;
    record->nextTarget = record->level1;
    // If two records share an id, the first stays and the later one is never counted.
    _records.emplace(record->id, record);
}

void AchievementManager::loadDataBaseInfo() {
    for (const auto& [id, stored] : readStoredRecords(DataCenter::SECTION_ACHIEVE, "achieveRecords")) {
        if (Achievement* record = getAchievement(id)) initAchievement(*record, stored.value);
    }
}

Achievement* AchievementManager::getAchievement(int id) const {
    auto it = _records.find(id);
    return it == _records.end() ? nullptr : it->second;
}

void AchievementManager::initAchievement(Achievement& record, int value) {
    record.value = value;
    // Tested from the highest level down, so the first match is the stage. With levels 10, 50 and
    // 100, a value of 60 gives stage 2 and next target 100. Nothing is announced here, so
    // restoring progress shows no pop-up.
    if (value >= record.level3) {
        record.stage = 3;
        record.nextTarget = record.level3;
    } else if (value >= record.level2) {
        record.stage = 2;
        record.nextTarget = record.level3;
    } else if (value >= record.level1) {
        record.stage = 1;
        record.nextTarget = record.level2;
    } else {
        record.stage = 0;
        record.nextTarget = record.level1;
    }
}

void AchievementManager::update(int id, int amount) {
    Achievement* record = getAchievement(id);
    if (!record) return;
    if (amount == 1) {
        // Stops at INT_MAX, since going past it would be signed overflow.
        if (record->value < INT_MAX) ++record->value;
    } else if (amount > record->value) {
        record->value = amount;
    }
    const int v = record->value;
    // One pop-up per update, however many stages it passes.
    int reached = record->stage;
    // Each test also requires a lower current stage, so a stage is announced once and never falls.
    // With levels 10, 50 and 100, a jump from stage 0 to value 60 goes straight to stage 2.
    if (v >= record->level3 && record->stage <= 2) {
        reached = 3;
    } else if (v >= record->level2 && record->stage < 2) {
        reached = 2;
    } else if (v >= record->level1 && record->stage == 0) {
        reached = 1;
    }
    if (reached != record->stage) {
        record->stage = reached;
        achieve(*record);
    }
    DataCenter::instance().setAchieve(id, v, 0);
}

void AchievementManager::achieve(const Achievement& record) {
    Audio::playEffect("levelup");
    ActionCaster::instance().castAchieve(record.id);
}

void AchievementManager::onMobDie(int mobId) {
    // Every death counts here, and some families also have their own counter: mob 11305 raises
    // ID_KILLS and ID_KILLS_113.
    update(ID_KILLS, 1);
    switch (family(mobId)) {
        case 101:
        case 102:
            update(ID_KILLS_101, 1);
            break;
        case 113:
        case 114:
            update(ID_KILLS_113, 1);
            break;
        case 110:
        case 111:
            update(ID_KILLS_110, 1);
            break;
        case 107:
        case 108:
            update(ID_KILLS_107, 1);
            break;
        default:
            break;
    }
}

void AchievementManager::onLevelAccomplish(bool bestGrade, int heroHp, int heroMaxHp) {
    if (bestGrade) update(ID_BEST_GRADE, 1);
    // This relies on onLevelStart having reset the count; otherwise casts from an earlier level
    // would still be included.
    if (_battleSkillCasts == 0) update(ID_NO_SKILL_WINS, 1);
    // Widened so the subtraction cannot overflow. With a maximum of 200, 195 hit points count and
    // 194 do not.
    if (int64_t(heroMaxHp) - heroHp <= 5) update(ID_NEAR_FULL_HP, 1);
    // With a maximum of 200, 20 hit points still count and 21 do not.
    if (double(heroHp) <= double(heroMaxHp) * 0.1) update(ID_LOW_HP_WINS, 1);
}

void AchievementManager::onPickItem(int itemId) {
    switch (itemId) {
        case 2000:
            update(ID_MONEY_PICKUPS, 1);
            break;
        case 2200:
            update(ID_HP_POTIONS, 1);
            break;
        case 2210:
            update(ID_SP_POTIONS, 1);
            break;
        default:
            break;
    }
}

void AchievementManager::onMobHurt(int mobId, int damage, bool provoking) {
    if (provoking) {
        switch (family(mobId)) {
            case 113:
            case 114:
                update(ID_PROVOKER_HITS_113, 1);
                break;
            case 101:
            case 102:
                update(ID_PROVOKER_HITS_101, 1);
                break;
            default:
                break;
        }
    }
    const Achievement* record = getAchievement(ID_PROVOKER_MAX_DAMAGE);
    // The comparison matters for a damage of 1, which update would take as counting one up. It
    // gets through when the value is 0, where both readings give 1, but not once a larger maximum
    // is stored.
    if (record && damage > record->value) update(ID_PROVOKER_MAX_DAMAGE, damage);
}

void AchievementManager::onMobInAir(int count) {
    onMobInAir(count, getLocalTime());
}

void AchievementManager::onMobInAir(int count, int now) {
    // Smaller groups return before the interval is touched.
    if (count < AIR_JUGGLE_COUNT) return;
    // A clock set back behind the last count starts the interval afresh rather than for hours.
    if (_juggleCounted && now >= _lastJuggle && int64_t(now) - _lastJuggle < AIR_JUGGLE_INTERVAL) return;
    update(ID_AIR_JUGGLES, 1);
    // The flag marks that _lastJuggle holds a real time, so the first juggle counts even if now is
    // close to 0. After one counted at 100, a juggle at 103 is ignored and one at 104 counts.
    _juggleCounted = true;
    _lastJuggle = now;
}

}  // namespace zol
