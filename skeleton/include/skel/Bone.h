#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "skel/BoneData.h"

namespace skel {

class Skeleton;

// A bone's local pose (what animations set), its applied pose (what constraints worked from) and
// its world transform: the 2x2 matrix [a b; c d] and the origin (worldX, worldY) in skeleton space.
class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& data() const { return _data; }
    Bone* parent() const { return _parent; }
    Skeleton& skeleton() const { return _skeleton; }
    // The matrix and origin that place this bone's local position: its parent's, or the skeleton's.
    void parentTransform(float& pa, float& pb, float& pc, float& pd, float& px, float& py) const;
    // A skeleton-space point in the space of this bone's local position.
    engine::Vec2 worldToParent(engine::Vec2 world) const;
    const std::vector<Bone*>& children() const { return _children; }

    void setToSetupPose();
    void updateWorldTransform();
    void updateWorldTransformWith(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                  float shearY);
    // Recomputes the applied pose from the world transform (after a constraint changed it).
    void updateAppliedTransform();

    engine::Vec2 worldToLocal(engine::Vec2 world) const;
    engine::Vec2 localToWorld(engine::Vec2 local) const;
    float worldRotationX() const;
    float worldScaleX() const;
    float worldScaleY() const;

    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;
    float ax = 0.f, ay = 0.f, arotation = 0.f, ascaleX = 1.f, ascaleY = 1.f, ashearX = 0.f, ashearY = 0.f;
    bool appliedValid = false;
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, worldX = 0.f, worldY = 0.f;
    bool active = true;

private:
    friend class Skeleton;
    const BoneData& _data;
    Skeleton& _skeleton;
    Bone* _parent;
    std::vector<Bone*> _children;
};

}  // namespace skel
