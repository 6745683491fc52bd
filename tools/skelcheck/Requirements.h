#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zol {
class ResourceManager;
}

namespace skelcheck {

// What one animation must carry.
struct AnimationNeeds {
    bool strikeBoxes = false;  // every "attack_begin" names a bounding box in slot "ba"
    int minAttackBegins = 0;   // at least this many "attack_begin" keys
    bool projectile = false;   // at least one event whose name begins with "projectile"
    bool stunEnd = false;      // a "stun_end" key (combo strikes chain on it)
    bool relocate = false;     // a "relocate" key (the unit moves only when it comes)
    // Projectile skills fire base + the event's integer: each base listed here must give known ids.
    std::set<int> projectileBases;

    void merge(const AnimationNeeds& other);
};

// The acts of one damaging skill: together they must strike at least once (an "attack_begin",
// or a "projectile" event that fires), or the cast deals nothing.
struct StrikeGroup {
    std::set<std::string> askedBy;
    std::vector<std::string> acts;
};

// Everything the tables and the unit code ask of one skeleton. The name is a package name
// ("main", "wolf") or, for loose files, a path without extension ("Main/back").
struct SkeletonNeeds {
    std::string name;
    std::set<std::string> askedBy;
    std::set<std::string> skins;
    std::map<std::string, AnimationNeeds> animations;
    std::map<std::string, std::set<std::string>> slotAttachments;  // slot -> attachment names
    std::set<std::pair<std::string, std::string>> boxes;           // (slot, bounding box)
    std::set<std::string> bones;
    std::map<int, StrikeGroup> strikeGroups;  // by skill id

    void animation(const std::string& anim, const AnimationNeeds& needs = {});
};

class Requirements {
public:
    // Derives the needs from the loaded battle tables (skills, mobs, projectiles, reactors,
    // weapons, costumes), the effects the game code plays by name and the titles. Rows that name
    // something malformed add a message to `problems`.
    static std::map<std::string, SkeletonNeeds> fromTables(const zol::ResourceManager& tables,
                                                           std::vector<std::string>& problems);

    // The state animations the unit code plays on a unit of this kind.
    static std::vector<std::string> stateAnimations(bool heroSkeleton, bool rooted, bool jumps);

    // Packages the preload entries must list so that no battle loads them mid-fight: entry 1 the
    // shared effects (fixed ones, hit sparks, act effects, sky strikes), entry 2 every mob avatar
    // but the hero's own skeleton. Each missing name adds a message to `problems`.
    static void checkPreload(const zol::ResourceManager& tables, std::vector<std::string>& problems);
};

}  // namespace skelcheck
