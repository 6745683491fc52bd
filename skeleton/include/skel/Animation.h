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

    // What becomes of the properties before their first key: left alone (attachment and draw order
    // keys skipped altogether, or applied from their first key on), or moved toward the setup pose
    // (the lowest track).
    enum class Discrete { SKIP, KEYED, SETUP_BEFORE_KEYS };

    // Poses the skeleton at time with one weight for every timeline (the animation state weighs
    // them one by one while it crossfades).
    void apply(Skeleton& skeleton, double time, float alpha, Discrete discrete) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::unique_ptr<EventTimeline> _events;
    std::vector<long> _properties;  // sorted
    float _duration;
};

}  // namespace skel
