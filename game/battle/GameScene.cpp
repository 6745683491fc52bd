#include "battle/GameScene.h"

#include <algorithm>
#include <unordered_set>

#include "app/Audio.h"
#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "battle/Level.h"
#include "battle/Mob.h"
#include "battle/ObjectType.h"
#include "data/ResourceManager.h"
#include "skel/SkeletonNode.h"
#include "battle/Stance.h"
#include "battle/Unit.h"
#include "engine/Color.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "progress/AchievementManager.h"

namespace zol {

namespace {

constexpr int ITEM_MONEY = 2000;
constexpr int ITEM_SOUL1 = 2100;
constexpr int ITEM_SOUL2 = 2101;
constexpr int ITEM_IRON1 = 2110;
constexpr int ITEM_IRON2 = 2111;

template <typename T>
void eraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The first occurrence of each, in order, so deletions run in a reproducible order.
std::vector<Unit*> withoutRepeats(const std::vector<Unit*>& list) {
    std::vector<Unit*> out;
    std::unordered_set<Unit*> seen;
    for (Unit* u : list)
        if (seen.insert(u).second) out.push_back(u);
    return out;
}

}  // namespace

float GameScene::s_countDown = 0.f;
uint32_t GameScene::s_nextMobId = 1;
BattleScreen GameScene::s_blankScreen;

GameScene::GameScene(int levelId, std::unique_ptr<Map> map, Level* level, float timeLimit, BattleScreen* screen,
                     uint32_t cameraSeed)
    : _levelId(levelId),
      _map(map ? std::move(map) : std::make_unique<Map>(-1)),
      _level(level),
      _screen(screen ? screen : &s_blankScreen),
      _camera(cameraSeed),
      _timeLimit(timeLimit) {
    _camera.updateViewport(minX(), maxX());
    GameContext::gameScene = this;
}

GameScene::~GameScene() {
    cleanup();
    if (GameContext::gameScene == this) GameContext::gameScene = nullptr;
}

void GameScene::cleanup() {
    // Removed units are still in the live or new lists; delete each object once.
    std::vector<Unit*> all = _units;
    all.insert(all.end(), _newUnits.begin(), _newUnits.end());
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
    if (_debugPoints) _debugPoints->removeFromParent();
    _debugPoints = nullptr;
    _hero = nullptr;
}

void GameScene::battleStart() {
    _state = SCENE_RUNNING;
    AchievementManager::instance().onLevelStart();
}

void GameScene::battleComplete() {
    _state = SCENE_COMPLETE;
    killMobs();
}

void GameScene::update(float dt) {
    // Debug points show where airborne units are in this frame only.
    if (_debugPoints) _debugPoints->clear();
    if (_slowMotion.isRunning()) _slowMotion.doUpdate(dt);
    advanceClock(dt);
    flushRemovedUnits();
    stepUnits(dt);
    // Units that entered during this frame are first stepped in the next one.
    _units.insert(_units.end(), _newUnits.begin(), _newUnits.end());
    _newUnits.clear();
    updateCamera(dt);
    updateComboNumber();
    updateMobHpTimer(dt);
    updatePendingSpawns(dt);
}

void GameScene::advanceClock(float dt) {
    if (_state != SCENE_RUNNING) return;
    _statistics.passTime += dt;
    if (_timeLimit <= 0.f) return;
    const float remaining = _timeLimit - _statistics.passTime;
    if (remaining < 0.f) {
        _timedOut = true;
    } else if (remaining < COUNT_DOWN_FROM) {
        s_countDown += dt;
        if (s_countDown >= 1.f) {
            Audio::playEffect("countDown");
            s_countDown = 0.f;
        }
    }
}

void GameScene::flushRemovedUnits() {
    std::vector<Unit*> removed;
    removed.swap(_removedUnits);
    // A unit may be asked to leave more than once in a frame; it is deleted once, in request order.
    for (Unit* u : withoutRepeats(removed)) {
        if (u->getScene() == this) u->exitScene();
        eraseValue(_units, u);
        eraseValue(_newUnits, u);
        _mobs.erase(u->getId());
        if (u == _hero) _hero = nullptr;
        delete u;
    }
    // Leaving may ask for another removal of the same unit; it is gone already.
    const std::vector<Unit*> deleted = withoutRepeats(removed);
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
        layer->setPosition(origin.x - _camera.getX(), origin.y - _camera.getY());
    }
}

void GameScene::updateComboNumber() {
    if (_comboCount > 0 && _statistics.passTime > _lastComboTime + COMBO_WINDOW) {
        _comboCount = 0;
        _lastComboTime = _statistics.passTime;
    }
}

void GameScene::updateMobHpTimer(float dt) {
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
    _pendingSpawns.swap(waiting);
    for (const PendingSpawn& p : due) enterAt(p.unit, p.pos);
}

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
    _pendingSpawns.push_back({delay, pos, unit});
}

void GameScene::enterAt(Unit* unit, const WorldPos& pos) {
    unit->getPhysics().reset(pos.x, pos.y, pos.z);
    unit->setPos(pos);
    unit->enterScene(this, &pos);
    registerMob(unit);
}

// --- mobs ---------------------------------------------------------------------------------------

Mob* GameScene::genMob(int dataId, float x, float mapY, float height, float delay, int smoke) {
    auto* mob = new Mob(static_cast<uint32_t>(dataId), s_nextMobId++);
    if (!mob->init()) {
        delete mob;
        return nullptr;
    }
    const WorldPos pos{x, height, mapY};
    if (delay <= 0.f) {
        mob->enterScene(this, &pos);
        return mob;
    }
    _pendingSpawns.push_back({delay, pos, mob});
    if (smoke == 1) {
        if (skel::SkeletonNode* node = ResourceManager::instance().makeSkeletonAnimation(SMOKE_SKELETON)) {
            node->setPosition(x, mapY);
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

void GameScene::registerMob(Unit* unit) {
    auto it = _mobs.find(unit->getId());
    if (it != _mobs.end() && it->second == unit) return;
    _mobs[unit->getId()] = unit;
    addUnit(unit);
}

void GameScene::enter(Mob* mob) {
    registerMob(mob);
    _screen->addUnitSprite(mob->getSprite());
}

void GameScene::exit(Mob* mob) {
    auto it = _mobs.find(mob->getId());
    if (it != _mobs.end() && it->second == mob) _mobs.erase(it);
    _screen->removeUnitSprite(mob->getSprite());
}

void GameScene::foreachMob(const std::function<void(Mob*)>& f) const {
    // By the live and new lists, not the map, so the order replays.
    for (const std::vector<Unit*>* list : {&_units, &_newUnits})
        for (Unit* u : *list) {
            auto it = _mobs.find(u->getId());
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

void GameScene::dropMobLoot(const std::vector<Reward>& rewards, const Object& at, float height) {
    // The props branch's genPickupObjs(rewards, object, height) makes the pickups from here.
    WorldPos pos = at.getPos();
    pos.y += height;
    for (const Reward& r : rewards) _mobLoot.push_back({r, pos});
}

bool GameScene::isDungeon() const {
    return _level && _level->getType() != Level::TYPE_NORMAL;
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
float GameScene::maxZ() const {
    return 2.f * maxY();
}

float GameScene::minCurrentX() const {
    const int section = (_areaState == AREA_0 || _areaState == AREA_1) ? _areaState : AREA_2;
    return Camera::SECTION_WIDTH * static_cast<float>(section);
}

float GameScene::maxCurrentX() const {
    return minCurrentX() + Camera::SECTION_WIDTH;
}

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
    if (!_debugPoints) {
        _debugPoints = engine::DrawNode::create();
        layer->addChild(_debugPoints.get(), DEBUG_Z);
    }
    _debugPoints->drawDot(engine::Vec2(x, y), DEBUG_POINT_RADIUS, engine::Color4F(1.f, 0.f, 0.f, 1.f));
}

std::vector<Unit*> GameScene::getOppositeUnits(const Unit& unit) {
    std::vector<Unit*> out;
    for (Unit* u : _units)
        if (u->getCamp() != unit.getCamp()) out.push_back(u);
    return out;
}

void GameScene::shakeCamera(int type, float seconds, bool flag) {
    _camera.shake(type, seconds, flag);
}

void GameScene::startSlowMotion(int type, float seconds) {
    _slowMotion.start(type, seconds);
}

void GameScene::incComboNumber(int32_t camp) {
    if (_state != SCENE_RUNNING || !_hero || camp != _hero->getCamp()) return;
    ++_comboCount;
    AchievementManager::instance().onMaxCombo(_comboCount);
    _lastComboTime = _statistics.passTime;
    _statistics.maxCombo = std::max(_statistics.maxCombo, _comboCount);
}

void GameScene::unitDie(Unit* unit) {
    if (_state != SCENE_RUNNING || !_hero || unit == _hero || unit->getCamp() == _hero->getCamp()) return;
    ++_killCount;
    if (!_level) return;
    _level->mobDie(static_cast<int>(unit->getId()), unit->getDataId());
    if (_level->updateFinishCondition()) finishLevel(unit);
}

void GameScene::finishLevel(Unit* dying) {
    _statistics.hpPct = _hero->maxHp > 0 ? _hero->hp * 100 / _hero->maxHp : 0;
    _grade = _level->calcGrade(_statistics);
    if (_levelId >= 0 && _levelId <= 99) _resultKind = _grade == 0 ? 2 : 1;
    if (HeroInfo* info = GameContext::heroInfo.get()) {
        info->updateLevelRecord(_levelId, _grade, _statistics.maxCombo, _statistics.passTime);
        if (_bonusMoney > 0) info->addMoney(_bonusMoney);
        if (_bonusSoul1 > 0) info->addSoul1(_bonusSoul1);
        if (_bonusSoul2 > 0) info->addSoul2(_bonusSoul2);
        if (_bonusIron1 > 0) info->addIron1(_bonusIron1);
        if (_bonusIron2 > 0) info->addIron2(_bonusIron2);
    }
    _state = SCENE_COMPLETE;
    killMobsExcept(dying);
    AchievementManager::instance().onLevelAccomplish(_grade == 0, _hero->hp, _hero->maxHp);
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
    for (Unit* u : mobs)
        if (u->isAlive()) u->die();
}

void GameScene::removeUnit(Unit* unit) {
    _removedUnits.push_back(unit);
}

void GameScene::updateBloodBar(uint32_t objectType, int oldPct, int newPct) {
    if (objectType != OBJECT_MOB) return;
    if (_mobHpTimer <= 0.f) _screen->setMobHpVisible(true);
    _mobHpTimer = MOB_HP_BAR_TIME;
    _screen->setMobHp(oldPct, newPct);
}

int64_t GameScene::elapsedMs() const {
    return static_cast<int64_t>(_statistics.passTime * 1000.f);
}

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

void GameScene::heroDie() {
    ++_statistics.dieNum;
}

}  // namespace zol
