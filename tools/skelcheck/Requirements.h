#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skelcheck {

// What one animation must carry.
struct AnimationNeeds {
    bool strikeBoxes = false;   // every "attack_begin" names a bounding box in slot "ba"
    int minAttackBegins = 0;    // at least this many "attack_begin" keys
    bool projectile = false;    // at least one event whose name begins with "projectile"
    bool stunEnd = false;       // a "stun_end" key (combo strikes chain on it)
};

// Everything the tables and the unit code ask of one skeleton. The name is a package name
// ("main", "wolf") or, for loose files, a path without extension ("Main/back").
struct SkeletonNeeds {
    std::string name;
    std::set<std::string> askedBy;
    std::set<std::string> skins;
    std::map<std::string, AnimationNeeds> animations;
    std::map<std::string, std::set<std::string>> slotAttachments;  // slot -> attachment names
    std::set<std::pair<std::string, std::string>> boxes;            // (slot, bounding box)
    std::set<std::string> bones;

    void animation(const std::string& anim, const AnimationNeeds& needs);
};

// The table rows the requirements are derived from: table name -> JSON text of its row array.
using TableTexts = std::map<std::string, std::string, std::less<>>;

class Requirements {
public:
    // Derives the needs from the battle tables (skill, mob, projectile, reactor, weapon,
    // fashion), the preload entries of skeleton packages, the game's fixed effect names and
    // the titles. Malformed tables add a message to `problems` and are skipped.
    static std::map<std::string, SkeletonNeeds> fromTables(const TableTexts& tables,
                                                           std::string_view preloadJson,
                                                           std::vector<std::string>& problems);

    // The state animations the unit code plays on a unit of this kind.
    static std::vector<std::string> stateAnimations(bool hero, bool rooted, bool jumps);
};

}  // namespace skelcheck
