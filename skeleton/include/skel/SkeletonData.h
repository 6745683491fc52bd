#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skel/Animation.h"
#include "skel/Atlas.h"
#include "skel/BoneData.h"
#include "skel/ConstraintData.h"
#include "skel/EventData.h"
#include "skel/Skin.h"
#include "skel/SlotData.h"

namespace skel {

// Everything read from one skeleton JSON: stateless, shared by every skeleton made from it.
struct SkeletonData {
    std::string version, hash;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f, fps = 30.f;
    std::vector<BoneData> bones;  // parents come before their children
    std::vector<SlotData> slots;  // setup draw order
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    // The atlas whose regions the attachments use, when the data was given it to keep.
    std::unique_ptr<Atlas> atlas;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    Skin* findSkin(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    int findIkConstraint(std::string_view name) const;
    int findTransformConstraint(std::string_view name) const;
    int findPathConstraint(std::string_view name) const;
};

}  // namespace skel
