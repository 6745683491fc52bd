/*
 * Gives levels their shared behaviour: kills are counted as they are reported, and grading, the
 * boss test and the finish test read the content record. Id and name are taken from the other
 * record, so a linked level keeps its own identity. Steps and spawn lists are empty here and left
 * to subclasses.
 */
#include "battle/Level.h"

#include <array>

namespace zol {

Level::Level(const LevelData& record, const LevelData& content, Type type)
    : _type(type), _data(&content), _levelId(record.id), _levelName(record.name) {}

bool Level::init() {
    return true;
}

std::string Level::getNextStep() const {
    return {};
}

// With the base getNextStep this is true from the start, so such a level ends on its first
// advance.
bool Level::isLastStep() const {
    return getNextStep().empty();
}

const std::vector<SpawnMob>* Level::getBattleInfo() const {
    return nullptr;
}

int Level::calcGrade(const BattleStatistics& s) const {
    // Each missed threshold costs a grade; three misses and more are all the worst grade.
    static constexpr std::array<int, 5> kGrades = {0, 1, 2, 3, 3};
    // Meeting a threshold exactly is no miss: with gradeDieNum 2, two deaths cost nothing and a
    // third costs a grade.
    const int misses = int(s.dieNum > _data->gradeDieNum) + int(s.passTime > float(_data->gradePassTime)) +
                       int(s.maxCombo < _data->gradeComboNum) + int(s.hpPct < _data->gradeHpPct);
    return kGrades[size_t(misses)];
}

void Level::start() {}

void Level::update(float) {}

void Level::mobDie(int, int mobDataId) {
    ++_killCounts[mobDataId];
    ++_killTotal;
}

bool Level::isBoss(int mobDataId) const {
    return mobDataId == _data->arg1;
}

bool Level::updateFinishCondition() {
    // Relies on mobDie having counted the kill first. Under any other condType this version never
    // reports a win.
    return _data->condType == 1 && getKillCount(_data->arg1) >= _data->arg2;
}

int Level::getCurrentStepType() const {
    return isCutSceneStep(_currentStep) ? 1 : 0;
}

int Level::getCutSceneId() const {
    auto it = _data->cutScenes.find(_currentStep);
    return it == _data->cutScenes.end() ? 0 : it->second;
}

int Level::getKillCount(int mobDataId) const {
    auto it = _killCounts.find(mobDataId);
    return it == _killCounts.end() ? 0 : it->second;
}

bool Level::isCutSceneStep(const std::string& step) {
    return step.find("cutScene") != std::string::npos;
}

void Level::spawn(const SpawnMob& entry, MobSpawner::Facing facing) {
    if (_spawner) _spawner->spawnMob(entry, facing);
}

}  // namespace zol
