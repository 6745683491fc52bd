#pragma once

#include <map>

namespace zol {

struct Achievement;
class ResourceManager;

// Counts what the player does in battles and unlocks the three stages of each achievement. The
// records belong to the tables; their counters are restored from the save store's "Achieve"
// section and written back on every update. Reaching a stage plays "levelup" and queues the
// pop-up. Hooks for ids without a record do nothing; a stored counter of the wrong kind reads as 0.
class AchievementManager {
public:
    enum Id {
        ID_KILLS = 1,
        ID_KILLS_101 = 2,
        ID_KILLS_113 = 3,
        ID_KILLS_110 = 4,
        ID_KILLS_107 = 5,
        ID_BEST_GRADE = 6,
        ID_NEAR_FULL_HP = 7,
        ID_WEAPON_STEP = 11,
        ID_MONEY_PICKUPS = 13,
        ID_PK_WINS = 14,
        ID_MISSED_SKILLS = 15,
        ID_NO_SKILL_WINS = 16,
        ID_HP_POTIONS = 17,
        ID_SP_POTIONS = 18,
        ID_AIR_JUGGLES = 19,
        ID_LOW_HP_WINS = 20,
        ID_BEST_COMBO = 21,
        ID_PROVOKER_HITS_101 = 22,
        ID_PROVOKER_HITS_113 = 23,
        ID_PROVOKER_MAX_DAMAGE = 24,
    };
    static constexpr int STAGE_COUNT = 3;
    static constexpr int AIR_JUGGLE_COUNT = 10;
    static constexpr int AIR_JUGGLE_INTERVAL = 4;  // seconds between two counted juggles

    static AchievementManager& instance();

    // Takes up the records of the tables given (which must outlive the manager's use of them) and
    // restores their counters from the save store; forgets any earlier state.
    void init(const ResourceManager& tables);
    void addAchievementItem(Achievement* record);
    void loadDataBaseInfo();
    Achievement* getAchievement(int id) const;

    // An amount of 1 counts one up; any other amount is a new maximum when it is larger.
    void update(int id, int amount);
    static void initAchievement(Achievement& record, int value);

    void onLevelStart() { _battleSkillCasts = 0; }
    void onMobDie(int mobId);
    // The hero's hit points at the win decide the two health achievements.
    void onLevelAccomplish(bool bestGrade, int heroHp, int heroMaxHp);
    void onUpgradeUWeapon(int step) { update(ID_WEAPON_STEP, step); }
    void onPickItem(int itemId);
    void onCastSkill() { ++_battleSkillCasts; }
    void onJoinPK() { update(ID_PK_WINS, 1); }
    void onMobHurt(int mobId, int damage, bool provoking);
    // Counted at most once per AIR_JUGGLE_INTERVAL of wall-clock time (now in seconds).
    void onMobInAir(int count);
    void onMobInAir(int count, int now);
    void onMaxCombo(int combo) { update(ID_BEST_COMBO, combo); }
    void onAttackMiss() { update(ID_MISSED_SKILLS, 1); }

    int battleSkillCasts() const { return _battleSkillCasts; }

private:
    AchievementManager() = default;

    void achieve(const Achievement& record);

    std::map<int, Achievement*> _records;
    int _battleSkillCasts = 0;
    bool _juggleCounted = false;
    int _lastJuggle = 0;
};

}  // namespace zol
