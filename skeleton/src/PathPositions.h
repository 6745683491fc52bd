#pragma once

#include <cstddef>
#include <vector>

namespace skel {

class PathAttachment;
class Slot;

// Points along a path attachment as a slot poses it: from a start position, each point a given
// space further on. Open paths go on straight past their ends; closed ones wrap around.
class PathPositions {
public:
    struct Walk {
        float position = 0.f;
        bool percentPosition = false;  // position is a fraction of the path's length
        bool percentSpacing = false;   // spaces after the first are fractions of it
        bool tangents = false;         // every point gets the path's direction, not only those at no space
    };

    // spaces[0] is added to the position for the first point; out gets x, y and the path's
    // direction (radians; set where asked) per space. Percent spaces are scaled in place.
    void compute(const PathAttachment& path, const Slot& slot, const Walk& walk, std::vector<float>& spaces,
                 std::vector<float>& out);

private:
    // Chords per curve for the lengths that find the curve a distance falls on, and within it
    // for the point: near the true arc length at a fraction of the cost.
    static constexpr int COARSE_STEPS = 4;
    static constexpr int FINE_STEPS = 10;

    const float* curve(int index) const { return &_points[static_cast<std::size_t>(index) * 6]; }
    float chordLength(int index, int steps, float* cumulative) const;
    void place(int curveIndex, float t, bool tangent, float* out) const;
    void beyondStart(float distance, float* out) const;
    void beyondEnd(float distance, float* out) const;

    std::vector<float> _world, _points, _curveLengths;
    int _curveCount = 0;
};

}  // namespace skel
