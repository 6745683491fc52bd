/*
 * Runs one battle: it steps the units, projectiles, props and pickups it owns, keeps the clock,
 * combo, kills and bonuses, and tells the screen what to show. Newcomers wait in lists of their
 * own and join the live lists after the stepping in update(). A removal is only a request, carried
 * out early in the next update(), so pointers taken during a frame stay valid for the rest of it.
 * The level comes from the constructor or from the level manager; as mobs die, its finish
 * condition decides when the battle is won.
 */
#include "battle/GameScene.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "app/Audio.h"
#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "battle/BattleCounters.h"
#include "battle/Level.h"
#include "battle/LevelFactory.h"
#include "battle/LevelManager.h"
#include "battle/Mob.h"
#include "battle/ObjectType.h"
#include "battle/PickupObj.h"
#include "battle/PickupObjFactory.h"
#include "battle/Player.h"
#include "battle/Projectile.h"
#include "battle/Reactor.h"
#include "battle/ReactorFactory.h"
#include "battle/Stance.h"
#include "battle/Unit.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/Color.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "progress/AchievementManager.h"
#include "progress/DataCenter.h"
#include "progress/LottoManager.h"
#include "progress/Reward.h"
#include "skel/SkeletonNode.h"
#include "tmx/TMXTiledMap.h"

namespace zol {

namespace {

constexpr int ITEM_MONEY = 2000;
constexpr int ITEM_SOUL1 = 2100;
constexpr int ITEM_SOUL2 = 2101;
constexpr int ITEM_IRON1 = 2110;
constexpr int ITEM_IRON2 = 2111;

// Keeps the order of the remaining entries, because the order of the live lists is also the order
// of stepping and of hit tests.
template <typename T>
void eraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The first occurrence of each, in order, so deletions run in a reproducible order.
template <typename T>
std::vector<T*> withoutRepeats(const std::vector<T*>& list) {
    std::vector<T*> out;
    std::unordered_set<T*> seen;
    for (T* u : list)
        if (seen.insert(u).second) out.push_back(u);
    return out;
}

}  // namespace

float GameScene::s_countDown = 0.f;
// Takes the place of a null screen, so calls through _screen need no check.
BattleScreen GameScene::s_blankScreen;

// A missing map becomes Map(-1) and a missing screen the blank one, so the methods use both
// unchecked. The level stays with whoever passed it in, and nothing here deletes it; a null one
// makes currentLevel() ask the level manager.
GameScene::GameScene(int levelId, std::unique_ptr<Map> map, Level* level, float timeLimit, BattleScreen* screen,
                     uint32_t cameraSeed)
    : _levelId(levelId),
      _map(map ? std::move(map) : std::make_unique<Map>(-1)),
      _level(level),
      _screen(screen ? screen : &s_blankScreen),
      _camera(cameraSeed),
      _timeLimit(timeLimit) {
    // A new battle numbers its objects from the start, whatever battles came before.
    BattleCounters::reset();
    _camera.updateViewport(minX(), maxX());
    GameContext::gameScene = this;
}

GameScene::~GameScene() {
    // The objects go first, while the scene's members are still alive, because their exitScene()
    // can call back into the scene.
    cleanup();
    // The level belongs to the battle; the manager must not drive a scene that is gone.
    if (isDrivenByLevelManager()) {
        LevelManager::instance().setGameScene(nullptr);
        LevelManager::instance().deleteLevel();
    }
    // A newer scene may have registered itself in the meantime, and its pointer must stay.
    if (GameContext::gameScene == this) GameContext::gameScene = nullptr;
}

void GameScene::cleanup() {
    cleanupProjectiles();
    // Removed units are still in the live or new lists; delete each object once.
    std::vector<Unit*> all = _units;
    all.insert(all.end(), _newUnits.begin(), _newUnits.end());
    // A unit still waiting for its delay is in no other list and would leak if it were left out
    // here.
    for (const PendingSpawn& p : _pendingSpawns) all.push_back(p.unit);
    for (Unit* u : withoutRepeats(all)) {
        if (u->getScene() == this) u->exitScene();
        delete u;
    }
    _units.clear();
    _newUnits.clear();
    _removedUnits.clear();
    _pendingSpawns.clear();
    _mobs.clear();
    cleanupProps();
    if (_debugPoints) _debugPoints->removeFromParent();
    _debugPoints = nullptr;
    // The hero was deleted above, so the hero state must not keep its pointer. The addresses are
    // compared here, not followed.
    if (HeroInfo* info = GameContext::heroInfo.get(); info && _hero && info->getPlayer() == _hero)
        info->setPlayer(nullptr);
    _hero = nullptr;
}

void GameScene::battleStart() {
    // A hero already entered (a unit of a test's own) is kept; the real one comes from the hero state.
    HeroInfo* info = GameContext::heroInfo.get();
    if (!_hero && info) {
        auto* player = new Player(0);
        player->init(info);
        player->enterScene(this, nullptr);
        info->setPlayer(player);
    }
    _screen->battleStart();
    if (_timeLimit <= 0.f) _screen->setTimeMeterVisible(false);
    // From here on the clock runs and combos and kills count; advanceClock(), incComboNumber() and
    // unitDie() all test this state.
    _state = SCENE_RUNNING;
    AchievementManager::instance().onLevelStart();
}

void GameScene::battleComplete() {
    // Set before the mobs are killed, so that killMobsExcept() counts them as felled at the end
    // and unitDie() does not count them as kills.
    _state = SCENE_COMPLETE;
    killMobs();
}

// The order of the steps matters. Last frame's removals are carried out before anything moves,
// units move before projectiles and pickups, newcomers are appended once the stepping loops are
// through, and the camera then follows the hero's position of this same frame.
void GameScene::update(float dt) {
    // Whoever drives the controller (a player's touches, a bot, a replay) has had its say by now.
    if (_frameStartHook) _frameStartHook();
    ++_frameCount;
    // Debug points show where airborne units are in this frame only.
    if (_debugPoints) _debugPoints->clear();
    if (_slowMotion.isRunning()) _slowMotion.doUpdate(dt);
    advanceClock(dt);
    flushRemovedUnits();
    flushRemovedProjectiles();
    flushRemovedPickups();
    flushRemovedReactors();
    stepUnits(dt);
    stepProjectiles(dt);
    stepPickups(dt);
    // Objects that entered during this frame are first stepped in the next one.
    _units.insert(_units.end(), _newUnits.begin(), _newUnits.end());
    _newUnits.clear();
    appendNewProjectiles();
    appendNewProps();
    updateCamera(dt);
    updateComboNumber();
    // This runs after the append, so a unit that enters from here on, such as a delayed spawn
    // below, sits in _newUnits through the next frame's stepping and takes its first step in the
    // frame after that.
    if (isDrivenByLevelManager()) LevelManager::instance().update(dt);
    updateHeroControls();
    updateMobHpTimer(dt);
    updatePendingSpawns(dt);
}

void GameScene::advanceClock(float dt) {
    if (_state != SCENE_RUNNING) return;
    // The clock stands while a cut scene talks.
    if (!option::disableLevel && isDrivenByLevelManager() && LevelManager::instance().isCutsceneNow()) return;
    // Combos are timed by this clock, and elapsedMs() is derived from it, so both stand still
    // whenever it does.
    _statistics.passTime += dt;
    // A limit of zero or less means none: no meter, no count-down and no time-out.
    if (_timeLimit <= 0.f) return;
    const float remaining = _timeLimit - _statistics.passTime;
    _screen->updateTimeMeter(remaining);
    if (remaining < 0.f) {
        // Once: the battle halts on the time-out view until the player decides.
        if (_timedOut) return;
        _timedOut = true;
        _screen->battlePause(true);
        _screen->showContinueDialog();
    } else if (remaining < COUNT_DOWN_FROM) {
        // Collects time until a full second is reached, then sounds one tick. What goes beyond the
        // second is dropped, so ticks can lie slightly more than a second apart.
        s_countDown += dt;
        if (s_countDown >= 1.f) {
            Audio::playEffect("countDown");
            s_countDown = 0.f;
        }
    }
}

void GameScene::flushRemovedUnits() {
    std::vector<Unit*> removed;
    // Swapped out first, because exitScene() below may call removeUnit() and so add to the member
    // while this list is being walked.
    removed.swap(_removedUnits);
    // A unit may be asked to leave more than once in a frame; it is deleted once, in request order.
    for (Unit* u : withoutRepeats(removed)) {
        if (u->getScene() == this) u->exitScene();
        eraseValue(_units, u);
        eraseValue(_newUnits, u);
        _mobs.erase(u->getId());
        // The camera, the pickups and the kill count test _hero for null, so it must not outlive
        // the object.
        if (u == _hero) _hero = nullptr;
        delete u;
    }
    // Leaving may ask for another removal of the same unit; it is gone already.
    const std::vector<Unit*> deleted = withoutRepeats(removed);
    // These pointers no longer lead to objects; the set only compares addresses.
    const std::unordered_set<Unit*> gone(deleted.begin(), deleted.end());
    _removedUnits.erase(std::remove_if(_removedUnits.begin(), _removedUnits.end(),
                                       [&](Unit* u) { return gone.count(u) > 0; }),
                        _removedUnits.end());
}

void GameScene::stepUnits(float dt) {
    int inAir = 0;
    // Index loop: a unit's update may enter new units, which go to _newUnits, never to _units.
    for (size_t i = 0; i < _units.size(); ++i) {
        Unit* u = _units[i];
        u->update(dt);
        if (u->curStance() == STANCE_FALL) ++inAir;
    }
    AchievementManager::instance().onMobInAir(inAir);
}

void GameScene::updateCamera(float dt) {
    CameraInput input;
    input.hasFocus = _hero != nullptr;
    input.focusX = _hero ? _hero->getX() : 0.f;
    input.actMinX = minX();
    input.actMaxX = maxX();
    input.heroEntered = _heroEnteredArea;
    input.section = _areaState;
    _camera.update(dt, input);
    if (engine::Node* layer = _screen->battleLayer()) {
        const engine::Vec2 origin = VisibleRect::getLayerOrigin();
        // The layer moves against the camera: with the origin at 0 and the camera at x 300 it sits
        // at -300, and a node at x 500 appears at 200.
        layer->setPosition(origin.x - _camera.getX(), origin.y - _camera.getY());
    }
}

void GameScene::updateComboNumber() {
    // A combo lapses once more than COMBO_WINDOW seconds of battle time have passed since its last
    // hit. A stopped clock, as in a cut scene, therefore cannot end it.
    if (_comboCount > 0 && _statistics.passTime > _lastComboTime + COMBO_WINDOW) {
        _comboCount = 0;
        _lastComboTime = _statistics.passTime;
    }
}

void GameScene::updateMobHpTimer(float dt) {
    // Zero or less means the bar is already hidden, so the call that hides it goes out once, in
    // the frame where the timer runs out.
    if (_mobHpTimer <= 0.f) return;
    _mobHpTimer -= dt;
    if (_mobHpTimer <= 0.f) _screen->setMobHpVisible(false);
}

void GameScene::updatePendingSpawns(float dt) {
    std::vector<PendingSpawn> waiting;
    std::vector<PendingSpawn> due;
    for (PendingSpawn p : _pendingSpawns) {
        p.delay -= dt;
        (p.delay <= 0.f ? due : waiting).push_back(p);
    }
    // The list is swapped before anyone enters: an entry may queue further spawns, and they have
    // to land in the list that stays.
    _pendingSpawns.swap(waiting);
    for (const PendingSpawn& p : due) enterAt(p.unit, p.pos);
}

// addUnit() does not look for duplicates, so a hero that is already listed through enter(Player*)
// must not come this way as well.
void GameScene::enterHero(Unit* hero) {
    hero->enterScene(this, nullptr);
    _hero = hero;
    addUnit(hero);
}

void GameScene::enter(Unit* unit) {
    unit->enterScene(this, nullptr);
    registerMob(unit);
}

void GameScene::addUnit(Unit* unit) {
    _newUnits.push_back(unit);
}

void GameScene::spawnLater(Unit* unit, float delay, const WorldPos& pos) {
    if (delay <= 0.f) {
        enterAt(unit, pos);
        return;
    }
    // From here the scene owns the unit; cleanup() deletes it even if its delay never runs out.
    _pendingSpawns.push_back({delay, pos, unit});
}

void GameScene::enterAt(Unit* unit, const WorldPos& pos) {
    // The unit and its physics are both given the position, and before the entry, so that the
    // scene does not take in a unit standing somewhere else.
    unit->getPhysics().reset(pos.x, pos.y, pos.z);
    unit->setPos(pos);
    unit->enterScene(this, &pos);
    registerMob(unit);
}

// --- mobs ---------------------------------------------------------------------------------------

Mob* GameScene::genMob(int dataId, float x, float mapY, float height, float delay, int smoke) {
    // The constructor resets the counters, so mobs get the same ids when a battle is replayed.
    auto* mob = new Mob(static_cast<uint32_t>(dataId), BattleCounters::next(BattleCounters::MOB));
    if (!mob->init()) {
        delete mob;
        return nullptr;
    }
    const WorldPos pos{x, height, mapY};
    if (delay <= 0.f) {
        mob->enterScene(this, &pos);
        return mob;
    }
    // The caller gets its pointer at once, but the mob is neither listed nor counted as entered
    // until updatePendingSpawns() finds the delay used up.
    _pendingSpawns.push_back({delay, pos, mob});
    if (smoke == 1) {
        if (skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(SMOKE_SKELETON)) {
            node->setPosition(x, mapY);
            // The z order falls by 2 for each unit of mapY, so smoke 50 units further up the map
            // is drawn 100 behind.
            _screen->playSkeletonAnim(node, SMOKE_ANIMATION, SMOKE_Z - static_cast<int>(2.f * mapY));
        }
    }
    return mob;
}

Mob* GameScene::genMob(int dataId, int spawnIndex, bool fromAbove, float delay, int smoke) {
    const engine::Vec2* point = _map->getMobSpawnPoint(spawnIndex);
    if (!point) return nullptr;
    return genMob(dataId, point->x, point->y, fromAbove ? SPAWN_FROM_ABOVE : 0.f, delay, smoke);
}

// enterAt() comes here after a unit's entry, and so does enter(Mob*). The second call for the same
// unit finds its own entry and returns, so the unit is neither listed nor counted twice. A
// different unit with the same id takes the entry over.
void GameScene::registerMob(Unit* unit) {
    auto it = _mobs.find(unit->getId());
    if (it != _mobs.end() && it->second == unit) return;
    _mobs[unit->getId()] = unit;
    ++_mobsEntered;
    addUnit(unit);
}

void GameScene::enter(Mob* mob) {
    registerMob(mob);
    _screen->addUnitSprite(mob->getSprite());
}

void GameScene::exit(Mob* mob) {
    auto it = _mobs.find(mob->getId());
    // Another unit may have taken over the id, and its entry must stay.
    if (it != _mobs.end() && it->second == mob) _mobs.erase(it);
    _screen->removeUnitSprite(mob->getSprite());
}

void GameScene::foreachMob(const std::function<void(Mob*)>& f) const {
    // By the live and new lists, not the map, so the order replays.
    for (const std::vector<Unit*>* list : {&_units, &_newUnits})
        for (Unit* u : *list) {
            auto it = _mobs.find(u->getId());
            // The lists also hold the hero, whose id may equal a mob's because ids are counted per
            // kind, so the pointer is compared as well as the id.
            if (it == _mobs.end() || it->second != u) continue;
            if (auto* mob = dynamic_cast<Mob*>(u)) f(mob);
        }
}

void GameScene::provokeTogether() {
    foreachMob([](Mob* mob) { mob->provoke(); });
}

bool GameScene::isBossMob(int dataId) const {
    return _level && _level->isBoss(dataId);
}

bool GameScene::isDungeon() const {
    const Level* level = currentLevel();
    return level && level->getType() != Level::TYPE_NORMAL;
}

float GameScene::minX() const {
    return _map->getActRect().getMinX();
}
float GameScene::maxX() const {
    return _map->getActRect().getMaxX();
}
float GameScene::minY() const {
    return _map->getActRect().getMinY();
}
float GameScene::maxY() const {
    return _map->getActRect().getMaxY();
}
float GameScene::minZ() const {
    return minY();
}
// Depth runs twice as far as the map's y, the same scale init() uses for props: an upper edge at y
// 120 gives a z of 240.
float GameScene::maxZ() const {
    return 2.f * maxY();
}

float GameScene::minCurrentX() const {
    // Any value other than the first two counts as the third section; with a width of 896 that one
    // runs from 1792 to 2688.
    const int section = (_areaState == AREA_0 || _areaState == AREA_1) ? _areaState : AREA_2;
    return Camera::SECTION_WIDTH * static_cast<float>(section);
}

float GameScene::maxCurrentX() const {
    return minCurrentX() + Camera::SECTION_WIDTH;
}

// The hero is held to a section only once inside it. Until then the bounds are those of the whole
// act area, so the way to the next section is not blocked at the edge of the last.
void GameScene::getCurrentBoundary(float* outMaxX, float* outMinX) const {
    if (_heroEnteredArea) {
        *outMinX = minCurrentX() + BOUNDARY_MARGIN;
        *outMaxX = maxCurrentX() - BOUNDARY_MARGIN;
    } else {
        *outMinX = minX() + BOUNDARY_MARGIN;
        *outMaxX = maxX() - BOUNDARY_MARGIN;
    }
}

void GameScene::drawDebugPoint(float x, float y) {
    engine::Node* layer = _screen->battleLayer();
    if (!layer) return;
    // Made on first use and kept; update() wipes its dots each frame and cleanup() takes it off
    // the layer.
    if (!_debugPoints) {
        _debugPoints = engine::DrawNode::create();
        layer->addChild(_debugPoints.get(), DEBUG_Z);
    }
    _debugPoints->drawDot(engine::Vec2(x, y), DEBUG_POINT_RADIUS, engine::Color4F(1.f, 0.f, 0.f, 1.f));
}

std::vector<Unit*> GameScene::getOppositeUnits(const Unit& unit) {
    return getOppositeUnitsOf(unit);
}

void GameScene::shakeCamera(int type, float seconds, bool flag) {
    _camera.shake(type, seconds, flag);
}

void GameScene::startSlowMotion(int type, float seconds) {
    _slowMotion.start(type, seconds);
}

// Hits by the other camp, or outside a running battle, do not count. Each hit that counts restarts
// the window that updateComboNumber() measures, and the longest run is kept even after the combo
// lapses.
void GameScene::incComboNumber(int32_t camp) {
    if (_state != SCENE_RUNNING || !_hero || camp != _hero->getCamp()) return;
    ++_comboCount;
    AchievementManager::instance().onMaxCombo(_comboCount);
    _lastComboTime = _statistics.passTime;
    _statistics.maxCombo = std::max(_statistics.maxCombo, _comboCount);
}

void GameScene::unitDie(Unit* unit) {
    // Deaths after the battle has ended are ignored, as when the remaining mobs are cleared, so a
    // level cannot be finished twice.
    if (_state != SCENE_RUNNING || !_hero || unit == _hero || unit->getCamp() == _hero->getCamp()) return;
    ++_killCount;
    Level* level = currentLevel();
    if (!level) return;
    // The level has to hear of the death before it is asked whether it is finished; otherwise the
    // last mob would still count as alive.
    level->mobDie(static_cast<int>(unit->getId()), unit->getDataId());
    if (!level->updateFinishCondition()) return;
    finishLevel(unit);
    // On to the victory (a story level may play its closing cut scene first).
    if (isDrivenByLevelManager()) LevelManager::instance().forwardStep();
}

void GameScene::finishLevel(Unit* dying) {
    // Whole percent, rounded down: 350 of 800 hit points give 43. The hero is known to exist
    // because unitDie() has checked, and the value must be in place before calcGrade() reads the
    // statistics.
    _statistics.hpPct = _hero->maxHp > 0 ? _hero->hp * 100 / _hero->maxHp : 0;
    _grade = currentLevel()->calcGrade(_statistics);
    if (_levelId >= 0 && _levelId <= 99) _resultKind = _grade == 0 ? 2 : 1;
    if (HeroInfo* info = GameContext::heroInfo.get()) {
        info->updateLevelRecord(_levelId, _grade, _statistics.maxCombo, _statistics.passTime);
        if (_bonusMoney > 0) info->addMoney(_bonusMoney);
        if (_bonusSoul1 > 0) info->addSoul1(_bonusSoul1);
        if (_bonusSoul2 > 0) info->addSoul2(_bonusSoul2);
        if (_bonusIron1 > 0) info->addIron1(_bonusIron1);
        if (_bonusIron2 > 0) info->addIron2(_bonusIron2);
    }
    // The state changes before the other mobs fall, because their die() reports to unitDie(),
    // which would otherwise come back in here.
    _state = SCENE_COMPLETE;
    killMobsExcept(dying);
    AchievementManager::instance().onLevelAccomplish(_grade == 0, _hero->hp, _hero->maxHp);
    // A won level is stored at once: an app killed on the victory view must not take it along.
    DataCenter::instance().flush(false);
    _slowMotion.start(SlowMotion::SLOWMO_HEAVY, 1.f);
}

void GameScene::killMobs() {
    killMobsExcept(nullptr);
}

void GameScene::killMobsExcept(Unit* skip) {
    // die() reports back into the scene; walk a copy. The unit whose death ended the level is
    // still marked alive while it reports, so it is skipped.
    std::vector<Unit*> mobs;
    for (Unit* u : _units)
        if (u != _hero && u != skip && _mobs.count(u->getId()) && u->isAlive()) mobs.push_back(u);
    for (Unit* u : mobs) {
        // A death earlier in this loop may already have taken this unit along.
        if (!u->isAlive()) continue;
        u->die();
        if (_state == SCENE_COMPLETE) ++_mobsFelledAtEnd;
    }
}

void GameScene::removeUnit(Unit* unit) {
    _removedUnits.push_back(unit);
}

void GameScene::updateBloodBar(uint32_t objectType, int oldPct, int newPct) {
    if (objectType == OBJECT_PLAYER) _screen->setHeroHp(oldPct, newPct);
    if (objectType != OBJECT_MOB) return;
    // The bar is switched on only when it was hidden, while each change restarts its display time.
    if (_mobHpTimer <= 0.f) _screen->setMobHpVisible(true);
    _mobHpTimer = MOB_HP_BAR_TIME;
    _screen->setMobHp(oldPct, newPct);
}

int64_t GameScene::elapsedMs() const {
    // The fraction is cut off: 1.2345 seconds give 1234.
    return static_cast<int64_t>(_statistics.passTime * 1000.f);
}

// Adds to the tallies only. The display follows when updateBonus() is called, and the hero state
// gets the sums in finishLevel(), so they are paid out on a victory. Ids other than the five above
// change nothing.
void GameScene::addReward(int itemId, int count) {
    switch (itemId) {
        case ITEM_MONEY: _bonusMoney += count; break;
        case ITEM_SOUL1: _bonusSoul1 += count; break;
        case ITEM_SOUL2: _bonusSoul2 += count; break;
        case ITEM_IRON1: _bonusIron1 += count; break;
        case ITEM_IRON2: _bonusIron2 += count; break;
        default: break;
    }
}

// The dead hero stays in the scene and _hero keeps pointing to it, so heroRevive() can bring the
// same object back while the battle is halted.
void GameScene::heroDie() {
    ++_statistics.dieNum;
    _screen->battlePause(true);
    _screen->showReviveDialog();
}

// --- the hero ---------------------------------------------------------------------------------------

void GameScene::enter(Player* hero) {
    _hero = hero;
    addUnit(hero);
    if (UnitSprite* sprite = hero->getSprite()) _screen->addUnitSprite(sprite);
}

void GameScene::exit(Player* hero) {
    // Only the sprite goes here; _hero is cleared where the unit is deleted, in
    // flushRemovedUnits() or cleanup().
    if (UnitSprite* sprite = hero->getSprite()) _screen->removeUnitSprite(sprite);
}

void GameScene::heroRevive() {
    if (auto* player = dynamic_cast<Player*>(_hero)) player->revive();
    _screen->clearShadow();
}

engine::Vec2 GameScene::getHeroSpawnPoint() const {
    return _map->getHeroSpawnPoint();
}

void GameScene::setLowHealthWarning(bool on) {
    _screen->enableWarning(on);
}

void GameScene::updateSpBar(int oldPct, int newPct) {
    _screen->setHeroSp(oldPct, newPct);
}

void GameScene::updateSpBtn(int sp) {
    _screen->updateSpView(sp);
}

void GameScene::updateHeroLv() {
    _screen->updateHeroLv();
}

void GameScene::updateHeroControls() {
    // A rank battle has no controls until its count-down ends.
    auto* player = dynamic_cast<Player*>(_hero);
    if (player && _screen->hasInputLayer()) _screen->updateCooldown(*player);
}

void GameScene::updateBonus() {
    // The screen is given the first kind of iron and of soul; the second kinds are tallied without
    // being passed on.
    _screen->updateBonus(_bonusMoney, _bonusIron1, _bonusSoul1);
}

}  // namespace zol

// --- props and dropped items ---------------------------------------------------------------------

namespace zol {

// Sets up the level's props and its music. It needs a level to be in place, from the constructor
// or the level manager; without a record it does nothing, and the music stays as it was. An entry
// whose spawn point is missing from the map, or whose prop cannot be made, is skipped and the
// others still come in.
void GameScene::init() {
    const Level* level = currentLevel();
    const LevelData* record = level ? level->getData() : nullptr;
    if (!record) return;
    for (const SpawnReactor& entry : record->reactors) {
        const engine::Vec2* point = _map->getItemSpawnPoint(entry.spawnPoint);
        if (!point) continue;
        // The prop stands on the floor, with the map's y doubled into depth: a point at (400, 60)
        // becomes x 400, y 0, z 120.
        Reactor* prop = addReactor(entry.reactorId, point->x, 0.f, 2.f * point->y);
        if (!prop) continue;
        // A negative number means the level sets none, and the prop keeps what it was made with.
        if (entry.lotto >= 0) prop->setLottoId(entry.lotto);
        prop->setCamp(PROP_CAMP);
    }
    const std::string music = "music/" + std::to_string(record->bgm);
    Audio::preloadBackgroundMusic(music);
    Audio::playBackgroundMusic(music, true);
}

void GameScene::enter(Reactor* prop) {
    _newReactors.push_back(prop);
    if (engine::Node* layer = _screen->battleLayer(); layer && prop->getNode())
        layer->addChild(prop->getNode(), prop->getNode()->getLocalZOrder());
}

void GameScene::exit(Reactor* prop) {
    if (prop->getNode()) prop->getNode()->removeFromParent();
}

void GameScene::enter(PickupObj* pickup) {
    _newPickups.push_back(pickup);
    engine::Node* layer = _screen->battleLayer();
    if (!layer) return;
    // The shadow first, so it lies under the icon at the same depth.
    if (engine::Node* shadow = pickup->getShadow()) layer->addChild(shadow, shadow->getLocalZOrder());
    layer->addChild(pickup->getIcon(), pickup->getIcon()->getLocalZOrder());
}

void GameScene::exit(PickupObj* pickup) {
    if (engine::Node* shadow = pickup->getShadow()) shadow->removeFromParent();
    pickup->getIcon()->removeFromParent();
}

void GameScene::removeReactor(Reactor* prop) {
    _removedReactors.push_back(prop);
}

void GameScene::removePickupObj(PickupObj* pickup) {
    _removedPickups.push_back(pickup);
}

// Goes through both lists, since a pickup dropped in this frame is still among the new ones.
// Walking them directly works because removePickupObj() only queues and erases nothing.
void GameScene::removePickupObjsByItemId(int itemId) {
    for (PickupObj* p : _pickups)
        if (p->getItemId() == itemId) removePickupObj(p);
    for (PickupObj* p : _newPickups)
        if (p->getItemId() == itemId) removePickupObj(p);
}

// Returns null when the factory makes nothing. Otherwise the scene owns the pickup, and the
// returned pointer is good until its removal is carried out.
PickupObj* GameScene::genPickupObjs(int itemId, int count, float x, float y, float z) {
    PickupObj* pickup = PickupObjFactory::make(itemId, count, x, y, z);
    if (pickup) pickup->enterScene(this, nullptr);
    return pickup;
}

void GameScene::genPickupObjs(const std::vector<Reward>& rewards, const Object& from, float height) {
    for (const Reward& r : rewards)
        genPickupObjs(r.itemId, r.count, from.getX(), from.getY() + height, from.getZ());
}

Reactor* GameScene::addReactor(int id, float x, float y, float z) {
    Reactor* prop = ReactorFactory::make(id, x, y, z);
    if (prop) prop->enterScene(this, nullptr);
    return prop;
}

std::vector<Object*> GameScene::getAttackableObjects(const Unit& unit) {
    // Props stand in the mobs' camp: the hero's strikes break them, the mobs' own pass them by.
    std::vector<Object*> out;
    // Only live props are offered: one that entered in this frame can be struck from the next
    // frame on.
    for (Reactor* r : _reactors)
        if (r->canBeAttacked() && unit.isHostile(r)) out.push_back(r);
    return out;
}

// Fills out in every case: with the first reward drawn, or with a fixed sum of money when there is
// no record or the draw is empty. The item goes straight to the hero state and not into the bonus
// tallies, so it does not depend on winning the battle.
void GameScene::lotto(Reward& out, bool special) {
    const Level* level = currentLevel();
    const LevelData* record = level ? level->getData() : nullptr;
    std::vector<Reward> rewards;
    if (record) LottoManager::lotto(special ? record->lottoS : record->lotto, rewards);
    out = rewards.empty() ? Reward{ITEM_MONEY, LOTTO_FALLBACK_MONEY} : rewards.front();
    if (HeroInfo* info = GameContext::heroInfo.get()) info->addItemById(out.itemId, out.count);
}

void GameScene::flushRemovedPickups() {
    std::vector<PickupObj*> removed;
    removed.swap(_removedPickups);
    for (PickupObj* p : withoutRepeats(removed)) {
        // The exit comes before the delete, because exit() still needs the pickup to find its icon
        // and shadow and take them off the screen.
        if (p->getScene() == this) p->exitScene();
        eraseValue(_pickups, p);
        eraseValue(_newPickups, p);
        delete p;
    }
}

void GameScene::flushRemovedReactors() {
    std::vector<Reactor*> removed;
    removed.swap(_removedReactors);
    for (Reactor* r : withoutRepeats(removed)) {
        if (r->getScene() == this) r->exitScene();
        eraseValue(_reactors, r);
        eraseValue(_newReactors, r);
        delete r;
    }
}

void GameScene::stepPickups(float dt) {
    // The units have been stepped already, so this is the hero's box for the current frame. The
    // empty box is never tested, since the loop skips collection without a hero.
    const Rect2D heroBox = _hero ? _hero->getBodyBox() : Rect2D{};
    // Index loop: collection and updates only ask for removals, which wait for the next frame.
    for (size_t i = 0; i < _pickups.size(); ++i) {
        PickupObj* p = _pickups[i];
        p->update(dt);
        if (!_hero) continue;
        // The box test alone would let the hero collect an item that overlaps on the screen but
        // lies on another depth line.
        if (_hero->distanceZ(p) > physics::combat::zTolerancePickup) continue;
        if (p->canPickup(heroBox)) p->pickup(_hero);
    }
}

void GameScene::appendNewProps() {
    _pickups.insert(_pickups.end(), _newPickups.begin(), _newPickups.end());
    _newPickups.clear();
    _reactors.insert(_reactors.end(), _newReactors.begin(), _newReactors.end());
    _newReactors.clear();
}

void GameScene::cleanupProps() {
    // Removed ones are still in the live or new lists; each is deleted once.
    std::vector<PickupObj*> pickups = _pickups;
    pickups.insert(pickups.end(), _newPickups.begin(), _newPickups.end());
    for (PickupObj* p : withoutRepeats(pickups)) {
        if (p->getScene() == this) p->exitScene();
        delete p;
    }
    std::vector<Reactor*> reactors = _reactors;
    reactors.insert(reactors.end(), _newReactors.begin(), _newReactors.end());
    for (Reactor* r : withoutRepeats(reactors)) {
        if (r->getScene() == this) r->exitScene();
        delete r;
    }
    _pickups.clear();
    _newPickups.clear();
    // The removed lists have to be emptied as well: their pointers lead to objects deleted above,
    // and a later flush would delete those again.
    _removedPickups.clear();
    _reactors.clear();
    _newReactors.clear();
    _removedReactors.clear();
}

// --- the battle of a level id, and what the level manager shows ---

namespace {

// The record a level id plays (the linked one when it links), or null.
const LevelData* playedRecord(int levelId) {
    const ResourceManager& tables = ResourceManager::instance();
    return LevelFactory::contentOf(tables.getLevelData(levelId), tables);
}

}  // namespace

// Looks the record up once, because the next constructor takes both the map and the time limit
// from it.
GameScene::GameScene(int levelId, BattleScreen* screen) : GameScene(levelId, playedRecord(levelId), screen) {}

// Passes no level on, so currentLevel() relies on the level manager. Without a record the battle
// gets Map(-1) and no time limit.
GameScene::GameScene(int levelId, const LevelData* record, BattleScreen* screen)
    : GameScene(levelId, std::make_unique<Map>(record ? record->mapID : -1), nullptr,
                record ? record->timeLimit : 0.f, screen) {
    // Done in the body because _map and _screen are set only when the delegated constructor has
    // finished.
    if (_map->getTMXMap()) _screen->setMap(_map->getTMXMap());
}

// Returns null instead of a scene that cannot be played: for an unknown level, a link that leads
// nowhere, a map that does not load or one without an act area.
std::unique_ptr<GameScene> GameScene::create(int levelId, BattleScreen* screen) {
    const ResourceManager& tables = ResourceManager::instance();
    const LevelData* own = tables.getLevelData(levelId);
    if (!own) {
        engine::log("battle: level %d is in neither level.json nor dungeon.json", levelId);
        return nullptr;
    }
    const LevelData* record = LevelFactory::contentOf(own, tables);  // a broken link logs there
    if (!record) return nullptr;
    // Held by the smart pointer from the start, so the early returns below delete the scene, and
    // its destructor withdraws it from GameContext.
    std::unique_ptr<GameScene> scene(new GameScene(levelId, record, screen));
    // The walkable area comes from the map; a battle without one cannot be fought. A map that does
    // not load has been logged by the loader.
    if (!scene->getMap().getTMXMap()) return nullptr;
    if (scene->getMap().getActRect().size.width <= 0.f) {
        engine::log("battle: %s has no act area", Map::fileName(record->mapID).c_str());
        return nullptr;
    }
    return scene;
}

// A level given to the constructor goes before the manager's. The result may be null, so callers
// check it; finishLevel() relies on the check in unitDie().
Level* GameScene::currentLevel() const {
    if (_level) return _level;
    return isDrivenByLevelManager() ? LevelManager::instance().getLevel() : nullptr;
}

bool GameScene::isDrivenByLevelManager() const {
    // Compares the scene itself, so a second scene neither advances the manager nor deletes the
    // level that belongs to the first.
    return LevelManager::instance().getGameScene() == this;
}

void GameScene::showPrelog() {
    constexpr int CHAPTER_SUBTITLE_OFFSET = 94;
    const ResourceManager& tables = ResourceManager::instance();
    // The first of every five levels opens a chapter. Level 11 gives 11 % 5 = 1 and 11 / 5 = 2, so
    // the title is text 2 and the subtitle text 2 + 94 = 96.
    if (_levelId >= 1 && _levelId <= LevelManager::MAX_LEVEL_ID && _levelId % 5 == 1) {
        const int chapter = _levelId / 5;
        _screen->showPrelog(tables.getLangData(chapter), tables.getLangData(chapter + CHAPTER_SUBTITLE_OFFSET));
        return;
    }
    const Level* level = currentLevel();
    _screen->showPrelog(level ? level->getLevelName() : std::string(), std::string());
}

void GameScene::showDialog(const CutSceneData& line, bool firstLine) {
    _screen->showDialog(line, firstLine);
}

void GameScene::clearDialog() {
    _screen->clearShadow();
}

// --- projectiles ---

void GameScene::enter(Projectile* projectile) {
    _newProjectiles.push_back(projectile);
    engine::Node* layer = _screen->battleLayer();
    engine::Node* node = projectile->getNode();
    // A node that already has a parent stays where it was put.
    if (layer && node && !node->getParent()) layer->addChild(node);
}

void GameScene::exit(Projectile* projectile) {
    if (engine::Node* node = projectile->getNode()) node->removeFromParent();
}

void GameScene::removeProjectile(Projectile* projectile) {
    _removedProjectiles.push_back(projectile);
}

std::vector<Unit*> GameScene::getOppositeUnitsOf(const Object& object) {
    std::vector<Unit*> out;
    // Goes through the live list in stepping order, so hits are tested in the same order in a
    // replay. A unit that entered in this frame is not in it yet.
    for (Unit* u : _units)
        if (u->getCamp() != object.getCamp()) out.push_back(u);
    return out;
}

void GameScene::flushRemovedProjectiles() {
    std::vector<Projectile*> removed;
    removed.swap(_removedProjectiles);
    for (Projectile* p : withoutRepeats(removed)) {
        if (p->getScene() == this) p->exitScene();
        eraseValue(_projectiles, p);
        eraseValue(_newProjectiles, p);
        delete p;
    }
}

void GameScene::stepProjectiles(float dt) {
    // Index loop: an update may cast projectiles, which go to _newProjectiles.
    for (size_t i = 0; i < _projectiles.size(); ++i) _projectiles[i]->update(dt);
}

void GameScene::appendNewProjectiles() {
    // Projectiles cast while the units were stepped arrive here too, so each makes its first move
    // in the next frame, starting from where it was cast.
    _projectiles.insert(_projectiles.end(), _newProjectiles.begin(), _newProjectiles.end());
    _newProjectiles.clear();
}

void GameScene::cleanupProjectiles() {
    // Removed projectiles are still in the live or new lists.
    std::vector<Projectile*> all = _projectiles;
    all.insert(all.end(), _newProjectiles.begin(), _newProjectiles.end());
    for (Projectile* p : withoutRepeats(all)) {
        // One that has already left the scene is not made to exit twice, but it is still deleted.
        if (p->getScene() == this) p->exitScene();
        delete p;
    }
    _projectiles.clear();
    _newProjectiles.clear();
    _removedProjectiles.clear();
}

}  // namespace zol
