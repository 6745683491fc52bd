#pragma once

#include <vector>

#include "skel/ConstraintData.h"

namespace skel {

class Bone;
class Skeleton;

// Moves bones towards the world (or local) transform of a target bone plus offsets.
class TransformConstraint {
public:
    TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton);

    const TransformConstraintData& data() const { return _data; }
    void setToSetupPose();
    void update();

    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float rotateMix = 1.f, translateMix = 1.f, scaleMix = 1.f, shearMix = 1.f;
    bool active = true;

private:
    void applyAbsoluteWorld();
    void applyRelativeWorld();
    void applyAbsoluteLocal();
    void applyRelativeLocal();

    const TransformConstraintData& _data;
};

}  // namespace skel
