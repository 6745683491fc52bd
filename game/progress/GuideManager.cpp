/*
 * Runs the tutorial one step at a time. guideStart() checks that a step applies and makes it
 * current, performGuide() shows it and notes its successor, and guideEndCallBack() records a
 * finished one-time step and starts that successor. init() must supply the hero and the tables
 * first, since steps are looked up there.
 */
#include "progress/GuideManager.h"

#include "app/ActionCaster.h"
#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "progress/DataCenter.h"
#include "progress/HeroInfo.h"

namespace zol {

GuideManager& GuideManager::instance() {
    static GuideManager manager;
    return manager;
}

void GuideManager::init(const HeroInfo& hero, const ResourceManager& tables) {
    _hero = &hero;
    _tables = &tables;
    _currentGuide = NO_GUIDE;
    _nextGuide = NO_GUIDE;
    _records = readStoredRecords(DataCenter::SECTION_GUIDE, "guideRecords");
}

bool GuideManager::isGuided(int id) const {
    auto it = _records.find(id);
    return it != _records.end() && it->second.value >= 1;
}

void GuideManager::setIsGuided(int id) {
    // emplace leaves a record already in the map untouched, while the store is written either way.
    _records.emplace(id, GuideRecord{id, 1, 0});
    DataCenter::instance().setGuide(id, 1, 0);
}

int GuideManager::levelProgress() const {
    return _hero ? _hero->getLevelProgress() : 0;
}

bool GuideManager::applies(int type, int id) const {
    switch (type) {
        case TYPE_FIRST_RUN:
            return levelProgress() <= 0;
        case TYPE_FIRST_COSTUME:
            // An unowned or new chain reports 92001, which is below 92002; the first upgrade ends
            // this guide.
            return _hero && _hero->getCurFashionIdInChain(FIRST_COSTUME) < FIRST_COSTUME + 1;
        case TYPE_NO_RANK_SCORE:
            return _hero && _hero->isRankGuide();
        case TYPE_ONCE:
            return !isGuided(id);
        default:
            return true;
    }
}

void GuideManager::guideStart(int id) {
    const GuideData* step = _tables ? _tables->getGuideData(id) : nullptr;
    // A refused step leaves the current one in place; the chain does not skip ahead to the refused
    // step's successor.
    if (!step || !applies(step->type, id)) return;
    _currentGuide = id;
    performGuide();
}

void GuideManager::performGuide() {
    if (_currentGuide == NO_GUIDE || !_tables) return;
    const GuideData* step = _tables->getGuideData(_currentGuide);
    if (!step) return;
    _nextGuide = step->nextId;
    // A first-run step brings one battle control in; the menu's steps open the guide overlay.
    if (step->type == TYPE_FIRST_RUN) GameContext::showBattleGuide(_currentGuide);
    else if (step->type >= TYPE_FIRST_COSTUME && step->type <= TYPE_ONCE) GameContext::showMenuGuide(_currentGuide);
}

void GuideManager::guideEndCallBack(bool freeHand) {
    if (freeHand) ActionCaster::instance().freeGuideHand(_currentGuide);
    const GuideData* step = _tables ? _tables->getGuideData(_currentGuide) : nullptr;
    if (!step) return;
    // Recorded before the next start, so a chain leading back to this step finds it finished.
    if (step->type == TYPE_ONCE) setIsGuided(_currentGuide);
    guideStart(_nextGuide);
}

void GuideManager::guideCanel(int id) {
    if (levelProgress() <= 0) ActionCaster::instance().freeGuideHand(id);
}

}  // namespace zol
