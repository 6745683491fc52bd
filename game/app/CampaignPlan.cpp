/*
 * Derives the next battle from the hero's progress and records, keeping no state of its own. next
 * asks openDungeons how far the side battles reach and prefers those without a record to the
 * story.
 */
#include "app/CampaignPlan.h"

#include "progress/HeroInfo.h"

namespace zol {

int CampaignPlan::openDungeons(int levelProgress) {
    // The level select's rule: the tile before the current chapter's is the next one.
    if (levelProgress >= STORY_LEVELS) return DUNGEONS;
    // Five levels make a chapter: progress 7 gives chapter 2 and one open dungeon.
    const int chapter = levelProgress <= 0 ? 1 : levelProgress / 5 + 1;
    return chapter - 1;
}

int CampaignPlan::next(const HeroInfo& hero) {
    const int progress = hero.getLevelProgress();
    // With progress 10 the order is 1000, 1100, 1200, 1001, 1101, 1201, then story level 11.
    for (int k = 0; k < openDungeons(progress); ++k)
        for (int first : {FIRST_HARD, FIRST_NIGHTMARE, FIRST_RANK})
            if (!hero.getLevelRecord(first + k)) return first + k;
    return progress < STORY_LEVELS ? progress + 1 : 0;
}

CampaignPlan::Kind CampaignPlan::kindOf(int levelId) {
    if (levelId >= 1 && levelId <= STORY_LEVELS) return KIND_STORY;
    if (levelId >= FIRST_HARD && levelId < FIRST_HARD + DUNGEONS) return KIND_HARD;
    if (levelId >= FIRST_NIGHTMARE && levelId < FIRST_NIGHTMARE + DUNGEONS) return KIND_NIGHTMARE;
    if (levelId >= FIRST_RANK && levelId < FIRST_RANK + DUNGEONS) return KIND_RANK;
    return KIND_NONE;
}

const char* CampaignPlan::kindName(Kind kind) {
    switch (kind) {
        case KIND_STORY: return "story";
        case KIND_HARD: return "hard";
        case KIND_NIGHTMARE: return "nightmare";
        case KIND_RANK: return "rank";
        case KIND_NONE: break;
    }
    return "";
}

}  // namespace zol
