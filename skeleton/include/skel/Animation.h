#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skel/Timeline.h"

namespace skel {

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines,
              std::unique_ptr<EventTimeline> events, float duration);

    const std::string& name() const { return _name; }
    float duration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return _timelines; }
    const EventTimeline* eventTimeline() const { return _events.get(); }
    bool keys(long propertyId) const;
    int countEvents(const std::string& eventName) const;
    const Timeline* findTimeline(TimelineType type, int target) const;

    // What becomes of attachment and draw order keys: skipped (an animation mixing out), applied
    // from their first key on (a higher track), or also the setup pose before it (the lowest track).
    enum class Discrete { SKIP, KEYED, SETUP_BEFORE_KEYS };

    // Poses the skeleton at time. A property that `holder` also keys blends with holdAlpha instead
    // of alpha (so a mix does not dip where both agree).
    void apply(Skeleton& skeleton, float time, float alpha, Discrete discrete,
               const Animation* holder = nullptr, float holdAlpha = 1.f) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::unique_ptr<EventTimeline> _events;
    std::vector<long> _properties;  // sorted
    float _duration;
};

}  // namespace skel
