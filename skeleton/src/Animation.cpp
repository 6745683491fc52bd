/*
 * Poses a skeleton by running each timeline at a given time, and answers which properties and
 * events the animation keys. The property ids are collected once, in the constructor, so the
 * timeline list must not change afterwards.
 */
#include "skel/Animation.h"

#include <algorithm>

#include "skel/Skeleton.h"

namespace skel {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
                     std::unique_ptr<EventTimeline> events, float duration)
    : _name(std::move(name)), _timelines(std::move(timelines)), _events(std::move(events)), _duration(duration) {
    for (const auto& t : _timelines) _properties.push_back(t->propertyId());
    // keys() uses a binary search, which needs this order.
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

void Animation::apply(Skeleton& skeleton, double time, float alpha, Discrete discrete) const {
    for (const auto& t : _timelines) {
        // Discrete timelines ignore alpha, so they run even at 0 unless told to skip; blended ones
        // have nothing to add there.
        if (t->isDiscrete() ? discrete == Discrete::SKIP : alpha <= 0.f) continue;
        if (time >= t->start())
            t->apply(skeleton, time, alpha);
        else if (discrete == Discrete::SETUP_BEFORE_KEYS)
            t->toSetup(skeleton, alpha);
    }
}

}  // namespace skel
