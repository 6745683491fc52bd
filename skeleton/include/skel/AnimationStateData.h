#pragma once

#include <map>
#include <string_view>
#include <utility>

namespace skel {

class Animation;
struct SkeletonData;

// Mix (crossfade) durations between animations: per pair, else the default.
class AnimationStateData {
public:
    explicit AnimationStateData(const SkeletonData& data) : _data(data) {}

    const SkeletonData& skeletonData() const { return _data; }
    float defaultMix() const { return _defaultMix; }
    void setDefaultMix(float seconds) { _defaultMix = seconds; }
    // False when either animation is unknown.
    bool setMix(std::string_view from, std::string_view to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;

private:
    const SkeletonData& _data;
    float _defaultMix = 0.f;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

}  // namespace skel
