/*
 * Places a textured quad in y-up space while reading its picture with v down, then turns it if
 * asked. makeTileQuad() sets positions and texture coordinates but no colours; rotateQuad() moves
 * only positions, so it runs after it.
 */
#include "TMXTileQuad.h"

#include <cmath>
#include <utility>

#include "tmx/TMXMapInfo.h"

namespace tmx {

engine::V3F_C4B_T2F_Quad makeTileQuad(const engine::Rect& rect, const TMXTexCoords& c, uint32_t flags) {
    auto corner = [&](float px, float py) {
        // (px, py): the displayed corner, x right and y down, in 0..1; find the source corner.
        float qx = px, qy = py;
        // The flips are undone in reverse order. With horizontal and diagonal set, the displayed
        // top-left (0,0) becomes (1,0), then (0,1): it shows the source's bottom-left, a quarter
        // turn clockwise.
        if (flags & FLIPPED_VERTICALLY) qy = 1.f - qy;
        if (flags & FLIPPED_HORIZONTALLY) qx = 1.f - qx;
        if (flags & FLIPPED_DIAGONALLY) std::swap(qx, qy);
        engine::V3F_C4B_T2F v;
        v.vertices = {rect.getMinX() + px * rect.size.width, rect.getMaxY() - py * rect.size.height, 0.f};
        v.texCoords = {c.u0 + qx * (c.u1 - c.u0), c.v0 + qy * (c.v1 - c.v0)};
        return v;
    };
    return {corner(0, 0), corner(0, 1), corner(1, 0), corner(1, 1)};
}

void rotateQuad(engine::V3F_C4B_T2F_Quad& quad, engine::Vec2 pivot, float degrees) {
    if (degrees == 0.f) return;
    const float radians = -degrees * float(M_PI) / 180.f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    for (engine::V3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        const float x = v->vertices.x - pivot.x, y = v->vertices.y - pivot.y;
        v->vertices.x = pivot.x + x * cs - y * sn;
        v->vertices.y = pivot.y + x * sn + y * cs;
    }
}

}  // namespace tmx
