#pragma once

#include "engine/Label.h"

namespace zol {

// The game font of the level tables at a given size and outline; widgets change copies of it.
engine::TTFConfig gameFont(float size, int outline);

}  // namespace zol
