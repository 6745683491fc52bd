/*
 * Takes a snapshot of a battle scene's outcome through its getters, so the caller needs the scene
 * only during the call and can build a result without any scene.
 */
#include "ui/battle/BattleResult.h"

#include "battle/GameScene.h"

namespace zol {

BattleResult BattleResult::of(const GameScene* scene) {
    BattleResult result;
    if (!scene) return result;
    result.statistics = scene->getStatistics();
    result.killCount = scene->getKillCount();
    result.bonusMoney = scene->getBonusMoney();
    result.bonusSoul1 = scene->getBonusSoul1();
    result.bonusSoul2 = scene->getBonusSoul2();
    result.bonusIron1 = scene->getBonusIron1();
    result.bonusIron2 = scene->getBonusIron2();
    result.grade = scene->getGrade();
    result.resultKind = scene->getResultKind();
    return result;
}

}  // namespace zol
