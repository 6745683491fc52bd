/*
 * Places a chain of bones along the path attachment in the target slot and turns them to follow
 * it. update first works out the space before each place, has PathPositions turn those spaces into
 * points, then walks the bones in order, blending position by translateMix and rotation by
 * rotateMix. It edits world transforms directly, so the bones and the target must already have
 * theirs computed.
 */
#include "skel/PathConstraint.h"

#include <cmath>

#include "MathUtil.h"
#include "PathPositions.h"
#include "skel/Attachment.h"
#include "skel/Skeleton.h"

namespace skel {

using namespace math;

PathConstraint::PathConstraint(const PathConstraintData& data, Skeleton& skeleton)
    : _data(data), _positions(std::make_unique<PathPositions>()) {
    // The bones are plain pointers into the skeleton, which must outlive this constraint.
    for (int b : data.bones) bones.push_back(skeleton.bones()[b].get());
    target = skeleton.slots()[data.target].get();
    setToSetupPose();
}

// Defined here because unique_ptr needs the complete PathPositions type to delete it.
PathConstraint::~PathConstraint() = default;

void PathConstraint::setToSetupPose() {
    position = _data.position;
    spacing = _data.spacing;
    rotateMix = _data.rotateMix;
    translateMix = _data.translateMix;
}

void PathConstraint::update() {
    const Attachment* attachment = target->attachment();
    // The type check is what makes the cast to PathAttachment below valid.
    if (!attachment || attachment->type() != AttachmentType::PATH || bones.empty()) return;
    const bool translate = translateMix > 0.f, rotate = rotateMix > 0.f;
    if (!translate && !rotate) return;

    const bool tangents = _data.rotateMode == RotateMode::TANGENT;
    const bool scale = _data.rotateMode == RotateMode::CHAIN_SCALE;
    const bool lengthSpacing = _data.spacingMode == SpacingMode::LENGTH;
    const size_t boneCount = bones.size();
    // Chains aim each bone at the next one's place, so they need one place past the last bone.
    const size_t spacesCount = tangents ? boneCount : boneCount + 1;
    _spaces.assign(spacesCount, 0.f);
    if (scale) _lengths.assign(boneCount, 0.f);
    if (scale || lengthSpacing) {
        // Spaces follow each bone's length as it is in the world.
        for (size_t i = 0; i + 1 < spacesCount; ++i) {
            const Bone& bone = *bones[i];
            const float setupLength = bone.data().length;
            // A bone without length keeps a space of 0, and the rotation step then uses the path's
            // direction instead of a chord.
            if (setupLength < 0.00001f) continue;
            const float length = std::hypot(setupLength * bone.a, setupLength * bone.c);
            if (scale) _lengths[i] = length;
            // With setup length 50, world length 100 and spacing 10, length spacing gives (50 +
            // 10) * 100 / 50 = 120.
            _spaces[i + 1] = (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
        }
    } else {
        for (size_t i = 1; i < spacesCount; ++i) _spaces[i] = spacing;
    }

    PathPositions::Walk walk;
    walk.position = position;
    walk.percentPosition = _data.positionMode == PositionMode::PERCENT;
    walk.percentSpacing = _data.spacingMode == SpacingMode::PERCENT;
    walk.tangents = tangents;
    _positions->compute(static_cast<const PathAttachment&>(*attachment), *target, walk, _spaces, _points);

    float boneX = _points[0], boneY = _points[1], offsetRotation = _data.offsetRotation;
    // A chain without an offset hands each bone's tip on as the next bone's start.
    bool tip = false;
    if (offsetRotation == 0.f) {
        tip = _data.rotateMode == RotateMode::CHAIN;
    } else {
        const Bone& p = target->bone();
        // A mirrored target bone has a negative determinant, which reverses the sense of the
        // offset.
        offsetRotation *= p.a * p.d - p.b * p.c > 0.f ? DEG_RAD : -DEG_RAD;
    }
    // Each place holds x, y and an angle; p starts at the place after bone i, so p - 1 is the
    // angle at the bone's own place.
    for (size_t i = 0, p = 3; i < boneCount; ++i, p += 3) {
        Bone& bone = *bones[i];
        bone.worldX += (boneX - bone.worldX) * translateMix;
        bone.worldY += (boneY - bone.worldY) * translateMix;
        // The next place (tangent mode has none past its last bone).
        const bool next = p + 1 < _points.size();
        const float x = next ? _points[p] : boneX, y = next ? _points[p + 1] : boneY;
        const float dx = x - boneX, dy = y - boneY;
        if (scale && _lengths[i] != 0.f) {
            // A chord of 150 over a bone of length 100 at rotateMix 0.5 scales the x axis by 1.25.
            float s = (std::hypot(dx, dy) / _lengths[i] - 1.f) * rotateMix + 1.f;
            bone.a *= s;
            bone.c *= s;
        }
        boneX = x;
        boneY = y;
        if (rotate) {
            const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
            float r;
            if (tangents)
                r = _points[p - 1];
            else if (_spaces[i + 1] == 0.f)
                r = _points[p + 2];
            else
                r = std::atan2(dy, dx);
            r -= std::atan2(c, a);
            if (tip) {
                // At full rotateMix the next start becomes this bone's rotated tip; at lower
                // values it stays nearer the path point.
                const float cs = std::cos(r), sn = std::sin(r), length = bone.data().length;
                boneX += (length * (cs * a - sn * c) - dx) * rotateMix;
                boneY += (length * (sn * a + cs * c) - dy) * rotateMix;
            } else {
                r += offsetRotation;
            }
            // Wrapping before mixing makes a partial mix turn the short way round.
            r = wrapRadians(r) * rotateMix;
            const float cs = std::cos(r), sn = std::sin(r);
            bone.a = cs * a - sn * c;
            bone.b = cs * b - sn * d;
            bone.c = sn * a + cs * c;
            bone.d = sn * b + cs * d;
        }
        // The world matrix no longer matches the applied values, so later readers must rebuild
        // them.
        bone.appliedValid = false;
    }
}

}  // namespace skel
