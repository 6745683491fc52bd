#pragma once

#include "engine/Director.h"

namespace zolhost {

inline constexpr float DESIGN_WIDTH = 800.f;
inline constexpr float DESIGN_HEIGHT = 480.f;

// Wide screens (5:3 and wider) keep the full design height and show more width; narrower ones keep
// the full design width and show more height.
engine::ResolutionPolicy policyForFrame(int width, int height);

// Tells the director the frame size and the design resolution with the matching policy.
void applyFrameSize(int width, int height);

}  // namespace zolhost
