#pragma once

#include <memory>
#include <vector>

#include "skel/ConstraintData.h"

namespace skel {

class Bone;
class Skeleton;
class Slot;
class PathPositions;

// Places bones along the path attachment their target slot shows, one after another by the
// spacing, and turns them along it. Does nothing while the slot shows anything but a path.
class PathConstraint {
public:
    PathConstraint(const PathConstraintData& data, Skeleton& skeleton);
    ~PathConstraint();
    PathConstraint(const PathConstraint&) = delete;
    PathConstraint& operator=(const PathConstraint&) = delete;

    const PathConstraintData& data() const { return _data; }
    void setToSetupPose();
    void update();

    std::vector<Bone*> bones;
    Slot* target = nullptr;
    float position = 0.f, spacing = 0.f, rotateMix = 1.f, translateMix = 1.f;
    bool active = true;

private:
    const PathConstraintData& _data;
    std::unique_ptr<PathPositions> _positions;
    std::vector<float> _spaces, _lengths, _points;
};

}  // namespace skel
