#include "skel/IkConstraint.h"

#include <algorithm>

#include "MathUtil.h"
#include "skel/Skeleton.h"

namespace skel {

using namespace math;

IkConstraint::IkConstraint(const IkConstraintData& data, Skeleton& skeleton) : _data(data) {
    for (int b : data.bones) bones.push_back(skeleton.bones()[b].get());
    target = skeleton.bones()[data.target].get();
    setToSetupPose();
}

void IkConstraint::setToSetupPose() {
    mix = _data.mix;
    softness = _data.softness;
    bendDirection = _data.bendDirection;
    compress = _data.compress;
    stretch = _data.stretch;
}

void IkConstraint::update() {
    if (mix == 0.f || bones.empty()) return;
    if (bones.size() == 1)
        apply(*bones[0], target->worldX, target->worldY, compress, stretch, _data.uniform, mix);
    else
        apply(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch, softness, mix);
}

void IkConstraint::apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                         float alpha) {
    if (!bone.appliedValid) bone.updateAppliedTransform();
    float tx, ty;
    if (bone.data().transformMode == TransformMode::ONLY_TRANSLATION) {
        tx = targetX - bone.worldX;
        ty = targetY - bone.worldY;
    } else {
        engine::Vec2 local = bone.worldToParent({targetX, targetY});
        tx = local.x - bone.ax;
        ty = local.y - bone.ay;
    }
    float rotationIK = atan2Deg(ty, tx) - bone.ashearX - bone.arotation;
    if (bone.ascaleX < 0.f) rotationIK += 180.f;
    rotationIK = wrapDegrees(rotationIK);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        float length = bone.data().length * sx, dd = std::sqrt(tx * tx + ty * ty);
        if (((compress && dd < length) || (stretch && dd > length)) && length > 0.0001f) {
            float s = (dd / length - 1.f) * alpha + 1.f;
            sx *= s;
            if (uniform) sy *= s;
        }
    }
    bone.updateWorldTransformWith(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy, bone.ashearX,
                                  bone.ashearY);
}

// Law of cosines in the parent bone's parent space: the parent turns so that the child's origin
// and the child's tip form a triangle with the target.
void IkConstraint::apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                         float softness, float alpha) {
    if (!parent.appliedValid) parent.updateAppliedTransform();
    if (!child.appliedValid) child.updateAppliedTransform();
    float psx = parent.ascaleX, psy = parent.ascaleY;
    float vx = child.ax * psx, vy = child.ay * psy;  // parent to child origin, parent unrotated
    float l1 = std::sqrt(vx * vx + vy * vy);
    float l2 = child.data().length * child.ascaleX * psx;
    if (l1 < 0.0001f) {
        apply(child, targetX, targetY, false, stretch, false, alpha);
        return;
    }
    engine::Vec2 t = parent.worldToParent({targetX, targetY});
    float dx = t.x - parent.ax, dy = t.y - parent.ay;
    float dd = std::sqrt(dx * dx + dy * dy);
    float reach = l1 + std::fabs(l2);
    if (softness > 0.f && dd > 0.f) {
        // Ease into full extension over 2 * softness instead of snapping straight.
        float start = reach - softness;
        if (dd > start) {
            float p = std::min(1.f, (dd - start) / (softness * 2.f));
            float eased = start + softness * 2.f * (p - p * p * 0.5f);
            dx *= eased / dd;
            dy *= eased / dd;
            dd = eased;
        }
    }
    float newPsx = psx;
    if (stretch && dd > reach && reach > 0.0001f) newPsx = psx * ((dd / reach - 1.f) * alpha + 1.f);
    float cos2 = 0.f;
    if (l2 != 0.f) cos2 = std::clamp((dd * dd - l1 * l1 - l2 * l2) / (2.f * l1 * l2), -1.f, 1.f);
    float a2 = std::acos(cos2) * static_cast<float>(bendDirection >= 0 ? 1 : -1);
    float a1 = std::atan2(dy, dx) - std::atan2(l2 * std::sin(a2), l1 + l2 * std::cos(a2));
    float offset = std::atan2(vy, vx);
    float parentRotation = (a1 - offset) * RAD_DEG - parent.ashearX;
    float childRotation = (a2 + offset) * RAD_DEG - child.ashearX;
    parentRotation = parent.arotation + wrapDegrees(parentRotation - parent.arotation) * alpha;
    childRotation = child.arotation + wrapDegrees(childRotation - child.arotation) * alpha;
    parent.updateWorldTransformWith(parent.ax, parent.ay, parentRotation, newPsx, psy, parent.ashearX,
                                    parent.ashearY);
    child.updateWorldTransformWith(child.ax, child.ay, childRotation, child.ascaleX, child.ascaleY, child.ashearX,
                                   child.ashearY);
}

}  // namespace skel
