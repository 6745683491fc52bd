#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace tmx {

// Texture coordinates of a picture's part, normalised, v down from the texture's top.
struct TMXTexCoords {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// One quad with its corners at rect (bottom-left origin, y up) showing coords; flips follow the
// editor: diagonal, then horizontal, then vertical.
engine::V3F_C4B_T2F_Quad makeTileQuad(const engine::Rect& rect, const TMXTexCoords& coords, uint32_t flags);
// Turns the quad's corners clockwise by degrees about pivot (y up), as the editor turns objects.
void rotateQuad(engine::V3F_C4B_T2F_Quad& quad, engine::Vec2 pivot, float degrees);

}  // namespace tmx
