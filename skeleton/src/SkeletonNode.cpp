/*
 * Turns an animated skeleton into batched triangles for the renderer. The create functions narrow
 * down to one path: files become text, text becomes skeleton data, and data goes through
 * initWithData(), which must succeed before update() or draw() may run, since both dereference
 * _animated. draw() walks the slots in draw order and addSlot() appends their geometry to a
 * pending batch shared through _batch, _indices and one of two vertex arrays. flushBatch() sends
 * that batch when texture or blend changes, when 16-bit indices would run out, and at the end of
 * the draw.
 */
#include "skel/SkeletonNode.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "skel/Atlas.h"
#include "skel/Attachment.h"
#include "skel/SkeletonJson.h"

namespace skel {

namespace {

using engine::BlendFunc;
namespace gl = engine::blend;

// With premultiplied alpha the source colour already contains its alpha, so additive uses ONE
// where straight alpha needs SRC_ALPHA. Multiply and screen use the same factors for both kinds of
// page.
BlendFunc blendFor(BlendMode mode, bool pma) {
    switch (mode) {
        case BlendMode::ADDITIVE: return {pma ? gl::ONE : gl::SRC_ALPHA, gl::ONE};
        case BlendMode::MULTIPLY: return {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA};
        case BlendMode::SCREEN: return {gl::ONE, gl::ONE_MINUS_SRC_COLOR};
        case BlendMode::NORMAL: break;
    }
    return pma ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. Adding
// 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Two triangles that share the diagonal between corners 0 and 2, so a quad needs four vertices
// instead of six.
constexpr uint16_t QUAD_INDICES[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

// A node that fails to initialise is deleted directly, as it was never handed to autorelease. A
// returned node is autoreleased, so a caller that keeps it must retain it.
SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonNode();
    if (node->initWithData(std::move(data))) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonNode* SkeletonNode::createWithText(std::string_view json, std::string_view atlasText, float scale) {
    // The data keeps its atlas; the node is then its only owner.
    std::shared_ptr<const SkeletonData> data = SkeletonJson::load(json, atlasText, scale);
    return data ? createWithData(std::move(data)) : nullptr;
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* files = engine::FileUtils::getInstance();
    std::string json = files->getStringFromFile(jsonFile);
    std::string atlas = files->getStringFromFile(atlasFile);
    // An empty string counts as a failed read, so an empty file is refused too. Either one stops
    // the load, hence both names in the message.
    if (json.empty() || atlas.empty()) {
        engine::log("skeleton: cannot read %s or %s", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    return createWithText(json, atlas, scale);
}

// Null data is refused before any state is set up. Updates are scheduled last, once _animated
// exists for update() to use.
bool SkeletonNode::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data || !Node::init()) return false;
    _animated = std::make_unique<AnimatedSkeleton>(std::move(data));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    scheduleUpdate();
    return true;
}

void SkeletonNode::update(float dt) { _animated->update(dt); }

// Does nothing to the renderer when no indices are pending, so the first slot of a draw can call
// it freely. Texture, blend and pma stay as they were and the caller sets them for the next batch,
// while twoColor falls back to false so that each batch starts in the cheaper format.
void SkeletonNode::flushBatch(engine::Renderer& renderer, const engine::Mat4& transform) {
    if (!_indices.empty()) {
        if (_batch.twoColor) {
            renderer.addTwoColorTriangles(_batch.texture, nullptr, _batch.blend, _twoColorVertices.data(),
                                          _twoColorVertices.size(), _indices.data(), _indices.size(),
                                          transform);
            ++_lastTwoColorBatches;
        } else {
            renderer.addTriangles(_batch.texture, nullptr, _batch.blend, _vertices.data(), _vertices.size(),
                                  _indices.data(), _indices.size(), transform);
        }
        // Counts both kinds, so a two-colour batch raises both counters.
        ++_lastBatches;
    }
    _vertices.clear();
    _twoColorVertices.clear();
    _indices.clear();
    _batch.twoColor = false;
}

// A black dark colour draws as one colour does, so the run's earlier slots carry over unchanged:
// one draw for the run instead of a split at every slot with a dark colour.
void SkeletonNode::makeBatchTwoColor() {
    // Must match the dark alpha addSlot() writes for slots without a dark colour: 255 on
    // premultiplied pages, 0 otherwise. Vertex order and count are kept, so indices already queued
    // remain valid.
    const engine::Color4B black(0, 0, 0, _batch.pma ? 255 : 0);
    for (const engine::V3F_C4B_T2F& v : _vertices)
        _twoColorVertices.push_back({v.vertices, v.colors, black, v.texCoords});
    _vertices.clear();
    _batch.twoColor = true;
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t) {
    _lastBatches = 0;
    _lastTwoColorBatches = 0;
    const engine::Color3B& tint = getDisplayedColor();
    const engine::Color4F nodeColor(tint.r / 255.f, tint.g / 255.f, tint.b / 255.f,
                                    getDisplayedOpacity() / 255.f);
    _vertices.clear();
    _twoColorVertices.clear();
    _indices.clear();
    for (const Slot* slot : _animated->skeleton().drawOrder()) {
        // The end check follows the drawing, so the end slot itself is still clipped. It also runs
        // for slots on inactive bones, otherwise a clip ending at one would spread over later
        // slots.
        if (slot->bone().active) addSlot(renderer, transform, *slot, nodeColor);
        if (_clipper.active() && slot->data().index == _clipEnd) _clipper.end();
    }
    // Closes a clip whose end slot did not come up after it, so it cannot leak into the next draw.
    _clipper.end();
    flushBatch(renderer, transform);
    // Forgets the texture pointer, so the next draw starts a new batch rather than comparing
    // against an old one.
    _batch = {};
}

// Works out geometry, then colour, then clipping, and touches the batch last. A slot that drops
// out early therefore neither splits the batch nor changes it.
void SkeletonNode::addSlot(engine::Renderer& renderer, const engine::Mat4& transform, const Slot& slot,
                           const engine::Color4F& nodeColor) {
    const Attachment* attachment = slot.attachment();
    if (!attachment) return;
    const AtlasRegion* region = nullptr;
    const engine::Color4F* color = nullptr;
    const float* world = nullptr;
    const float* uvs = nullptr;
    const uint16_t* triangles = nullptr;
    size_t vertexCount = 0, indexCount = 0;
    switch (attachment->type()) {
        case AttachmentType::REGION: {
            const auto& r = static_cast<const RegionAttachment&>(*attachment);
            region = r.region;
            if (!region) return;
            _world.resize(8);
            r.computeWorldVertices(slot, _world.data());
            color = &r.color;
            uvs = r.uvs;
            triangles = QUAD_INDICES;
            vertexCount = 4;
            indexCount = 6;
            break;
        }
        case AttachmentType::MESH: {
            const auto& m = static_cast<const MeshAttachment&>(*attachment);
            region = m.region;
            if (!region || m.triangles.empty()) return;
            // The length counts floats, two per vertex: 10 floats make 5 vertices.
            _world.resize(static_cast<size_t>(m.worldVerticesLength));
            m.computeWorldVertices(slot, _world.data());
            color = &m.color;
            uvs = m.uvs.data();
            triangles = m.triangles.data();
            vertexCount = static_cast<size_t>(m.worldVerticesLength / 2);
            indexCount = m.triangles.size();
            break;
        }
        case AttachmentType::CLIPPING: {
            // One clipping shape at a time, from its slot to its end slot (or the last slot).
            if (_clipper.active()) return;
            const auto& clip = static_cast<const ClippingAttachment&>(*attachment);
            _world.resize(static_cast<size_t>(clip.worldVerticesLength));
            clip.computeWorldVertices(slot, _world.data());
            // _clipEnd changes only if the clipper accepts the shape; draw() reads it only while a
            // clip is active.
            if (_clipper.begin(_world.data(), clip.worldVerticesLength / 2)) _clipEnd = clip.endSlot;
            return;
        }
        case AttachmentType::BOUNDING_BOX:
        case AttachmentType::POINT:
        case AttachmentType::PATH: return;  // not drawn
    }
    const AtlasPage* page = region->atlasPage;
    if (!page || !page->texture) return;

    const engine::Color4F& sk = _animated->skeleton().color;
    const engine::Color4F& sc = slot.color;
    // Alphas multiply: skeleton 0.5 and slot 0.5 with the others at 1 give 0.25. On a
    // premultiplied page a full red then becomes 0.25 as well, stored as 64.
    float a = sk.a * sc.a * color->a * nodeColor.a;
    if (a <= 0.f) return;
    float r = sk.r * sc.r * color->r * nodeColor.r, g = sk.g * sc.g * color->g * nodeColor.g;
    float b = sk.b * sc.b * color->b * nodeColor.b;
    if (page->pma) {
        r *= a;
        g *= a;
        b *= a;
    }
    const engine::Color4B c(toByte(r), toByte(g), toByte(b), toByte(a));
    const BlendFunc blend = blendFor(slot.data().blendMode, page->pma);
    // The dark colour takes the node's tint (it tints the whole drawing) but not the slot's or
    // attachment's light colour; premultiplied like the light one.
    const engine::Color4F& sd = slot.dark;
    // The alpha of the dark colour plays no part here. A black one keeps the slot in the
    // single-colour format unless the batch is already two-colour.
    const bool twoColor = sd.r > 0.f || sd.g > 0.f || sd.b > 0.f;
    engine::Color4B dark(0, 0, 0, page->pma ? 255 : 0);
    if (twoColor) {
        const float k = page->pma ? a : 1.f;
        dark = engine::Color4B(toByte(sd.r * nodeColor.r * k), toByte(sd.g * nodeColor.g * k),
                               toByte(sd.b * nodeColor.b * k), page->pma ? 255 : 0);
    }

    world = _world.data();
    if (_clipper.active()) {
        _clipper.clip(world, uvs, triangles, indexCount, _clippedWorld, _clippedUVs, _clippedTriangles);
        // Entirely outside the clip shape, so there is nothing to add.
        if (_clippedTriangles.empty()) return;
        world = _clippedWorld.data();
        uvs = _clippedUVs.data();
        triangles = _clippedTriangles.data();
        vertexCount = _clippedWorld.size() / 2;
        indexCount = _clippedTriangles.size();
    }

    // A batch keeps its vertices in one array at a time, chosen by twoColor. The limit keeps
    // indices within uint16_t: 65,533 batched vertices plus a quad would pass 65,535, so the quad
    // opens a new batch.
    const size_t batched = _batch.twoColor ? _twoColorVertices.size() : _vertices.size();
    if (_batch.texture != page->texture.get() || !(_batch.blend == blend) || batched + vertexCount > 65535) {
        flushBatch(renderer, transform);
        _batch.texture = page->texture.get();
        _batch.blend = blend;
        _batch.pma = page->pma;
    }
    // Has to follow the flush, which resets twoColor, and precede the choice of base, which
    // depends on the array in use.
    if (twoColor && !_batch.twoColor) makeBatchTwoColor();
    uint16_t base = 0;
    if (_batch.twoColor) {
        base = static_cast<uint16_t>(_twoColorVertices.size());
        for (size_t i = 0; i < vertexCount; ++i)
            _twoColorVertices.push_back(
                {{world[i * 2], world[i * 2 + 1], 0.f}, c, dark, {uvs[i * 2], uvs[i * 2 + 1]}});
    } else {
        base = static_cast<uint16_t>(_vertices.size());
        for (size_t i = 0; i < vertexCount; ++i) {
            engine::V3F_C4B_T2F v;
            v.vertices = {world[i * 2], world[i * 2 + 1], 0.f};
            v.colors = c;
            v.texCoords = {uvs[i * 2], uvs[i * 2 + 1]};
            _vertices.push_back(v);
        }
    }
    // Attachment indices start at 0, so they are shifted past the vertices already batched: a
    // second quad after a first becomes 4, 5, 6, 6, 7, 4.
    for (size_t i = 0; i < indexCount; ++i) _indices.push_back(static_cast<uint16_t>(base + triangles[i]));
}

}  // namespace skel
