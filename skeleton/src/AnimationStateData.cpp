/*
 * Keeps crossfade times in seconds for ordered pairs of animations, set by name but looked up by
 * pointer; pairs never set use the default, and A to B says nothing about B to A.
 */
#include "skel/AnimationStateData.h"

#include "skel/SkeletonData.h"

namespace skel {

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = _data.findAnimation(from);
    const Animation* b = _data.findAnimation(to);
    if (!a || !b) return false;
    _mixes[{a, b}] = seconds;
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? _defaultMix : it->second;
}

}  // namespace skel
