#pragma once

#include "engine/Director.h"

namespace zol {

// The game is laid out on 800 x 480 design units. Frames of 5:3 and wider keep the full design
// height and show more width; narrower ones (and a frame with no sensible ratio) keep the full
// design width and show more height.
struct DesignResolution {
    static constexpr float WIDTH = 800.f;
    static constexpr float HEIGHT = 480.f;
    // Frames at least this wide for their height (5:3) are wide.
    static constexpr float WIDE_RATIO = 1.6666666f;

    static bool isWideFrame(float width, float height);

    static engine::ResolutionPolicy policyForFrame(float width, float height);
    // Gives the director the design size with the policy for its current frame size, and the
    // visible rectangle its geometry.
    static void apply();
};

}  // namespace zol
