#include "skel/PathConstraintTimeline.h"

#include "skel/Skeleton.h"

namespace skel {

void PathConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha) const {
    PathConstraint& c = *skeleton.pathConstraints()[static_cast<size_t>(target())];
    float v[2];
    if (!sample(time, v)) return;
    switch (type()) {
        case TimelineType::PATH_POSITION: c.position += (v[0] - c.position) * alpha; break;
        case TimelineType::PATH_SPACING: c.spacing += (v[0] - c.spacing) * alpha; break;
        case TimelineType::PATH_MIX:
            c.rotateMix += (v[0] - c.rotateMix) * alpha;
            c.translateMix += (v[1] - c.translateMix) * alpha;
            break;
        default: break;
    }
}

}  // namespace skel
