#pragma once

#include <cstdint>
#include <functional>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/BattleScreen.h"
#include "battle/BattleStatistics.h"
#include "battle/BattleWorld.h"
#include "battle/Camera.h"
#include "battle/Camp.h"
#include "battle/Map.h"
#include "battle/Mob.h"
#include "battle/SlowMotion.h"
#include "battle/WorldPos.h"
#include "engine/RefPtr.h"
#include "progress/Reward.h"

namespace engine {
class DrawNode;
class Node;
}

namespace zol {

class Level;
class Player;
class PickupObj;
class Reactor;
class Projectile;
class Unit;
struct Reward;
struct CutSceneData;
struct LevelData;

// The battle world: owns the units, props and dropped items of one battle, steps them once per
// frame in a fixed order, lets them enter and leave only between frames, and keeps the section
// boundaries, combos, kills, collected rewards, the clock and the finish check. Published as GameContext::gameScene while alive.
class GameScene : public BattleWorld {
public:
    enum State : int32_t { SCENE_IDLE = 0, SCENE_RUNNING = 1, SCENE_COMPLETE = 2 };
    enum AreaState : int32_t { AREA_0 = 0, AREA_1 = 1, AREA_2 = 2 };

    // level (not owned) decides the finish and the grade; screen (not owned, may be null for a
    // screen that shows nothing) hosts the sprites, and its battle layer is placed at minus the
    // camera every frame; timeLimit 0 means none. Without a map the scene tries
    // the file of map id -1, which logs one line and leaves an empty act area.
    GameScene(int levelId, std::unique_ptr<Map> map, Level* level, float timeLimit, BattleScreen* screen,
              uint32_t cameraSeed = 1);
    // The battle of a level id: its record (following the link) gives the map and the time limit,
    // and the map's node goes to the screen. The level itself comes from the level manager, which
    // drives this scene once given it. Without a record or a loadable map the scene has an empty
    // act area; create() refuses such a level instead.
    GameScene(int levelId, BattleScreen* screen);
    // Null (one log line) for a level id without a record or a map that does not load.
    static std::unique_ptr<GameScene> create(int levelId, BattleScreen* screen);
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // The hero is in the world and the clock runs.
    void battleStart();
    void battleComplete();

    void update(float dt);
    // Runs first in every frame, before anything reads the controller: where a bot decides and a
    // replay puts the recorded controller back.
    void setFrameStartHook(std::function<void()> hook) { _frameStartHook = std::move(hook); }
    // Frames stepped so far.
    uint64_t getFrameCount() const { return _frameCount; }

    // Entering: the unit is stepped from the next frame on. The scene owns it from here.
    void enterHero(Unit* hero);
    void enter(Unit* unit);
    void addUnit(Unit* unit);
    // Enters the world at pos once delay seconds of frames have passed.
    void spawnLater(Unit* unit, float delay, const WorldPos& pos);

    // --- mobs ---
    // Loot a dying mob left, where it appears.
    static constexpr float SPAWN_FROM_ABOVE = 500.f;
    static constexpr int SMOKE_Z = 1000;
    static constexpr const char* SMOKE_SKELETON = "afi_smoke";
    static constexpr const char* SMOKE_ANIMATION = "normal";
    // A new mob of that record at the map position (x, mapY) and height, with the next mob object
    // id; null (and nothing entered) when its record, skeleton or walk is unusable. With delay > 0
    // it enters when the delay has passed, and smoke 1 plays the spawn smoke where it will stand.
    Mob* genMob(int dataId, float x, float mapY, float height, float delay, int smoke) override;
    // At the map's mob spawn point of that index, from SPAWN_FROM_ABOVE when fromAbove; null
    // without such a point.
    Mob* genMob(int dataId, int spawnIndex, bool fromAbove, float delay, int smoke);
    // A mob coming into or leaving the world (from its onEnterScene and preExitScene).
    void enter(Mob* mob);
    void exit(Mob* mob);
    void provokeTogether();
    // Mobs in the world in the order they are stepped.
    void foreachMob(const std::function<void(Mob*)>& f) const;
    bool isBossMob(int dataId) const;

    // --- BattleWorld ---
    bool isDungeon() const override;
    void getCurrentBoundary(float* maxX, float* minX) const override;
    float minZ() const override;
    float maxZ() const override;
    // A dot in the battle layer (the debug option's view of airborne units) for this frame.
    void drawDebugPoint(float x, float y) override;
    std::vector<Unit*> getOppositeUnits(const Unit& unit) override;
    void shakeCamera(int type, float seconds, bool flag) override;
    void startSlowMotion(int type, float seconds) override;
    void incComboNumber(int32_t camp) override;
    void unitDie(Unit* unit) override;
    void removeUnit(Unit* unit) override;
    void updateBloodBar(uint32_t objectType, int oldPct, int newPct) override;
    int64_t elapsedMs() const override;

    // --- props and dropped items ---
    // The level's props at the map's item points (camp 250, the level's drop tables), then its
    // music, preloaded and looping.
    void init();
    void enter(Reactor* prop) override;
    void exit(Reactor* prop) override;
    void enter(PickupObj* pickup) override;
    void exit(PickupObj* pickup) override;
    void removeReactor(Reactor* prop) override;
    void removePickupObj(PickupObj* pickup) override;
    void removePickupObjsByItemId(int itemId);
    // One pickup that enters the world; null for an item without one.
    PickupObj* genPickupObjs(int itemId, int count, float x, float y, float z);
    void genPickupObjs(const std::vector<Reward>& rewards, const Object& from, float height) override;
    // A prop of the reactor table that enters the world; null when none could be made.
    Reactor* addReactor(int id, float x, float y, float z);
    // The live props that take hits and are hostile to unit.
    std::vector<Object*> getAttackableObjects(const Unit& unit) override;
    // Draws from the level's lotto pool (lottoS when special); the first reward, or 100 money when
    // the draw gives nothing, goes to the hero state and to out.
    void lotto(Reward& out, bool special);
    const std::vector<PickupObj*>& getPickups() const { return _pickups; }
    const std::vector<Reactor*>& getReactors() const { return _reactors; }
    static constexpr int32_t PROP_CAMP = CAMP_MOB;
    static constexpr int LOTTO_FALLBACK_MONEY = 100;
    // --- projectiles: entered ones are stepped from the next frame, removed ones deleted at the
    // start of the next; their nodes stand in the screen's battle layer when it has one ---
    bool takesProjectiles() const override { return true; }
    void enter(Projectile* projectile) override;
    void exit(Projectile* projectile) override;
    void removeProjectile(Projectile* projectile) override;
    std::vector<Unit*> getOppositeUnitsOf(const Object& object) override;
    bool isBattleOver() const override { return _state == SCENE_COMPLETE; }
    Unit* hero() const override { return _hero; }
    const std::vector<Projectile*>& getProjectiles() const { return _projectiles; }
    const std::vector<Projectile*>& getNewProjectiles() const { return _newProjectiles; }

    // A reward picked up in this battle (items 2000, 2100, 2101, 2110, 2111); others are ignored.
    void addReward(int itemId, int count);
    void incTimeLimit(float seconds) { _timeLimit += seconds; }
    void heroDie();
    // Every mob still alive dies.
    void killMobs();

    // --- the hero ---
    // The hero unit enters and leaves through these (its onEnterScene and preExitScene).
    void enter(Player* hero);
    void exit(Player* hero);
    // The revive decision: the hero revives and the overlay closes.
    void heroRevive();
    engine::Vec2 getHeroSpawnPoint() const;
    // HUD forwarders the hero's points and pickups use.
    void setLowHealthWarning(bool on) override;
    void updateSpBar(int oldPct, int newPct) override;
    void updateSpBtn(int sp) override;
    void updateHeroLv();
    void updateBonus();
    // --- what the level manager shows and asks ---
    // The prelog overlay's title and subtitle: a chapter's title for its first level, else the name.
    void showPrelog();
    void showDialog(const CutSceneData& line, bool firstLine);
    void clearDialog();
    // Mobs made with a delay that have not entered yet.
    bool hasPendingSpawns() const { return !_pendingSpawns.empty(); }
    // The level this battle plays: the one given at construction, else the level manager's while it
    // drives this scene.
    Level* currentLevel() const;
    // The level manager drives this scene.
    bool isDrivenByLevelManager() const;

    float minX() const;
    float maxX() const;
    float minY() const;
    float maxY() const;
    float minCurrentX() const;
    float maxCurrentX() const;

    Unit* heroUnit() const { return _hero; }
    bool isNoMob() const { return _mobs.empty(); }
    const std::vector<Unit*>& getUnits() const { return _units; }
    const Map& getMap() const { return *_map; }
    const Camera& getCamera() const { return _camera; }
    const SlowMotion& getSlowMotion() const { return _slowMotion; }
    const BattleStatistics& getStatistics() const { return _statistics; }
    BattleScreen& getScreen() const { return *_screen; }

    int32_t getState() const { return _state; }
    int32_t getAreaState() const { return _areaState; }
    void setAreaState(int32_t s) { _areaState = s; }
    // Whether the hero has walked into the current section (the level manager decides).
    bool getHeroEnteredArea() const { return _heroEnteredArea; }
    void setHeroEnteredArea(bool entered) { _heroEnteredArea = entered; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool on) { _enabled = on; }

    // The level record's id, for the screens that show the level's thresholds and rewards.
    int getLevelId() const { return _levelId; }

    int getComboCount() const { return _comboCount; }
    int getKillCount() const { return _killCount; }
    // Mobs that have entered this battle so far.
    int getMobsEntered() const { return _mobsEntered; }
    // Mobs still standing when the level was won, felled with its end.
    int getMobsFelledAtEnd() const { return _mobsFelledAtEnd; }
    int getGrade() const { return _grade; }
    int getResultKind() const { return _resultKind; }
    float getTimeLimit() const { return _timeLimit; }
    // The time limit ran out; the battle waits for the time-out decision.
    bool isTimedOut() const { return _timedOut; }
    float getMobHpTimer() const { return _mobHpTimer; }
    int getBonusMoney() const { return _bonusMoney; }
    int getBonusSoul1() const { return _bonusSoul1; }
    int getBonusSoul2() const { return _bonusSoul2; }
    int getBonusIron1() const { return _bonusIron1; }
    int getBonusIron2() const { return _bonusIron2; }

    // How long a combo waits for its next hit, in battle seconds.
    static constexpr float COMBO_WINDOW = 7.f;
    // Seconds the mob health bar stays after a mob's hit points change.
    static constexpr float MOB_HP_BAR_TIME = 5.f;
    // The walkable range keeps this far from a section's and the act area's edges.
    static constexpr float BOUNDARY_MARGIN = 80.f;
    // A timed battle ticks once a second in its last seconds.
    static constexpr float COUNT_DOWN_FROM = 20.f;
    static constexpr int DEBUG_Z = 10000;
    static constexpr float DEBUG_POINT_RADIUS = 3.f;
    // Battle seconds since the last tick; it carries over from one battle to the next.
    static float countDownAccumulator() { return s_countDown; }

private:
    // The battle of a level id whose played record (or null) is known.
    GameScene(int levelId, const LevelData* record, BattleScreen* screen);

    struct PendingSpawn {
        float delay;
        WorldPos pos;
        Unit* unit;
    };

    void enterAt(Unit* unit, const WorldPos& pos);
    // Into the mob list and the new units once, however many ways a unit came in.
    void registerMob(Unit* unit);
    void advanceClock(float dt);
    void flushRemovedUnits();
    void stepUnits(float dt);
    void updateCamera(float dt);
    void updateComboNumber();
    // The touch controls' cooldown views follow the hero's skills.
    void updateHeroControls();
    void updateMobHpTimer(float dt);
    void updatePendingSpawns(float dt);
    void finishLevel(Unit* dying);
    void killMobsExcept(Unit* skip);
    void cleanup();
    // Props and dropped items: removals, the pickups' step with collection, arrivals, teardown.
    void flushRemovedPickups();
    void flushRemovedReactors();
    void stepPickups(float dt);
    void appendNewProps();
    void cleanupProps();
    void flushRemovedProjectiles();
    void stepProjectiles(float dt);
    void appendNewProjectiles();
    void cleanupProjectiles();

    bool _enabled = true;
    int32_t _state = SCENE_IDLE;
    int _levelId;
    std::unique_ptr<Map> _map;
    Level* _level;
    BattleScreen* _screen;  // never null: a screen that shows nothing stands in
    engine::RefPtr<engine::DrawNode> _debugPoints;  // made on first use, in the battle layer
    Camera _camera;
    SlowMotion _slowMotion;
    int32_t _areaState = AREA_0;
    bool _heroEnteredArea = false;
    Unit* _hero = nullptr;
    std::unordered_map<uint32_t, Unit*> _mobs;
    std::vector<Unit*> _units, _newUnits, _removedUnits;
    std::vector<PendingSpawn> _pendingSpawns;
    std::vector<PickupObj*> _pickups, _newPickups, _removedPickups;
    std::vector<Reactor*> _reactors, _newReactors, _removedReactors;
    std::vector<Projectile*> _projectiles, _newProjectiles, _removedProjectiles;
    int _comboCount = 0;
    float _lastComboTime = 0.f;
    BattleStatistics _statistics;
    int _killCount = 0;
    int _mobsEntered = 0;
    int _mobsFelledAtEnd = 0;
    int _bonusMoney = 0, _bonusSoul1 = 0, _bonusSoul2 = 0, _bonusIron1 = 0, _bonusIron2 = 0;
    int _grade = 3;
    int _resultKind = 1;
    float _timeLimit;
    bool _timedOut = false;
    float _mobHpTimer = 0.f;
    static float s_countDown;
    std::function<void()> _frameStartHook;
    uint64_t _frameCount = 0;
    static BattleScreen s_blankScreen;
};

}  // namespace zol
