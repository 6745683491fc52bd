#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "skel/Bone.h"
#include "skel/IkConstraint.h"
#include "skel/PathConstraint.h"
#include "skel/Slot.h"
#include "skel/TransformConstraint.h"

namespace skel {

struct SkeletonData;
class Skin;
class Attachment;

// One posable instance of skeleton data.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return _data; }
    const std::vector<std::unique_ptr<Bone>>& bones() const { return _bones; }
    const std::vector<std::unique_ptr<Slot>>& slots() const { return _slots; }
    const std::vector<Slot*>& drawOrder() const { return _drawOrder; }
    std::vector<Slot*>& drawOrder() { return _drawOrder; }
    const std::vector<std::unique_ptr<IkConstraint>>& ikConstraints() const { return _ik; }
    const std::vector<std::unique_ptr<TransformConstraint>>& transformConstraints() const { return _transform; }
    const std::vector<std::unique_ptr<PathConstraint>>& pathConstraints() const { return _path; }
    Bone* rootBone() const { return _bones.empty() ? nullptr : _bones.front().get(); }

    // Bones in order, then each constraint in its order followed by the bones below the ones it moved.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();  // bones and constraints
    void setSlotsToSetupPose();  // colours, attachments, draw order

    Bone* findBone(std::string_view name) const;
    Slot* findSlot(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;

    const Skin* skin() const { return _skin; }
    // Null returns to the default skin alone. Slots showing an attachment of the old skin show
    // the new skin's attachment of that name; with no old skin the setup attachments are shown.
    void setSkin(const Skin* skin);
    bool setSkin(std::string_view name);
    // From the current skin, then the default skin.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // An empty name clears the slot. False when the slot is unknown or no skin has the name.
    bool setAttachment(std::string_view slotName, std::string_view attachmentName);

    engine::Color4F color;
    float x = 0.f, y = 0.f, scaleX = 1.f, scaleY = 1.f;

private:
    void updateActive();
    void updateDescendants(const Bone& bone);

    const SkeletonData& _data;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<Slot*> _drawOrder;
    std::vector<std::unique_ptr<IkConstraint>> _ik;
    std::vector<std::unique_ptr<TransformConstraint>> _transform;
    std::vector<std::unique_ptr<PathConstraint>> _path;
    struct Step {
        enum class Kind { IK, TRANSFORM, PATH } kind;
        int index;
    };
    int order(const Step& step) const;
    std::vector<Step> _constraintOrder;
    const Skin* _skin = nullptr;
};

}  // namespace skel
