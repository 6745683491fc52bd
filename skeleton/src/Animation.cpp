#include "skel/Animation.h"

#include <algorithm>

#include "skel/Skeleton.h"

namespace skel {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                     std::unique_ptr<EventTimeline> events, float duration)
    : _name(std::move(name)), _timelines(std::move(timelines)), _events(std::move(events)), _duration(duration) {
    for (const auto& t : _timelines) _properties.push_back(t->propertyId());
    std::sort(_properties.begin(), _properties.end());
}

bool Animation::keys(long propertyId) const {
    return std::binary_search(_properties.begin(), _properties.end(), propertyId);
}

int Animation::countEvents(const std::string& eventName) const {
    if (!_events) return 0;
    return static_cast<int>(std::count_if(_events->events().begin(), _events->events().end(),
                                          [&](const Event& e) { return e.name() == eventName; }));
}

const Timeline* Animation::findTimeline(TimelineType type, int target) const {
    for (const auto& t : _timelines)
        if (t->type() == type && t->target() == target) return t.get();
    return nullptr;
}

void Animation::apply(Skeleton& skeleton, float time, float alpha, Discrete discrete, const Animation* holder,
                      float holdAlpha) const {
    for (const auto& t : _timelines) {
        if (t->isDiscrete()) {
            if (discrete != Discrete::SKIP)
                static_cast<const DiscreteTimeline&>(*t).set(skeleton, time,
                                                             discrete == Discrete::SETUP_BEFORE_KEYS);
            continue;
        }
        float a = holder && holder->keys(t->propertyId()) ? holdAlpha : alpha;
        if (a > 0.f) t->apply(skeleton, time, a);
    }
}

}  // namespace skel
