#pragma once

#include <vector>

#include "skel/ConstraintData.h"

namespace skel {

class Bone;
class Skeleton;

// Turns one bone, or a parent and child pair, so the chain's end reaches the target bone.
class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, Skeleton& skeleton);

    const IkConstraintData& data() const { return _data; }
    void setToSetupPose();
    void update();

    static void apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                      float alpha);
    static void apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                      float softness, float alpha);

    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mix = 1.f, softness = 0.f;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;

private:
    const IkConstraintData& _data;
};

}  // namespace skel
