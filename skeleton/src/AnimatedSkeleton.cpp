/*
 * Runs one skeleton from its animation state: each update advances time, writes the pose into the
 * bones, recomputes world transforms and then fires queued events. While the root is locked, the
 * state tracks bone 0's motion, the root is held at its setup position, and takeRootMotion() hands
 * the travel to the caller.
 */
#include "skel/AnimatedSkeleton.h"

namespace skel {

AnimatedSkeleton::AnimatedSkeleton(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _skeleton(*_data), _stateData(*_data), _state(_stateData) {
    // Gives the bones valid world transforms before the first update.
    _skeleton.updateWorldTransform();
}

void AnimatedSkeleton::update(float dt) {
    _state.update(dt * timeScale);
    _state.pose(_skeleton);
    // Must come after the pose, which may move the root, and before the world transforms, which
    // pass its position on. With setup x 0 and a posed x of 40, the root stays at 0; its rotation
    // and scale remain animated.
    if (isRootLocked()) {
        Bone& root = *_skeleton.rootBone();
        root.x = root.data().x;
        root.y = root.data().y;
    }
    _skeleton.updateWorldTransform();
    // Listeners see this frame's pose: an event opening a strike reads the box where it is now.
    _state.fireQueued();
}

TrackEntry* AnimatedSkeleton::setAnimation(int track, std::string_view name, bool loop) {
    return _state.setAnimation(track, name, loop);
}

TrackEntry* AnimatedSkeleton::addAnimation(int track, std::string_view name, bool loop, float delay) {
    return _state.addAnimation(track, name, loop, delay);
}

float AnimatedSkeleton::animationDuration(std::string_view name) const {
    const Animation* a = _data->findAnimation(name);
    return a ? a->duration() : 0.f;
}

int AnimatedSkeleton::eventCount(std::string_view animation, const std::string& eventName) const {
    const Animation* a = _data->findAnimation(animation);
    return a ? a->countEvents(eventName) : 0;
}

Attachment* AnimatedSkeleton::getAttachment(std::string_view slot, std::string_view attachment) const {
    int index = _skeleton.findSlotIndex(slot);
    return index < 0 ? nullptr : _skeleton.getAttachment(index, std::string(attachment));
}

std::vector<engine::Vec2> AnimatedSkeleton::boundingBoxVertices(std::string_view slotName,
                                                                std::string_view attachment) const {
    std::vector<engine::Vec2> out;
    const Slot* slot = _skeleton.findSlot(slotName);
    // Looked up through the skins, so the slot need not be showing this box.
    const Attachment* a = slot ? getAttachment(slotName, attachment) : nullptr;
    if (!a || a->type() != AttachmentType::BOUNDING_BOX) return out;
    const auto& box = static_cast<const BoundingBoxAttachment&>(*a);
    std::vector<float> world(static_cast<size_t>(box.worldVerticesLength));
    box.computeWorldVertices(*slot, world.data());
    for (size_t i = 0; i + 1 < world.size(); i += 2) out.push_back({world[i], world[i + 1]});
    return out;
}

void AnimatedSkeleton::lockRootBone() {
    // A repeated lock returns early, keeping motion gathered but not yet taken.
    if (isRootLocked()) return;
    _state.setMotionBone(0);
    _state.resetMotion();
}

void AnimatedSkeleton::freeRootBone() {
    _state.setMotionBone(-1);
    _state.resetMotion();
}

engine::Vec2 AnimatedSkeleton::takeRootMotion() {
    // Reading and then clearing hands out each stretch of motion once. Skeleton scale is applied
    // here: motion (10, 0) with scaleX -1 returns (-10, 0).
    engine::Vec2 m = _state.motion();
    _state.resetMotion();
    return {m.x * _skeleton.scaleX, m.y * _skeleton.scaleY};
}

}  // namespace skel
