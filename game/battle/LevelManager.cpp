/*
 * Runs one level at a time through its steps. Each update goes to the cut-scene player, the level
 * itself or the story battle, chosen by the current step and the level's type, and forwardStep
 * moves on or ends the level. The manager is also the spawner it gives to the level, so a level's
 * spawn requests come back here to be checked against the map and tables. Alongside the steps it
 * tracks which map area is open and whether the hero has entered it. Stepping, spawning and area
 * tracking do nothing without a game scene.
 */
#include "battle/LevelManager.h"

#include "battle/GameScene.h"
#include "battle/LevelFactory.h"
#include "battle/Unit.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"
#include "progress/GuideManager.h"

namespace zol {

LevelManager& LevelManager::instance() {
    static LevelManager manager;
    return manager;
}

const ResourceManager& LevelManager::tables() const {
    return _tables ? *_tables : ResourceManager::instance();
}

// The old level is dropped before the lookup, so a failed call leaves no level rather than the
// previous one.
bool LevelManager::createLevel(int levelId) {
    _level.reset();
    _spawned = 0;
    const LevelData* record = tables().getLevelData(levelId);
    if (!record) {
        engine::log("level: level %d is in neither level.json nor dungeon.json", levelId);
        return false;
    }
    _level = LevelFactory::make(record, tables());
    // Has to precede the start of the first step, which may spawn at once; a level without a
    // spawner drops its mobs.
    if (_level) _level->setMobSpawner(this);
    return _level != nullptr;
}

bool LevelManager::startLevel(int levelId) {
    if (!createLevel(levelId)) return false;
    startLevel();
    return true;
}

// Takes ownership of a level built elsewhere. Passing null still discards the current level and
// returns false.
bool LevelManager::startLevel(std::unique_ptr<Level> level) {
    _level = std::move(level);
    _spawned = 0;
    if (!_level) return false;
    _level->setMobSpawner(this);
    startLevel();
    return true;
}

void LevelManager::startLevel() {
    if (!_level) return;
    _level->setLevelState(Level::LEVEL_RUNNING);
    startCurrentStep();
    // Comes after startCurrentStep because updateBoundary may just have marked the hero as
    // outside; at the start of a level he counts as inside.
    setHeroEnteredArea(true);
}

void LevelManager::pauseLevel() {
    if (_level) _level->setLevelState(Level::LEVEL_PAUSED);
}

void LevelManager::finishLevel() {
    if (_level) _level->setLevelState(Level::LEVEL_FINISHED);
}

void LevelManager::deleteLevel() {
    _level.reset();
}

void LevelManager::update(float dt) {
    if (option::disableLevel || !_level || !_gameScene) return;
    const Level::LevelState state = _level->getLevelState();
    if (state == Level::LEVEL_FINISHED || state == Level::LEVEL_PAUSED) return;
    // Done before the branches below, so the step updated in this frame already sees whether the
    // hero has arrived.
    checkIsHeroInCurrentArea();
    if (isCutsceneNow())
        _cutScene.update(dt);
    else if (_level->getType() != Level::TYPE_NORMAL)
        _level->update(dt);
    else
        _battle.update(dt);
}

void LevelManager::startCurrentStep() {
    // The area and the entered flag are settled first, so the step starts with both up to date.
    updateBoundary();
    if (isCutsceneNow()) {
        const int id = _level->getCutSceneId();
        _cutScene.init(static_cast<uint32_t>(id), tables().getCutSceneData(id));
    } else if (_level->getType() != Level::TYPE_NORMAL) {
        _level->start();
    } else {
        _battle.init(_level->getBattleInfo());
    }
}

// Steps not named here, including any a level kind defines for itself, count as the last section.
int LevelManager::sectionOf(const std::string& step) {
    if (step == LevelData::SECTION_1_1 || step == LevelData::SECTION_1_2 || step == LevelData::CUTSCENE1)
        return 0;
    if (step == LevelData::SECTION_2_1 || step == LevelData::SECTION_2_2 || step == LevelData::CUTSCENE2)
        return 1;
    return 2;
}

void LevelManager::updateBoundary() {
    if (!_gameScene) return;
    const int section = sectionOf(_level->getCurrentStep());
    // A new section is open to walk into; its fight waits until the hero is inside.
    if (section != _gameScene->getAreaState()) setHeroEnteredArea(false);
    // Written after the comparison, which needs the old value. SECTION_1_1 to SECTION_1_2 stays at
    // 0 and keeps the flag; SECTION_1_2 to SECTION_2_1 goes from 0 to 1 and clears it.
    _gameScene->setAreaState(section);
}

void LevelManager::forwardStep() {
    // A finished level has shown its end once; late reports change nothing.
    if (!_level || !_gameScene || _level->getLevelState() == Level::LEVEL_FINISHED) return;
    if (_level->isLastStep()) {
        // Set before battleEnd, so a call that comes back into forwardStep from there stops at the
        // guard above.
        _level->setLevelState(Level::LEVEL_FINISHED);
        _gameScene->getScreen().battleEnd();
        return;
    }
    const std::string leaving = _level->getCurrentStep();
    if (leaving == LevelData::SECTION_3_1) _gameScene->getScreen().enableBossWarning();
    // isLastStep has ruled out an empty answer, so there is a step to set. The next step is worked
    // out from the current one before that is replaced.
    _level->setCurrentStep(_level->getNextStep());
    startCurrentStep();
    showStepHints(_level->getCurrentStep());
}

// Reached through forwardStep alone: a level that starts directly on one of these steps shows
// neither its hint nor, for SECTION_1_1, the battle UI from here.
void LevelManager::showStepHints(const std::string& step) {
    int hint = 0;
    if (step == LevelData::SECTION_1_1) {
        _gameScene->getScreen().showBattleUI();
        hint = 1;
    } else if (step == LevelData::SECTION_1_2) {
        hint = 2;
    } else if (step == LevelData::SECTION_2_2) {
        hint = 3;
    } else if (step == LevelData::SECTION_3_1) {
        hint = 4;
    }
    if (hint) GuideManager::instance().guideStart(hint);
}

// A paused level can still be skipped. Skipping a cut scene that is the last step ends the level,
// as forwardStep treats it like any other step.
void LevelManager::skipCutScene() {
    if (!isCutsceneNow() || !_gameScene || _level->getLevelState() == Level::LEVEL_FINISHED) return;
    forwardStep();
    _gameScene->clearDialog();
}

void LevelManager::dialogClosed() {
    if (isCutsceneNow()) _cutScene.dialogClosed();
}

// An entry with an unknown spawn point or mob costs a log line and a null result, so callers have
// to cope with null. The spawn count then stays unchanged.
Unit* LevelManager::spawnMob(const SpawnMob* entry) {
    if (!entry || !_gameScene || !_level) return nullptr;
    const engine::Vec2* point = _gameScene->getMap().getMobSpawnPoint(entry->spawnPoint);
    if (!point) {
        engine::log("level: level %d step %s: map_%d.tmx has no mob spawn point %d; mob %d skipped",
                    _level->getLevelId(), _level->getCurrentStep().c_str(), _level->getLevelMapId(),
                    entry->spawnPoint, entry->mobId);
        return nullptr;
    }
    if (!tables().getMobData(entry->mobId)) {
        engine::log("level: level %d step %s: mob %d is not in mob.json; skipped", _level->getLevelId(),
                    _level->getCurrentStep().c_str(), entry->mobId);
        return nullptr;
    }
    // Modes 1 to 3 drop in from above at once; the others walk in out of a puff of smoke.
    const bool fromAbove = entry->mode >= 1 && entry->mode <= 3;
    // Mode 2 passes the drop height, no delay and a final 0; mode 0 passes height 0, the smoke
    // delay and a final 1.
    Unit* mob =
        _gameScene->genMob(entry->mobId, point->x, point->y, fromAbove ? SPAWN_FROM_ABOVE_HEIGHT : 0.f,
                           fromAbove ? 0.f : SPAWN_SMOKE_DELAY, fromAbove ? 0 : 1);
    if (mob) ++_spawned;
    // An entry facing of 0 keeps whatever direction the unit was created with.
    if (mob && entry->facing != 0)
        mob->setFacing(entry->facing < 0 ? Object::FACING_LEFT : Object::FACING_RIGHT);
    return mob;
}

// The other overload has already applied the entry's own facing, so LEFT set here wins over it;
// other values leave that facing alone.
void LevelManager::spawnMob(const SpawnMob& entry, Facing facing) {
    Unit* mob = spawnMob(&entry);
    if (mob && facing == Facing::LEFT) mob->setFacing(Object::FACING_LEFT);
}

const std::vector<SpawnMob>* LevelManager::getCurrentBattle() const {
    return _level ? _level->getBattleInfo() : nullptr;
}

int LevelManager::getCurrentCutSceneID() const {
    return _level ? _level->getCutSceneId() : 0;
}

int LevelManager::getCurrentLevelID() const {
    return _level ? _level->getLevelId() : 0;
}

std::string LevelManager::getCurrentLevelName() const {
    return _level ? _level->getLevelName() : std::string();
}

const LevelData* LevelManager::getCurrentLevelData() const {
    return _level ? _level->getData() : nullptr;
}

// Without a level the answer is 3, the worst grade.
int LevelManager::calcGrade(const BattleStatistics& statistics) const {
    return _level ? _level->calcGrade(statistics) : 3;
}

bool LevelManager::isBoss(int mobDataId) const {
    return _level && _level->isBoss(mobDataId);
}

void LevelManager::mobDie(int instanceId, int mobDataId) {
    if (_level) _level->mobDie(instanceId, mobDataId);
}

bool LevelManager::updateFinishCondition(int) {
    return _level && _level->updateFinishCondition();
}

bool LevelManager::isNoMob() const {
    // A mob still waiting out its spawn delay is on its way, not gone.
    return !_gameScene || (_gameScene->isNoMob() && !_gameScene->hasPendingSpawns());
}

bool LevelManager::isCutsceneNow() const {
    return _level && _level->getCurrentStepType() == 1;
}

bool LevelManager::getHeroEnteredArea() const {
    return _gameScene && _gameScene->getHeroEnteredArea();
}

void LevelManager::setHeroEnteredArea(bool entered) {
    if (!_gameScene) return;
    _gameScene->setHeroEnteredArea(entered);
    const std::string step = _level ? _level->getCurrentStep() : std::string();
    // The story's opening steps need no arrow: the hero is already where the fight is.
    if (step == LevelData::CUTSCENE1 || step == LevelData::SECTION_1_1) return;
    // The arrow is the reverse of the flag: shown while the hero still has to walk, hidden once he
    // is in.
    _gameScene->getScreen().enableGo(!entered);
}

// Once true, the flag holds until updateBoundary opens another section, so stepping back to the
// edge does not undo it. Both limits are exclusive: with an area from 1000 to 2000 and a margin
// of, say, 50, x must lie strictly between 1050 and 1950.
bool LevelManager::checkIsHeroInCurrentArea() {
    if (getHeroEnteredArea()) return true;
    const Unit* hero = _gameScene ? _gameScene->heroUnit() : nullptr;
    if (!hero) return false;
    const float x = hero->getX();
    if (x > _gameScene->minCurrentX() + GameScene::BOUNDARY_MARGIN &&
        x < _gameScene->maxCurrentX() - GameScene::BOUNDARY_MARGIN) {
        setHeroEnteredArea(true);
        return true;
    }
    return false;
}

void LevelManager::showDialog(const CutSceneData& line, bool firstLine) {
    if (_gameScene) _gameScene->showDialog(line, firstLine);
}

void LevelManager::clearDialog() {
    if (_gameScene) _gameScene->clearDialog();
}

}  // namespace zol
