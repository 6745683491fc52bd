/*
 * Builds a bone's 2D world matrix from its local pose and its parent's matrix, and converts points
 * and edited matrices back to local values. The column (a, c) is the bone's x axis in the world
 * and (b, d) its y axis. A parent's matrix is read as it stands, so parents must be updated before
 * their children. The applied fields hold the local values last used; updateAppliedTransform
 * derives them again after the world matrix was changed directly. For a root, the skeleton's
 * position and scale take the parent's place.
 */
#include "skel/Bone.h"

#include "MathUtil.h"
#include "skel/Skeleton.h"

namespace skel {

using namespace math;

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent)
    : _data(data), _skeleton(skeleton), _parent(parent) {
    // The parent keeps this address, so the bone must stay where it was constructed.
    if (parent) parent->_children.push_back(this);
    setToSetupPose();
}

// Resets the local pose only; the world matrix is stale until the next update.
void Bone::setToSetupPose() {
    x = _data.x;
    y = _data.y;
    rotation = _data.rotation;
    scaleX = _data.scaleX;
    scaleY = _data.scaleY;
    shearX = _data.shearX;
    shearY = _data.shearY;
}

void Bone::updateWorldTransform() { updateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY); }

// The pose fields are left alone, so a caller can pass adjusted values without altering the pose.
void Bone::updateWorldTransformWith(float lx, float ly, float lrot, float lsx, float lsy, float lshx, float lshy) {
    ax = lx;
    ay = ly;
    arotation = lrot;
    ascaleX = lsx;
    ascaleY = lsy;
    ashearX = lshx;
    ashearY = lshy;
    appliedValid = true;

    const float sx = _skeleton.scaleX, sy = _skeleton.scaleY;
    if (!_parent) {
        // The y axis stands 90 degrees from the x axis plus its shear. A root with rotation 90 and
        // unit scales gets a = 0, c = 1, b = -1, d = 0.
        float ry = lrot + 90.f + lshy;
        a = cosDeg(lrot + lshx) * lsx * sx;
        b = cosDeg(ry) * lsy * sx;
        c = sinDeg(lrot + lshx) * lsx * sy;
        d = sinDeg(ry) * lsy * sy;
        worldX = lx * sx + _skeleton.x;
        worldY = ly * sy + _skeleton.y;
        return;
    }

    // Position goes through the parent's full matrix in every mode; the modes differ only in the
    // axes. These are copies because one mode rewrites them.
    float pa = _parent->a, pb = _parent->b, pc = _parent->c, pd = _parent->d;
    worldX = pa * lx + pb * ly + _parent->worldX;
    worldY = pc * lx + pd * ly + _parent->worldY;

    switch (_data.transformMode) {
        case TransformMode::NORMAL: {
            float ry = lrot + 90.f + lshy;
            float la = cosDeg(lrot + lshx) * lsx, lb = cosDeg(ry) * lsy;
            float lc = sinDeg(lrot + lshx) * lsx, ld = sinDeg(ry) * lsy;
            a = pa * la + pb * lc;
            b = pa * lb + pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            return;
        }
        case TransformMode::ONLY_TRANSLATION: {
            float ry = lrot + 90.f + lshy;
            a = cosDeg(lrot + lshx) * lsx;
            b = cosDeg(ry) * lsy;
            c = sinDeg(lrot + lshx) * lsx;
            d = sinDeg(ry) * lsy;
            break;
        }
        case TransformMode::NO_ROTATION_OR_REFLECTION: {
            // Keep the parent's scale but rebuild its axes without its rotation or a flip.
            float s = pa * pa + pc * pc, prx;
            if (s > 0.0001f) {
                // The ratio of the parent's y to x scale, without a flip's sign. An unrotated
                // parent scaled 2 by 3 gives 6 / 4 = 1.5, so pd becomes 2 * 1.5 = 3 under a unit
                // skeleton scale.
                s = std::fabs(pa * pd - pb * pc) / s;
                pa /= sx;
                pc /= sy;
                // Kept without the minus sign of a perpendicular axis, which is why a and b below
                // subtract pb.
                pb = pc * s;
                pd = pa * s;
                prx = atan2Deg(pc, pa);
            } else {
                pa = 0.f;
                pc = 0.f;
                // The parent's x axis has collapsed, so its angle is taken from the y axis.
                prx = 90.f - atan2Deg(pd, pb);
            }
            float rx = lrot + lshx - prx, ry = lrot + lshy - prx + 90.f;
            float la = cosDeg(rx) * lsx, lb = cosDeg(ry) * lsy;
            float lc = sinDeg(rx) * lsx, ld = sinDeg(ry) * lsy;
            a = pa * la - pb * lc;
            b = pa * lb - pb * ld;
            c = pc * la + pd * lc;
            d = pc * lb + pd * ld;
            break;
        }
        case TransformMode::NO_SCALE:
        case TransformMode::NO_SCALE_OR_REFLECTION: {
            // The parent's rotation (and for NO_SCALE its flip) at unit scale.
            float cs = cosDeg(lrot), sn = sinDeg(lrot);
            // Sends the bone's x axis through the parent, then brings it to unit length to drop
            // the scale.
            float za = (pa * cs + pb * sn) / sx;
            float zc = (pc * cs + pd * sn) / sy;
            float s = std::sqrt(za * za + zc * zc);
            if (s > 0.00001f) s = 1.f / s;
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // Only a flip from the bones counts here, since the skeleton's own is multiplied in at
            // the end. With scaleX -1 and an unflipped parent both sides are true, so s keeps its
            // sign.
            if (_data.transformMode == TransformMode::NO_SCALE &&
                ((pa * pd - pb * pc < 0.f) != ((sx < 0.f) != (sy < 0.f))))
                s = -s;
            float r = PI / 2.f + std::atan2(zc, za);
            float zb = std::cos(r) * s, zd = std::sin(r) * s;
            // The rotation is already in za and zc, leaving shear and scale.
            float la = cosDeg(lshx) * lsx, lb = cosDeg(90.f + lshy) * lsy;
            float lc = sinDeg(lshx) * lsx, ld = sinDeg(90.f + lshy) * lsy;
            a = za * la + zb * lc;
            b = za * lb + zb * ld;
            c = zc * la + zd * lc;
            d = zc * lb + zd * ld;
            break;
        }
    }
    // The modes that reach this point take the skeleton's scale here; the root and NORMAL return
    // earlier because theirs is already included.
    a *= sx;
    b *= sx;
    c *= sy;
    d *= sy;
}

void Bone::parentTransform(float& pa, float& pb, float& pc, float& pd, float& px, float& py) const {
    if (_parent) {
        pa = _parent->a;
        pb = _parent->b;
        pc = _parent->c;
        pd = _parent->d;
        px = _parent->worldX;
        py = _parent->worldY;
    } else {
        pa = _skeleton.scaleX;
        pb = 0.f;
        pc = 0.f;
        pd = _skeleton.scaleY;
        px = _skeleton.x;
        py = _skeleton.y;
    }
}

// Gives the point in the space that x and y are measured in. With a parent at (10, 0) turned by
// 90, the world point (10, 5) becomes (5, 0).
engine::Vec2 Bone::worldToParent(engine::Vec2 w) const {
    float pa, pb, pc, pd, px, py;
    parentTransform(pa, pb, pc, pd, px, py);
    float det = pa * pd - pb * pc;
    if (std::fabs(det) < 1e-12f) return {};
    float dx = w.x - px, dy = w.y - py;
    return {(dx * pd - dy * pb) / det, (dy * pa - dx * pc) / det};
}

void Bone::updateAppliedTransform() {
    appliedValid = true;
    float pa, pb, pc, pd, pwx, pwy;
    parentTransform(pa, pb, pc, pd, pwx, pwy);
    float det = pa * pd - pb * pc;
    // A parent flattened to no area can't be inverted, so the earlier applied values stay.
    if (std::fabs(det) < 1e-12f) return;
    float pid = 1.f / det;
    float dx = worldX - pwx, dy = worldY - pwy;
    ax = dx * pd * pid - dy * pb * pid;
    ay = dy * pa * pid - dx * pc * pid;
    float ia = pid * pd, id = pid * pa, ib = pid * pb, ic = pid * pc;
    // The inverse of the parent's matrix times the world matrix: this bone's axes relative to its
    // parent.
    float ra = ia * a - ib * c, rb = ia * b - ib * d, rc = id * c - ic * a, rd = id * d - ic * b;
    // Four matrix numbers can't determine two shears, two scales and a rotation, so shearX is
    // fixed at 0.
    ashearX = 0.f;
    ascaleX = std::sqrt(ra * ra + rc * rc);
    if (ascaleX > 0.0001f) {
        float rdet = ra * rd - rb * rc;
        // Takes the determinant's sign, so a mirrored bone shows a negative scaleY, never a
        // negative scaleX.
        ascaleY = rdet / ascaleX;
        ashearY = atan2Deg(ra * rb + rc * rd, rdet);
        arotation = atan2Deg(rc, ra);
    } else {
        ascaleX = 0.f;
        ascaleY = std::sqrt(rb * rb + rd * rd);
        ashearY = 0.f;
        arotation = 90.f - atan2Deg(rd, rb);
    }
}

// Relative to the bone's own axes, unlike worldToParent; it undoes localToWorld.
engine::Vec2 Bone::worldToLocal(engine::Vec2 w) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.f / det;
    float dx = w.x - worldX, dy = w.y - worldY;
    return {(dx * d - dy * b) * inv, (dy * a - dx * c) * inv};
}

engine::Vec2 Bone::localToWorld(engine::Vec2 l) const { return {l.x * a + l.y * b + worldX, l.x * c + l.y * d + worldY}; }

float Bone::worldRotationX() const { return atan2Deg(c, a); }
// A length, so a flip doesn't show in either world scale.
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace skel
