#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "skel/AnimationState.h"
#include "skel/Skeleton.h"
#include "skel/SkeletonData.h"

namespace skel {

// A skeleton with its animation state, stepped together, and the questions game code asks of it.
// Knows nothing of drawing; the engine node wraps one. It shares the data it poses (and with it
// the atlas the data keeps, or whatever the owner tied to it), so the data lives as long as any
// skeleton made from it, whoever else lets go.
class AnimatedSkeleton {
public:
    // Data must not be null.
    explicit AnimatedSkeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }
    Skeleton& skeleton() { return _skeleton; }
    const Skeleton& skeleton() const { return _skeleton; }
    AnimationState& state() { return _state; }
    AnimationStateData& stateData() { return _stateData; }

    // Advances by dt * timeScale, poses, keeps a locked root bone at its setup position, and then
    // runs the listeners of what the step passed.
    void update(float dt);
    float timeScale = 1.f;

    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    void clearTracks() { _state.clearTracks(); }
    void clearTrack(int track) { _state.clearTrack(track); }

    bool hasAnimation(std::string_view name) const { return _data->findAnimation(name) != nullptr; }
    // Seconds; 0 for an unknown animation.
    float animationDuration(std::string_view name) const;
    // Keys of that event in the animation's timeline; 0 for an unknown animation.
    int eventCount(std::string_view animation, const std::string& eventName) const;

    Bone* findBone(std::string_view name) const { return _skeleton.findBone(name); }
    Slot* findSlot(std::string_view name) const { return _skeleton.findSlot(name); }
    // From the current skin, the default skin as fallback.
    Attachment* getAttachment(std::string_view slot, std::string_view attachment) const;
    bool setSkin(std::string_view name) { return _skeleton.setSkin(name); }
    bool setAttachment(std::string_view slot, std::string_view attachment) {
        return _skeleton.setAttachment(slot, attachment);
    }
    // The named bounding box of the slot in skeleton space (posed by the last update); empty when the
    // slot has no bounding box of that name.
    std::vector<engine::Vec2> boundingBoxVertices(std::string_view slot, std::string_view attachment) const;

    // While locked the root bone's animated translation is summed instead of moving the picture.
    void lockRootBone();
    // Unlocks and discards what was summed.
    void freeRootBone();
    void resetRootBone() { _state.resetMotion(); }
    // The displacement summed since the previous call, in skeleton space; restarts the sum.
    engine::Vec2 takeRootMotion();
    bool isRootLocked() const { return _state.motionBone() >= 0; }

private:
    std::shared_ptr<const SkeletonData> _data;  // first: everything below points into it
    Skeleton _skeleton;
    AnimationStateData _stateData;
    AnimationState _state;
};

}  // namespace skel
