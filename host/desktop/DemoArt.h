#pragma once

#include "engine/Image.h"

namespace zolhost {

// Small pictures for the engine demo, painted in code in the paper-and-ink look.
namespace demoart {

// A soft ink blot: dark centre fading out at the rim.
engine::Image inkBlot(int size);
// A red seal: a rounded square with a carved white border and cross.
engine::Image seal(int size);
// Diagonal ink stripes on paper, for the clipped panel.
engine::Image stripes(int width, int height);
// An ink ring with a dark disc, the look of a skill icon.
engine::Image skillIcon(int size);

}  // namespace demoart

}  // namespace zolhost
