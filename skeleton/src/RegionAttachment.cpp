/*
 * Works out the four corners of a rectangular image attachment and the texture coordinates that go
 * with them. Setting a region fills the UVs and then the bone-local corners; drawing only has to
 * carry those stored corners through the slot's bone. The corner order, bottom-left first and then
 * clockwise, is shared by both arrays, so a change to one must be made in the other.
 */
#include <cmath>

#include "MathUtil.h"
#include "skel/Atlas.h"
#include "skel/Attachment.h"
#include "skel/Skeleton.h"

namespace skel {

// Page UVs of the image's corners in the order bottom-left, top-left, top-right, bottom-right,
// for each way the packer may have turned it (counter-clockwise).
void cornerUVs(const AtlasRegion& r, float* uv) {
    const float U = r.u, V = r.v, U2 = r.u2, V2 = r.v2;
    const float table[4][8] = {
        {U, V2, U, V, U2, V, U2, V2},   // 0
        {U2, V2, U, V2, U, V, U2, V},   // 90
        {U2, V, U2, V2, U, V2, U, V},   // 180
        {U, V, U2, V, U2, V2, U, V2},   // 270
    };
    // Dividing by 90 gives the quarter turns and the mask wraps them into 0..3: 270 picks row 3,
    // 450 picks row 1.
    const float* row = table[(r.degrees / 90) & 3];
    for (int i = 0; i < 8; ++i) uv[i] = row[i];
}

void RegionAttachment::setRegion(const AtlasRegion* r) {
    region = r;
    if (r)
        cornerUVs(*r, uvs);
    else
        for (float& u : uvs) u = 0.f;
    updateOffset();
}

// Must run again after a change to size, scale, rotation, position or region, since
// computeWorldVertices reads just the stored result.
void RegionAttachment::updateOffset() {
    float packedW = width, packedH = height, origW = width, origH = height, offX = 0.f, offY = 0.f;
    if (region && region->originalWidth > 0 && region->originalHeight > 0) {
        packedW = static_cast<float>(region->width);
        packedH = static_cast<float>(region->height);
        origW = static_cast<float>(region->originalWidth);
        origH = static_cast<float>(region->originalHeight);
        offX = region->offsetX;
        offY = region->offsetY;
    }
    float rsx = origW != 0.f ? width / origW * scaleX : scaleX;
    float rsy = origH != 0.f ? height / origH * scaleY : scaleY;
    // The packed image may be trimmed, so it is placed inside the original one. With width 100,
    // scaleX 1, original width 200, offsetX 20 and packed width 150, rsx is 0.5, x0 is -50 + 10 =
    // -40 and x1 is -40 + 75 = 35.
    float x0 = -width / 2.f * scaleX + offX * rsx, y0 = -height / 2.f * scaleY + offY * rsy;
    float x1 = x0 + packedW * rsx, y1 = y0 + packedH * rsy;
    float cs = math::cosDeg(rotation), sn = math::sinDeg(rotation);
    const float corners[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    for (int i = 0; i < 8; i += 2) {
        offset[i] = corners[i] * cs - corners[i + 1] * sn + x;
        offset[i + 1] = corners[i] * sn + corners[i + 1] * cs + y;
    }
}

void RegionAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    const Bone& bone = slot.bone();
    for (int i = 0; i < 8; i += 2) {
        out[i] = offset[i] * bone.a + offset[i + 1] * bone.b + bone.worldX;
        out[i + 1] = offset[i] * bone.c + offset[i + 1] * bone.d + bone.worldY;
    }
}

}  // namespace skel
