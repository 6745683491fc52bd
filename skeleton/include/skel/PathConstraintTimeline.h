#pragma once

#include "skel/Timeline.h"

namespace skel {

// Keys of a path constraint: PATH_POSITION its position, PATH_SPACING its spacing, PATH_MIX its
// rotate and translate mixes.
class PathConstraintTimeline : public CurveTimeline {
public:
    PathConstraintTimeline(TimelineType type, int constraint)
        : CurveTimeline(type, constraint, type == TimelineType::PATH_MIX ? 2 : 1) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;
};

}  // namespace skel
