#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/Unit.h"
#include "data/BattleRecords.h"
#include "engine/RefPtr.h"

// An enemy unit built from one mob record: its sprite on the record's skeleton, its skills, its one
// behaviour object and its death (pose, loot, experience for the hero). A record that is missing or
// names a skeleton or walking animation that does not exist makes init fail with one log line; the
// game scene then never lets the mob in.
namespace zol {

class GameScene;
class MobAI;
class MobSprite;
class ResourceManager;

class Mob : public Unit {
public:
    static constexpr int32_t CAMP = 250;
    static constexpr int32_t DEFAULT_HP = 1000;
    // Dungeon loot tables that drop whatever the mob's flags say.
    static constexpr int DUNGEON_LOTTO_FIRST = 7010;
    static constexpr int DUNGEON_LOTTO_LAST = 7100;
    // Loot appears this far above the mob.
    static constexpr float LOOT_HEIGHT = 100.f;
    static constexpr float DEATH_BLINK_TIME = 1.f;
    static constexpr unsigned DEATH_BLINKS = 7;
    // The avatar that means the hero's skeleton.
    static constexpr const char* HERO_AVATAR = "main";

    Mob(uint32_t mobId, uint32_t instanceId);
    ~Mob() override;

    // --- Unit ---
    void update(float dt) override;
    // pos is (x, height, map y); the depth becomes twice the map y. Null keeps the position.
    void onEnterScene(const WorldPos* pos) override;
    void preExitScene() override;
    void postExitScene() override;
    void die() override;
    void setLiveState(int32_t s) override;
    // The game scene's hero while it is alive; mobs target no one else.
    Unit* findNearestEnemy() override;
    // Made from the skill table on first use and kept; null when the table has no such skill.
    Skill* getSkill(int id) override;
    void startAttack(Skill* s) override;
    int getDataId() const override { return static_cast<int>(_mobId); }

    bool init();
    // The record and skeleton from these tables instead of the game's.
    bool init(ResourceManager& tables);
    void loadSkillIds(const MobData& data);
    int getAILevel() const;
    void setAIFireTime(int second);

    uint32_t getMobId() const { return _mobId; }
    const MobData* getData() const { return _data; }
    MobSprite* getMobSprite() const;
    MobAI* getAI() const { return _ai.get(); }
    const std::vector<int32_t>& getSkillIds() const { return _skillIds; }
    // Rooted: never knocked into a fall, stands where others walk, always dies standing.
    bool isRooted() const { return (unitFlags & UNIT_FLAG_NO_REACTION) != 0; }
    // The world the mob is in when that is a game scene; null otherwise.
    GameScene* getGameScene() const { return _gameScene; }

private:
    void playDeathPose();
    void dropLoot();

    uint32_t _mobId;
    const MobData* _data = nullptr;
    std::vector<int32_t> _skillIds;
    std::unique_ptr<MobAI> _ai;
    GameScene* _gameScene = nullptr;
};

}  // namespace zol
