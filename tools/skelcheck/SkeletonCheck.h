#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Requirements.h"

namespace skel {
struct SkeletonData;
}

namespace skelcheck {

// What a skeleton's events may name outside the skeleton itself.
struct EventTargets {
    std::function<bool(const std::string&)> soundExists;  // null: sound names are not looked up
    std::set<int> projectileIds;                          // the projectile table's ids
};

// Compares one loaded skeleton with what is asked of it.
class SkeletonCheck {
public:
    // Appends one line per unmet need: a missing bone, skin, slot, attachment, bounding box,
    // animation or event, a strike box that is absent or empty, a malformed camera shake or a
    // sound that does not exist. Events of every animation are checked, asked for or not.
    static void check(const SkeletonNeeds& needs, const skel::SkeletonData& data, const EventTargets& targets,
                      std::vector<std::string>& problems);

    // "camera_shake" with an optional strength ("_light", "_medium", "_heavy") and then an
    // optional axis ("_x", "_y"); anything else falls back to the default shake in the game and is
    // a typo here.
    static bool isKnownCameraShake(std::string_view eventName);
};

}  // namespace skelcheck
