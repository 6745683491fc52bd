#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "skel/AnimationStateData.h"
#include "skel/EventData.h"
#include "skel/Timeline.h"

namespace skel {

class Animation;
class Skeleton;
struct TrackEntry;

// Callbacks run after the state has finished its own work for the frame, so they may set, add or
// clear animations. Once an entry is replaced or cleared its later events and completions are dropped.
// An entry handed out stays valid until the update after it ended.
struct AnimationStateListener {
    std::function<void(TrackEntry&)> start;
    std::function<void(TrackEntry&)> interrupt;
    std::function<void(TrackEntry&)> end;
    std::function<void(TrackEntry&, int loopCount)> complete;
    std::function<void(TrackEntry&, const Event&)> event;
};

// Times are kept in double precision: summed float frame steps drift by a frame's worth of motion
// within seconds, and a key at a loop's end would land on the wrong side of it.
struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    double delay = 0.0;       // seconds (of the previous entry's time) before this entry starts
    double trackTime = 0.0;   // seconds since the entry started, scaled
    double trackLast = -1.0;  // trackTime when last applied; negative before the first apply
    float timeScale = 1.f;
    float alpha = 1.f;
    double mixTime = 0.0, mixDuration = 0.0;
    TrackEntry* mixingFrom = nullptr;
    TrackEntry* next = nullptr;
    AnimationStateListener listener;

    // The time within the animation: wrapped when looping, else held at its end.
    double animationTime() const;
    bool isInterrupted() const { return _interrupted; }

private:
    friend class AnimationState;
    bool _interrupted = false;
    bool _disposed = false;
    std::vector<RotationMix> _rotations;  // per timeline, while the entry is blended
};

class AnimationState {
public:
    explicit AnimationState(const AnimationStateData& data) : _data(data) {}
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& data() const { return _data; }
    // Advances every track; ends finished mixes. A queued entry takes over in the first update
    // after its track's last pose reached the delay, so what the old entry showed up to there
    // (its keys at the loop's end too) was reported.
    void update(float delta);
    // Poses the skeleton from every track (bones, colours and deforms start from the setup pose),
    // fires events and completions of the time passed since the last apply.
    void apply(Skeleton& skeleton) {
        pose(skeleton);
        fireQueued();
    }
    // apply() in two halves, so an owner can finish the frame's pose (world transforms) before
    // listeners look at it: pose() only queues what apply() would fire.
    void pose(Skeleton& skeleton);
    void fireQueued() { drain(); }

    // Null (and nothing changes) when the animation is unknown.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    // Plays after the last entry of the track: delay > 0 counts from that entry's start; delay <= 0
    // from its end (its next loop end when looping) less the mix, plus delay.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, double delay);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, double delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;
    size_t trackCount() const { return _tracks.size(); }

    float timeScale = 1.f;
    AnimationStateListener listener;

    // Root motion: the translation that current entries give this bone between applies, summed.
    void setMotionBone(int bone) { _motionBone = bone; }
    int motionBone() const { return _motionBone; }
    engine::Vec2 motion() const { return _motion; }
    void resetMotion() { _motion = {}; }

private:
    enum class Kind { START, INTERRUPT, END, COMPLETE, EVENT };
    struct Queued {
        Kind kind;
        TrackEntry* entry;
        int loopCount;
        const Event* event;
        bool cancelled;
    };

    TrackEntry* newEntry(int track, const Animation* animation, bool loop, const TrackEntry* last);
    TrackEntry*& slot(int track);
    void setCurrent(int track, TrackEntry* entry, bool interrupt);
    void updateMixingFrom(TrackEntry& to, double delta);
    void applyMixingFrom(TrackEntry& to, Skeleton& skeleton, float mix);
    void applyEntry(TrackEntry& entry, Skeleton& skeleton, float alpha);
    // Whether a lower track, or an entry this one is mixing from, keys the property.
    bool keyedBefore(const TrackEntry& entry, long propertyId) const;
    // Fires what lies between the entry's last applied time and `until`, and moves it on.
    void advance(TrackEntry& entry, double until);
    void finish(TrackEntry& entry);  // end, and forget once callbacks ran
    void disposeQueue(TrackEntry& entry);
    void resetDiscrete(Skeleton& skeleton);
    void queue(Kind kind, TrackEntry& entry, int loopCount = 0, const Event* event = nullptr);
    void interrupt(TrackEntry& entry);
    void drain();

    const AnimationStateData& _data;
    std::vector<TrackEntry*> _tracks;
    std::vector<std::unique_ptr<TrackEntry>> _entries;
    std::vector<Queued> _queue;
    size_t _drainPos = 0;
    bool _draining = false;
    struct Ended {
        const Animation* animation;
        int track;
    };
    std::vector<Ended> _ended;
    int _motionBone = -1;
    engine::Vec2 _motion;
};

}  // namespace skel
