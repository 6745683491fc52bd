/*
 * Maps a mesh's authored UVs onto its atlas region and lets one mesh share another's geometry.
 * Both setRegion and linkTo end in updateUVs, because uvs depends on the region and on regionUVs.
 */
#include "skel/Atlas.h"
#include "skel/Attachment.h"

namespace skel {

void MeshAttachment::setRegion(const AtlasRegion* r) {
    region = r;
    updateUVs();
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    // Without a usable region the authored UVs stand, which also avoids dividing by zero.
    if (!region || region->width <= 0 || region->height <= 0) {
        uvs = regionUVs;
        return;
    }
    const AtlasRegion& r = *region;
    float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    float ow = static_cast<float>(r.originalWidth > 0 ? r.originalWidth : r.width);
    float oh = static_cast<float>(r.originalHeight > 0 ? r.originalHeight : r.height);
    // offsetY counts from the bottom: original height 100, packed height 60 and offsetY 10 leave
    // 30 rows above.
    float top = oh - r.offsetY - h;  // stripped rows above the packed image
    float du = r.u2 - r.u, dv = r.v2 - r.v;
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        // Authored UVs span the whole image; find the point in the packed (stripped) rectangle.
        float px = (regionUVs[i] * ow - r.offsetX) / w;
        float py = (regionUVs[i + 1] * oh - top) / h;
        float qx = px, qy = py;
        switch (r.degrees) {
            case 90: qx = py; qy = 1.f - px; break;
            case 180: qx = 1.f - px; qy = 1.f - py; break;
            case 270: qx = 1.f - py; qy = px; break;
            default: break;
        }
        uvs[i] = r.u + qx * du;
        uvs[i + 1] = r.v + qy * dv;
    }
}

void MeshAttachment::linkTo(const MeshAttachment& parent, bool inheritDeform) {
    parentMesh = &parent;
    bones = parent.bones;
    vertices = parent.vertices;
    worldVerticesLength = parent.worldVerticesLength;
    regionUVs = parent.regionUVs;
    triangles = parent.triangles;
    hullLength = parent.hullLength;
    // Takes the parent's own deform source, so the parent of a chain must be linked first.
    deformAttachment = inheritDeform ? parent.deformAttachment : this;
    updateUVs();
}

}  // namespace skel
