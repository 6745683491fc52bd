/*
 * Turns an attachment's vertices into world x, y pairs, through the slot's bone or, when weighted,
 * through several bones per vertex.
 */
#include "skel/Attachment.h"
#include "skel/Skeleton.h"

namespace skel {

void VertexAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    const std::vector<float>* deform = nullptr;
    if (!slot.deform.empty() && slot.attachment() == this) deform = &slot.deform;
    computeWorldVertices(slot, deform, out);
}

void VertexAttachment::computeWorldVertices(const Slot& slot, const std::vector<float>* deform, float* out) const {
    // Without weights a deform replaces the positions; with weights it is added to them further
    // down.
    const float* v = deform ? deform->data() : vertices.data();
    if (!weighted()) {
        const Bone& bone = slot.bone();
        for (int i = 0; i < worldVerticesLength; i += 2) {
            float x = v[i], y = v[i + 1];
            out[i] = x * bone.a + y * bone.b + bone.worldX;
            out[i + 1] = x * bone.c + y * bone.d + bone.worldY;
        }
        return;
    }
    const auto& skeletonBones = slot.skeleton().bones();
    // bones holds a count for each vertex, then that many bone indices. Every index pairs with x,
    // y and weight in vertices and two floats of deform, hence three separate cursors.
    size_t b = 0, entry = 0, f = 0;
    for (int i = 0; i < worldVerticesLength; i += 2) {
        float wx = 0.f, wy = 0.f;
        int count = bones[b++];
        for (int k = 0; k < count; ++k, ++b, ++entry) {
            const Bone& bone = *skeletonBones[bones[b]];
            float vx = vertices[entry * 3], vy = vertices[entry * 3 + 1], weight = vertices[entry * 3 + 2];
            if (deform) {
                vx += (*deform)[f];
                vy += (*deform)[f + 1];
            }
            f += 2;
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[i] = wx;
        out[i + 1] = wy;
    }
}

}  // namespace skel
