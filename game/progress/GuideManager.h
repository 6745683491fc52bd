#pragma once

#include <map>

#include "progress/StoredRecords.h"

namespace zol {

class HeroInfo;
class ResourceManager;

// A finished one-time guide step, as the save store's "Guide" section keeps it.
using GuideRecord = StoredRecord;

// The tutorial: chains of guide steps from the guide table, each started only while its kind
// applies to the player (first run, first costume not upgraded, no rank score, not yet finished),
// and continued with the step it names next when it ends. Steps of the one-time kind are
// remembered in the save store. Unknown step ids do nothing.
class GuideManager {
public:
    enum StepType { TYPE_FIRST_RUN = 0, TYPE_FIRST_COSTUME = 1, TYPE_NO_RANK_SCORE = 2, TYPE_ONCE = 3 };
    static constexpr int NO_GUIDE = -1;
    static constexpr int FIRST_COSTUME = 92001;

    static GuideManager& instance();

    // Restores the finished steps from the save store; reads the hero and the tables given, which
    // must outlive the manager's use of them. Forgets any earlier state.
    void init(const HeroInfo& hero, const ResourceManager& tables);

    bool isGuided(int id) const;
    void setIsGuided(int id);

    void guideStart(int id);
    void performGuide();
    // The current step has ended (freeHand when its overlay closed): remembers a one-time step and
    // starts the next one.
    void guideEndCallBack(bool freeHand);
    // The player touched a control during a first-run battle guide.
    void guideCanel(int id);

    int getCurrentGuide() const { return _currentGuide; }
    int getNextGuide() const { return _nextGuide; }

private:
    GuideManager() = default;

    bool applies(int type, int id) const;
    int levelProgress() const;

    const HeroInfo* _hero = nullptr;
    const ResourceManager* _tables = nullptr;
    int _currentGuide = NO_GUIDE;
    int _nextGuide = NO_GUIDE;
    std::map<int, GuideRecord> _records;
};

}  // namespace zol
