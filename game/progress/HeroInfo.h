#pragma once

#include <map>

#include "progress/LevelRecord.h"

namespace zol {

class Player;
class ResourceManager;

// The hero's state between battles: level and experience, story progress, best results per level,
// money and four materials, the owned chains of skills, weapons and costumes with the equipped
// ones, and the daily-gift counters. Every change is written through to the save store's "Hero"
// section; possessions are flushed at once.
//
// Bad stored values, and what happens: a member of the wrong kind reads as absent; numbers are
// clamped to their range (level 1..100, story progress up to the last story level the tables
// know, balances and counters never below 0, a day never in the future) and written back corrected; a chain
// id the tables do not know is dropped, one whose step lies outside the tables is clamped to the nearest step
// they have and stored so. Sums saturate at the int range.
class HeroInfo {
public:
    enum Kind { KIND_WEAPON = 0, KIND_SKILL = 1, KIND_FASHION = 2 };
    enum Currency { MONEY = 0, SOUL1, SOUL2, IRON1, IRON2, CURRENCY_COUNT };

    static constexpr int SLOT_COUNT = 5;
    static constexpr int MAX_LEVEL = 100;
    static constexpr int LAST_STORY_LEVEL = 25;
    static constexpr int STORY_LEVEL_END = 1000;  // level ids from here on are dungeons and rank battles
    static constexpr int DAILY_LAST_GIFT = 4;     // the fifth gift also serves every later day
    static constexpr int DAILY_EXTRA_LOTTO = 7000;
    static constexpr int SECONDS_PER_DAY = 86400;

    // Reads the tables given (the process's own by default); they must outlive the hero.
    HeroInfo();
    explicit HeroInfo(const ResourceManager& tables);

    // Reads the "Hero" section, equips and grants the starting possessions, then flushes.
    void init();

    // The hero unit while a battle runs, else null.
    Player* getPlayer() const { return _player; }
    void setPlayer(Player* player) { _player = player; }

    int getLevel() const { return _level; }
    int getExp() const { return _exp; }
    int getLevelProgress() const { return _levelProgress; }
    int getPreLevelProgress() const { return _preLevelProgress; }
    int getLevelPass() const { return _levelPass; }
    int getMaxCombo() const { return _maxCombo; }
    int getWeaponId() const { return _weaponId; }
    int getFashionId() const { return _fashionId; }
    int getDailyGiftGetted() const { return _dailyGiftGetted; }
    // The permanent boosts are always on.
    bool hasFastSpRefill() const { return true; }
    bool hasTripleExp() const { return true; }
    bool hasDoubleAttack() const { return true; }

    void setLevel(int level);
    void setExp(int exp);
    void setLevelProgress(int levelId);
    void setLevelPass(int value);
    void setMaxCombo(int combo);
    void setUpPreLevel() { _preLevelProgress = _levelProgress; }
    bool isFirstPass() const { return _preLevelProgress < _levelProgress; }
    int getCurrChapter() const;
    void updateLevelRecord(int levelId, int grade, int maxCombo, float time);
    const LevelRecord* getLevelRecord(int levelId) const;

    int getCurrency(Currency currency) const { return _currency[currency]; }
    int getMoney() const { return _currency[MONEY]; }
    int getSoul1() const { return _currency[SOUL1]; }
    int getSoul2() const { return _currency[SOUL2]; }
    int getIron1() const { return _currency[IRON1]; }
    int getIron2() const { return _currency[IRON2]; }
    // Positive amounts queue a tip naming the gain.
    void addMoney(int amount) { add(MONEY, amount); }
    void addSoul1(int amount) { add(SOUL1, amount); }
    void addSoul2(int amount) { add(SOUL2, amount); }
    void addIron1(int amount) { add(IRON1, amount); }
    void addIron2(int amount) { add(IRON2, amount); }
    // False, with the prompt of text 47, when the balance does not cover the amount. Nothing to
    // pay (0 or less) is always covered.
    bool costMoney(int amount) { return cost(MONEY, amount); }
    bool costSoul1(int amount) { return cost(SOUL1, amount); }
    bool costSoul2(int amount) { return cost(SOUL2, amount); }
    bool costIron1(int amount) { return cost(IRON1, amount); }
    bool costIron2(int amount) { return cost(IRON2, amount); }
    // Money and the four materials; other items are ignored.
    void addItemById(int itemId, int amount);

    // The owned id of the chain of any id, or the chain's first id when it is not owned.
    int getCurSkillIdInChain(int id) const { return curIdInChain(KIND_SKILL, id); }
    int getCurWeaponIdInChain(int id) const { return curIdInChain(KIND_WEAPON, id); }
    int getCurFashionIdInChain(int id) const { return curIdInChain(KIND_FASHION, id); }
    bool hasSkill(int id) const { return ownedSlot(KIND_SKILL, id) >= 0; }
    bool hasWeapon(int id) const { return ownedSlot(KIND_WEAPON, id) >= 0; }
    bool hasFashion(int id) const { return ownedSlot(KIND_FASHION, id) >= 0; }
    // The id in one of the kind's five slots, 0 for an empty one (or a slot out of range).
    int getSlot(Kind kind, int slot) const {
        return slot >= 0 && slot < SLOT_COUNT ? _chains[kind][slot] : 0;
    }
    // False at the chain's last step or without a record of the next one; false with the prompt of
    // text 47 when the balances do not cover the next step.
    bool canUpgradeSkill(int id) const { return canUpgrade(KIND_SKILL, id); }
    bool canUpgradeWeapon(int id) const { return canUpgrade(KIND_WEAPON, id); }
    bool canUpgradeFashion(int id) const { return canUpgrade(KIND_FASHION, id); }
    // Pays for and owns the next step of the owned id; does nothing unless canUpgrade would pass.
    void upgradeSkill(int id) { upgrade(KIND_SKILL, id); }
    void upgradeWeapon(int id) { upgrade(KIND_WEAPON, id); }
    void upgradeFashion(int id) { upgrade(KIND_FASHION, id); }
    // Equips an owned chain in memory; while a battle runs the hero unit must take it too. The hero
    // unit stores "weaponId" itself through setWeaponId. Upgrades reach the hero unit as well.
    bool swapWeapon(int id);
    bool swapFashion(int id);
    void setWeaponId(int id);
    // The character menu's choice of costume, stored.
    void setFashionId(int id);

    // The day the gift was last offered; a day after today (the clock was set back since) is taken
    // as today and stored so, so that the gift comes again tomorrow and not a year later.
    int getdailyGiftStart();
    int getdailyGiftStart(int today);
    void setdailyGiftStart(int day);
    void setdailyGiftGetted(int count);
    // Claims the gift of the next day in the row, with a lotto draw from the fifth on; flushes.
    void addDailyGift();
    // Whole days since the epoch by the wall clock.
    static int today();

    int heroCombatPower(int level) const;
    int weaponCombatPower(int weaponId) const;
    int fashionCombatPower(int fashionId) const;
    static int calcCombatPower(int attack, int armor, int crtRate);

    // True while the player has no rank-battle score.
    bool isRankGuide() const;

private:
    struct Requirement {
        Currency currency;
        int amount;
    };
    struct Step {
        bool exists = false;
        Requirement cost[3] = {};
    };

    void readScalars();
    // The highest story level id the level table knows.
    int lastStoryLevel() const;
    void readChains();
    void readLevelRecords();
    void grantStartingChains();
    void store(const char* key, int value);

    void add(Currency currency, int amount);
    bool cost(Currency currency, int amount);

    // The table record of an id of the kind, with what its step costs.
    Step stepOf(Kind kind, int id) const;
    // A stored id made valid for the tables: its chain's highest known step at or below it, or 0.
    int clampToTables(Kind kind, int chainKey, int id) const;
    int curIdInChain(Kind kind, int id) const;
    int ownedSlot(Kind kind, int id) const;
    bool covers(const Step& step) const;
    bool canUpgrade(Kind kind, int id) const;
    void upgrade(Kind kind, int id);

    const ResourceManager* _tables;
    Player* _player = nullptr;
    int _level = 1;
    int _exp = 0;
    int _weaponId = 0;
    int _fashionId = 0;
    int _preLevelProgress = 0;
    int _levelProgress = 0;
    int _levelPass = 0;
    int _maxCombo = 0;
    int _currency[CURRENCY_COUNT] = {};
    int _chains[3][SLOT_COUNT] = {};
    int _dailyGiftStart = 0;
    int _dailyGiftGetted = 0;
    std::map<int, LevelRecord> _levelRecords;
};

}  // namespace zol
