#pragma once

#include <vector>

#include "engine/Color.h"
#include "skel/SlotData.h"

namespace skel {

class Attachment;
class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone, Skeleton& skeleton) : _data(data), _bone(bone), _skeleton(skeleton) {}

    const SlotData& data() const { return _data; }
    Bone& bone() const { return _bone; }
    Skeleton& skeleton() const { return _skeleton; }
    Attachment* attachment() const { return _attachment; }
    // A new attachment drops the deform of the old one.
    void setAttachment(Attachment* attachment);
    void setToSetupPose();

    engine::Color4F color;
    engine::Color4F dark{0.f, 0.f, 0.f, 1.f};
    std::vector<float> deform;  // empty: the attachment's own vertices

private:
    const SlotData& _data;
    Bone& _bone;
    Skeleton& _skeleton;
    Attachment* _attachment = nullptr;
};

}  // namespace skel
