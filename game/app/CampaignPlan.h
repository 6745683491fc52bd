#pragma once

#include <string>

namespace zol {

class HeroInfo;

// The order in which the campaign takes the game's battles, read from the hero's progress alone
// (so a sweep can go on from any save): the story levels in turn, and each hard and nightmare
// dungeon and rank tier as soon as the level select or the rank path opens it. Dungeon k opens
// with story chapter k + 2 (all five once the story is through) and rank tier k is taken with it,
// after its two dungeons; a tier opens when the one below it is won. A battle is done once the
// hero holds a record of it (every won battle leaves one).
class CampaignPlan {
public:
    enum Kind { KIND_NONE, KIND_STORY, KIND_HARD, KIND_NIGHTMARE, KIND_RANK };

    static constexpr int STORY_LEVELS = 25;
    static constexpr int DUNGEONS = 5;
    static constexpr int FIRST_HARD = 1000;
    static constexpr int FIRST_NIGHTMARE = 1100;
    static constexpr int FIRST_RANK = 1200;

    // The next battle to play, 0 when every one is won.
    static int next(const HeroInfo& hero);
    // How many dungeons of each mode the level select opens for that story progress.
    static int openDungeons(int levelProgress);
    static Kind kindOf(int levelId);
    // "story", "hard", "nightmare", "rank" or "".
    static const char* kindName(Kind kind);
};

}  // namespace zol
