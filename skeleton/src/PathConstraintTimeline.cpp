/*
 * Blends a path constraint's position, spacing or mixes toward keyed values in apply, or toward
 * its setup values in toSetup. Both gather up to two floats and hand them to mixToward, which
 * picks the fields by timeline type.
 */
#include "skel/PathConstraintTimeline.h"

#include "skel/Skeleton.h"

namespace skel {

namespace {

// Moves the keyed values of c toward v (position or spacing; rotate then translate mix) by alpha.
void mixToward(PathConstraint& c, TimelineType type, const float* v, float alpha) {
    switch (type) {
        // From 10 toward 30 at alpha 0.25 gives 15; alpha 1 lands on the key.
        case TimelineType::PATH_POSITION: c.position += (v[0] - c.position) * alpha; break;
        case TimelineType::PATH_SPACING: c.spacing += (v[0] - c.spacing) * alpha; break;
        case TimelineType::PATH_MIX:
            c.rotateMix += (v[0] - c.rotateMix) * alpha;
            c.translateMix += (v[1] - c.translateMix) * alpha;
            break;
        default: break;
    }
}

}  // namespace

void PathConstraintTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    float v[2];
    // When sample returns false the constraint keeps its current values.
    if (!sample(time, v)) return;
    mixToward(*skeleton.pathConstraints()[static_cast<size_t>(target())], type(), v, alpha);
}

void PathConstraintTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    PathConstraint& c = *skeleton.pathConstraints()[static_cast<size_t>(target())];
    const PathConstraintData& s = c.data();
    // The second entry is read only for PATH_MIX.
    const float setup[2] = {type() == TimelineType::PATH_POSITION  ? s.position
                            : type() == TimelineType::PATH_SPACING ? s.spacing
                                                                   : s.rotateMix,
                            s.translateMix};
    mixToward(c, type(), setup, alpha);
}

}  // namespace skel
