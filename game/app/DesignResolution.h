#pragma once

#include "engine/Director.h"

namespace zol {

// The game is laid out on 800 x 480 design units. Frames of 5:3 and wider keep the full design
// height and show more width; narrower ones (and a frame with no sensible ratio) keep the full
// design width and show more height.
struct DesignResolution {
    static constexpr float WIDTH = 800.f;
    static constexpr float HEIGHT = 480.f;

    static engine::ResolutionPolicy policyForFrame(float width, float height);
    // Gives the director the design size with the policy for its current frame size.
    static void apply();
};

}  // namespace zol
