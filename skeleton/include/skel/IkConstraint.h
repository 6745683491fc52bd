#pragma once

#include <vector>

#include "skel/ConstraintData.h"

namespace skel {

class Bone;
class Skeleton;

// Turns one bone, or a parent and child pair, so the chain's end reaches the target bone. The
// chain is solved in the space of the bone above it, so a scaled, sheared or mirrored parent
// shapes the chain as it shapes everything below it. Two bones: the parent's shear is dropped, and
// under a parent scaled differently on its two axes the child's y offset is dropped and the
// parent does not stretch.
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
