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
    const TransformMode mode = bone.data().transformMode;
    float rotationIK = -bone.ashearX - bone.arotation;
    float tx, ty;
    if (mode == TransformMode::ONLY_TRANSLATION) {
        tx = targetX - bone.worldX;
        ty = targetY - bone.worldY;
    } else {
        float pa, pb, pc, pd, px, py;
        bone.parentTransform(pa, pb, pc, pd, px, py);
        if (mode == TransformMode::NO_ROTATION_OR_REFLECTION && bone.parent()) {
            // Aim in the axes the bone's world transform builds for it (the parent's scale without
            // its turn or mirror), then give back the turn those axes took away.
            const Skeleton& sk = bone.skeleton();
            float s = pa * pa + pc * pc;
            if (s > 0.0001f) {
                s = std::fabs(pa * pd - pb * pc) / s;
                float sa = pa / sk.scaleX, sc = pc / sk.scaleY;
                pb = -sc * s * sk.scaleX;
                pd = sa * s * sk.scaleY;
                rotationIK += atan2Deg(sc, sa);
            }
        }
        float det = pa * pd - pb * pc;
        if (std::fabs(det) < 1e-12f) return;
        float x = targetX - px, y = targetY - py;
        tx = (x * pd - y * pb) / det - bone.ax;
        ty = (y * pa - x * pc) / det - bone.ay;
    }
    rotationIK += atan2Deg(ty, tx);
    if (bone.ascaleX < 0.f) rotationIK += 180.f;
    rotationIK = wrapDegrees(rotationIK);
    float sx = bone.ascaleX, sy = bone.ascaleY;
    if (compress || stretch) {
        // A bone that drops its parent's scale measures its reach in the world.
        if (mode == TransformMode::NO_SCALE || mode == TransformMode::NO_SCALE_OR_REFLECTION) {
            tx = targetX - bone.worldX;
            ty = targetY - bone.worldY;
        }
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

namespace {

// The two angles (radians, in the space of the parent's position) that put the child's tip at
// distance sqrt(dd) from the parent when the parent's scale (sx, sy) is not uniform: the tip then
// runs on an ellipse around the elbow. Where no point of the ellipse is that far, the nearest or
// farthest point of it, whichever distance the target is closer to.
void solveOnEllipse(float l1, float l2, float sx, float sy, float tx, float ty, float dd, int bendDirection,
                    float& a1, float& a2) {
    const float ea = sx * l2, eb = sy * l2, aa = ea * ea, bb = eb * eb, ta = std::atan2(ty, tx);
    const float bend = static_cast<float>(bendDirection);
    // x of the tip on the parent's axis: (bb - aa) x^2 - 2 bb l1 x + bb l1^2 + aa dd - aa bb = 0.
    const float qa = bb - aa, qb = -2.f * bb * l1, qc = bb * l1 * l1 + aa * dd - aa * bb;
    const float disc = qb * qb - 4.f * qa * qc;
    if (disc >= 0.f && qa != 0.f) {
        float q = std::sqrt(disc);
        if (qb < 0.f) q = -q;
        q = -(qb + q) / 2.f;  // the root formula that does not cancel
        if (q != 0.f) {
            float r0 = q / qa, r1 = qc / q;
            float r = std::fabs(r0) < std::fabs(r1) ? r0 : r1;
            if (r * r <= dd) {
                float y = std::sqrt(dd - r * r) * bend;
                a1 = ta - std::atan2(y, r);
                a2 = std::atan2(y / sy, (r - l1) / sx);
                return;
            }
        }
    }
    float minAngle = PI, minX = l1 - ea, minDist = minX * minX, minY = 0.f;
    float maxAngle = 0.f, maxX = l1 + ea, maxDist = maxX * maxX, maxY = 0.f;
    // Besides the ends of the axis, the distance is stationary where cos = -ea l1 / (aa - bb).
    float c = aa != bb ? -ea * l1 / (aa - bb) : 2.f;
    if (c >= -1.f && c <= 1.f) {
        float angle = std::acos(c);
        float x = ea * std::cos(angle) + l1, y = eb * std::sin(angle), d = x * x + y * y;
        if (d < minDist) {
            minAngle = angle;
            minDist = d;
            minX = x;
            minY = y;
        }
        if (d > maxDist) {
            maxAngle = angle;
            maxDist = d;
            maxX = x;
            maxY = y;
        }
    }
    if (dd <= (minDist + maxDist) / 2.f) {
        a1 = ta - std::atan2(minY * bend, minX);
        a2 = minAngle * bend;
    } else {
        a1 = ta - std::atan2(maxY * bend, maxX);
        a2 = maxAngle * bend;
    }
}

}  // namespace

// Solved in the space of the parent's position, where the chain is plain geometry whatever the
// bones above do to it. A mirrored parent is solved unmirrored: its mirror on x is half a turn,
// and either mirror turns the child's angles the other way.
void IkConstraint::apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                         float softness, float alpha) {
    if (alpha == 0.f) return;
    if (!parent.appliedValid) parent.updateAppliedTransform();
    if (!child.appliedValid) child.updateAppliedTransform();
    const float px = parent.ax, py = parent.ay;
    float psx = parent.ascaleX, psy = parent.ascaleY, csx = child.ascaleX, sx = parent.ascaleX;
    float parentTurn = 0.f, childTurn = 0.f, mirror = 1.f;
    if (psx < 0.f) {
        psx = -psx;
        parentTurn = 180.f;
        mirror = -1.f;
    }
    if (psy < 0.f) {
        psy = -psy;
        mirror = -mirror;
    }
    if (csx < 0.f) {
        csx = -csx;
        childTurn = 180.f;
    }
    // Under a non-uniform parent the child's y offset would take the elbow off the parent's axis,
    // which the ellipse solution assumes: it is dropped.
    const bool uniformScale = std::fabs(psx - psy) <= 0.0001f;
    const float cx = child.ax, cy = uniformScale ? child.ay : 0.f;
    engine::Vec2 elbow = parent.worldToParent(parent.localToWorld({cx, cy}));
    float l1 = std::hypot(elbow.x - px, elbow.y - py), l2 = child.data().length * csx;
    if (l1 < 0.0001f) {
        apply(parent, targetX, targetY, false, stretch, false, alpha);
        child.updateWorldTransformWith(cx, cy, 0.f, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    engine::Vec2 t = parent.worldToParent({targetX, targetY});
    float tx = t.x - px, ty = t.y - py, dd = tx * tx + ty * ty;
    if (softness != 0.f && dd > 0.f) {
        // Ease into full extension over twice the softness instead of snapping straight.
        softness *= psx * (csx + 1.f) / 2.f;
        float td = std::sqrt(dd), start = l1 + l2 * psx - softness;
        if (td > start) {
            float q = std::min(1.f, (td - start) / (softness * 2.f));
            float eased = start + softness * q * (2.f - q);
            tx *= eased / td;
            ty *= eased / td;
            dd = tx * tx + ty * ty;
        }
    }
    float a1, a2;
    if (uniformScale) {
        l2 *= psx;
        float cos = l2 > 0.f ? (dd - l1 * l1 - l2 * l2) / (2.f * l1 * l2) : (dd > l1 * l1 ? 2.f : -2.f);
        if (cos < -1.f) {
            cos = -1.f;
        } else if (cos > 1.f) {
            cos = 1.f;
            if (stretch && l1 + l2 > 0.f) sx *= (std::sqrt(dd) / (l1 + l2) - 1.f) * alpha + 1.f;
        }
        a2 = std::acos(cos) * static_cast<float>(bendDirection);
        a1 = std::atan2(ty, tx) - std::atan2(l2 * std::sin(a2), l1 + l2 * cos);
    } else {
        solveOnEllipse(l1, l2, psx, psy, tx, ty, dd, bendDirection, a1, a2);
    }
    // The elbow's own angle in the parent, which the parent's turn must leave out. The parent's
    // shear is not kept: the solution has none.
    const float offset = std::atan2(cy, cx) * mirror;
    float rotation = parent.arotation;
    float turn = wrapDegrees((a1 - offset) * RAD_DEG + parentTurn - rotation);
    parent.updateWorldTransformWith(px, py, rotation + turn * alpha, sx, parent.ascaleY, 0.f, 0.f);
    rotation = child.arotation;
    turn = wrapDegrees(((a2 + offset) * RAD_DEG - child.ashearX) * mirror + childTurn - rotation);
    child.updateWorldTransformWith(cx, cy, rotation + turn * alpha, child.ascaleX, child.ascaleY, child.ashearX,
                                   child.ashearY);
}

}  // namespace skel
