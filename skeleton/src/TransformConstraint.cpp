/*
 * Makes a set of bones follow a target bone's rotation, translation, scale and shear, each by its
 * own mix. update picks one of four methods from the data's local and relative flags. The world
 * pair edits each bone's world matrix in place and marks its applied values as stale, while the
 * local pair blends applied values and rebuilds the world transform from them. The absolute
 * methods pull a bone towards the target; the relative ones add the target's transform to the
 * bone's own. The target's world transform must be up to date before update runs.
 */
#include "skel/TransformConstraint.h"

#include "MathUtil.h"
#include "skel/Skeleton.h"

namespace skel {

using namespace math;

TransformConstraint::TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton) : _data(data) {
    // The bone pointers are borrowed, so the skeleton must outlive the constraint.
    for (int b : data.bones) bones.push_back(skeleton.bones()[b].get());
    target = skeleton.bones()[data.target].get();
    setToSetupPose();
}

void TransformConstraint::setToSetupPose() {
    rotateMix = _data.rotateMix;
    translateMix = _data.translateMix;
    scaleMix = _data.scaleMix;
    shearMix = _data.shearMix;
}

void TransformConstraint::update() {
    if (_data.local) {
        if (_data.relative)
            applyRelativeLocal();
        else
            applyAbsoluteLocal();
    } else {
        if (_data.relative)
            applyRelativeWorld();
        else
            applyAbsoluteWorld();
    }
}

namespace {

// Turns both matrix axes, (a, c) and (b, d), in world space and leaves the position alone. The old
// values are copied first because each result needs two of them.
void rotateWorld(Bone& bone, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    bone.a = cs * a - sn * c;
    bone.b = cs * b - sn * d;
    bone.c = sn * a + cs * c;
    bone.d = sn * b + cs * d;
}

}  // namespace

void TransformConstraint::applyAbsoluteWorld() {
    const Bone& t = *target;
    // A negative determinant means the target is mirrored, so the offsets change sign to match.
    // The factor also converts them from degrees to radians.
    float reflect = t.a * t.d - t.b * t.c > 0.f ? DEG_RAD : -DEG_RAD;
    float offsetRotation = _data.offsetRotation * reflect, offsetShearY = _data.offsetShearY * reflect;
    for (Bone* bone : bones) {
        if (rotateMix != 0.f) {
            float r = wrapRadians(std::atan2(t.c, t.a) - std::atan2(bone->c, bone->a) + offsetRotation);
            rotateWorld(*bone, r * rotateMix);
        }
        if (translateMix != 0.f) {
            engine::Vec2 p = t.localToWorld({_data.offsetX, _data.offsetY});
            bone->worldX += (p.x - bone->worldX) * translateMix;
            bone->worldY += (p.y - bone->worldY) * translateMix;
        }
        if (scaleMix > 0.f) {
            float s = std::sqrt(bone->a * bone->a + bone->c * bone->c);
            if (s > 0.00001f) {
                // s becomes the ratio of new length to old: a bone axis of 2 and a target axis of
                // 4 at mix 0.5, without offset, give 3 / 2 = 1.5. The test above keeps a collapsed
                // axis out of the division.
                s = (s + (std::sqrt(t.a * t.a + t.c * t.c) - s + _data.offsetScaleX) * scaleMix) / s;
                bone->a *= s;
                bone->c *= s;
            }
            s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            if (s > 0.00001f) {
                s = (s + (std::sqrt(t.b * t.b + t.d * t.d) - s + _data.offsetScaleY) * scaleMix) / s;
                bone->b *= s;
                bone->d *= s;
            }
        }
        if (shearMix > 0.f) {
            float by = std::atan2(bone->d, bone->b);
            // r is how far the angle between the target's axes differs from that between the
            // bone's. Only the y axis is turned, and its length s is kept.
            float r = std::atan2(t.d, t.b) - std::atan2(t.c, t.a) - (by - std::atan2(bone->c, bone->a));
            r = by + (wrapRadians(r) + offsetShearY) * shearMix;
            float s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            bone->b = std::cos(r) * s;
            bone->d = std::sin(r) * s;
        }
        // The matrix no longer agrees with the applied values; the local methods check this flag
        // and refresh them before reading.
        bone->appliedValid = false;
    }
}

void TransformConstraint::applyRelativeWorld() {
    const Bone& t = *target;
    float reflect = t.a * t.d - t.b * t.c > 0.f ? DEG_RAD : -DEG_RAD;
    float offsetRotation = _data.offsetRotation * reflect, offsetShearY = _data.offsetShearY * reflect;
    for (Bone* bone : bones) {
        if (rotateMix != 0.f) rotateWorld(*bone, wrapRadians(std::atan2(t.c, t.a) + offsetRotation) * rotateMix);
        if (translateMix != 0.f) {
            engine::Vec2 p = t.localToWorld({_data.offsetX, _data.offsetY});
            bone->worldX += p.x * translateMix;
            bone->worldY += p.y * translateMix;
        }
        if (scaleMix > 0.f) {
            // A target axis of length 1 changes nothing; one of 1.5 at mix 0.5, without offset,
            // scales the bone by 1.25.
            float s = (std::sqrt(t.a * t.a + t.c * t.c) - 1.f + _data.offsetScaleX) * scaleMix + 1.f;
            bone->a *= s;
            bone->c *= s;
            s = (std::sqrt(t.b * t.b + t.d * t.d) - 1.f + _data.offsetScaleY) * scaleMix + 1.f;
            bone->b *= s;
            bone->d *= s;
        }
        if (shearMix > 0.f) {
            float r = wrapRadians(std::atan2(t.d, t.b) - std::atan2(t.c, t.a));
            float by = std::atan2(bone->d, bone->b);
            // Axes a quarter turn apart carry no shear, so only the difference from PI / 2 is
            // added.
            r = by + (r - PI / 2.f + offsetShearY) * shearMix;
            float s = std::sqrt(bone->b * bone->b + bone->d * bone->d);
            bone->b = std::cos(r) * s;
            bone->d = std::sin(r) * s;
        }
        bone->appliedValid = false;
    }
}

void TransformConstraint::applyAbsoluteLocal() {
    Bone& t = *target;
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bone : bones) {
        if (!bone->appliedValid) bone->updateAppliedTransform();
        float rotation = bone->arotation;
        if (rotateMix != 0.f) rotation += wrapDegrees(t.arotation - rotation + _data.offsetRotation) * rotateMix;
        float x = bone->ax, y = bone->ay;
        if (translateMix != 0.f) {
            x += (t.ax - x + _data.offsetX) * translateMix;
            y += (t.ay - y + _data.offsetY) * translateMix;
        }
        // A scale of zero is kept: the bone was collapsed on purpose.
        float sx = bone->ascaleX, sy = bone->ascaleY;
        if (scaleMix != 0.f) {
            if (std::fabs(sx) > 0.00001f) sx += (t.ascaleX - sx + _data.offsetScaleX) * scaleMix;
            if (std::fabs(sy) > 0.00001f) sy += (t.ascaleY - sy + _data.offsetScaleY) * scaleMix;
        }
        // Shear is not an angle to wrap: -100 to 100 passes through 0, not through 180.
        float shearY = bone->ashearY;
        if (shearMix != 0.f) shearY += (t.ashearY - shearY + _data.offsetShearY) * shearMix;
        bone->updateWorldTransformWith(x, y, rotation, sx, sy, bone->ashearX, shearY);
    }
}

void TransformConstraint::applyRelativeLocal() {
    Bone& t = *target;
    if (!t.appliedValid) t.updateAppliedTransform();
    for (Bone* bone : bones) {
        if (!bone->appliedValid) bone->updateAppliedTransform();
        // No tests for a zero mix are needed: each term then falls back to the bone's own value.
        float rotation = bone->arotation + (t.arotation + _data.offsetRotation) * rotateMix;
        float x = bone->ax + (t.ax + _data.offsetX) * translateMix;
        float y = bone->ay + (t.ay + _data.offsetY) * translateMix;
        float sx = bone->ascaleX * ((t.ascaleX - 1.f + _data.offsetScaleX) * scaleMix + 1.f);
        float sy = bone->ascaleY * ((t.ascaleY - 1.f + _data.offsetScaleY) * scaleMix + 1.f);
        float shearY = bone->ashearY + (t.ashearY + _data.offsetShearY) * shearMix;
        bone->updateWorldTransformWith(x, y, rotation, sx, sy, bone->ashearX, shearY);
    }
}

}  // namespace skel
