#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"

namespace skel {

class Slot;
struct AtlasRegion;

enum class AttachmentType { REGION, MESH, BOUNDING_BOX, POINT, CLIPPING, PATH };

class Attachment {
public:
    Attachment(std::string name, AttachmentType type) : _name(std::move(name)), _type(type) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& name() const { return _name; }
    AttachmentType type() const { return _type; }

private:
    std::string _name;
    AttachmentType _type;
};

// Vertices bound to one bone (x, y pairs in its space) or weighted over several bones
// (per vertex: count, then count times bone index, x, y, weight).
class VertexAttachment : public Attachment {
public:
    using Attachment::Attachment;

    std::vector<int> bones;       // empty when unweighted; else counts and indices as exported
    std::vector<float> vertices;  // unweighted: x, y; weighted: x, y, weight per bone entry
    int worldVerticesLength = 0;  // 2 * vertex count
    // The attachment whose deform keys apply to this one (itself, or a linked mesh's parent).
    const VertexAttachment* deformAttachment = this;

    bool weighted() const { return !bones.empty(); }
    // Writes worldVerticesLength floats of skeleton-space positions into out, using the slot's
    // deform when it belongs to this attachment.
    void computeWorldVertices(const Slot& slot, float* out) const;
    void computeWorldVertices(const Slot& slot, const std::vector<float>* deform, float* out) const;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::REGION) {}

    std::string path;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, width = 0.f, height = 0.f;
    engine::Color4F color;
    const AtlasRegion* region = nullptr;

    // Corner offsets in bone space (bottom-left, top-left, top-right, bottom-right) and their UVs.
    float offset[8] = {};
    float uvs[8] = {};

    void setRegion(const AtlasRegion* r);
    void updateOffset();
    void computeWorldVertices(const Slot& slot, float* out) const;
};

class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::MESH) {}

    std::string path;
    engine::Color4F color;
    const AtlasRegion* region = nullptr;
    std::vector<float> regionUVs;  // authored UVs over the whole image
    std::vector<float> uvs;        // page UVs
    std::vector<unsigned short> triangles;
    int hullLength = 0;
    float width = 0.f, height = 0.f;
    const MeshAttachment* parentMesh = nullptr;  // set for linked meshes

    void setRegion(const AtlasRegion* r);
    void updateUVs();
    // Shares the parent's geometry (linked mesh).
    void linkTo(const MeshAttachment& parent, bool inheritDeform);
};

class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : VertexAttachment(std::move(name), AttachmentType::BOUNDING_BOX) {}
};

class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::CLIPPING) {}
    int endSlot = -1;
};

// A chain of cubic Bezier curves for path constraints to place bones on. Per knot three
// vertices: the handle before it, the knot, the handle after it. An open path runs from the first
// knot to the last; a closed one also back to the first.
class PathAttachment : public VertexAttachment {
public:
    explicit PathAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::PATH) {}

    bool closed = false;
    // Positions by true distance along the path; otherwise by curve parameter within the
    // exported lengths, which is cheaper and less even.
    bool constantSpeed = true;
    std::vector<float> lengths;  // setup length from the path's start to the end of each curve
    engine::Color4F color;

    int curveCount() const { return worldVerticesLength / 6 - (closed ? 0 : 1); }
};

class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(std::move(name), AttachmentType::POINT) {}
    float x = 0.f, y = 0.f, rotation = 0.f;
};

}  // namespace skel
