/*
 * Collects transformed geometry into batches and draws them with OpenGL ES 2 in the order of
 * submission. Submitting only appends to CPU arrays and to a list of records, each being either
 * one draw call or one deferred command; flush uploads the arrays and walks the list. Neighbouring
 * submissions share a record while texture, program, blend and vertex layout match. Clipping state
 * changes travel as commands so that they take effect between the right draws, whereas clears and
 * target switches flush first and act at once. A current GL context is needed from construction to
 * destruction.
 */
#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
Renderer* g_active = nullptr;
// Indices are 16 bits wide and count from the start of their batch, so a full batch uses indices 0
// to 65534.
constexpr size_t kMaxBatchVertices = 65535;
constexpr int kMaxStencilLayers = 8;

// Applies a column-major matrix with w taken as 1: m[12] to m[14] hold the translation, so with
// m[12] = 10 and the rest identity, x = 5 becomes 15. The inputs are copied first, which lets in
// and out be the same vector.
inline void transformPosition(const Vec3& in, Vec3& out, const float* m) {
    const float x = in.x, y = in.y, z = in.z;
    out.x = m[0] * x + m[4] * y + m[8] * z + m[12];
    out.y = m[1] * x + m[5] * y + m[9] * z + m[13];
    out.z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

inline void transformInto(const V3F_C4B_T2F& in, V3F_C4B_T2F& out, const float* m) {
    transformPosition(in.vertices, out.vertices, m);
    out.colors = in.colors;
    out.texCoords = in.texCoords;
}

inline void transformInto(const V3F_C4B_C4B_T2F& in, V3F_C4B_C4B_T2F& out, const float* m) {
    transformPosition(in.vertices, out.vertices, m);
    out.colors = in.colors;
    out.darkColors = in.darkColors;
    out.texCoords = in.texCoords;
}
}  // namespace

// The sizes are 12 bytes of position, 4 per colour and 8 of texture coordinates. Padding would not
// break the attribute offsets, which use offsetof, but it would enlarge each upload.
static_assert(sizeof(V3F_C4B_T2F) == 24, "vertex layout must stay packed");
static_assert(sizeof(V3F_C4B_C4B_T2F) == 28, "vertex layout must stay packed");

Renderer::Renderer() {
    // The first renderer becomes the active one by itself; later ones must call makeActive.
    if (!g_active) g_active = this;
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    _vertices.reserve(4096);
    _indices.reserve(6144);
}

Renderer::~Renderer() {
    // Another renderer may have become active since, and its registration must survive this
    // destructor.
    if (g_active == this) g_active = nullptr;
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_twoColorVbo) glDeleteBuffers(1, &_twoColorVbo);
    if (_glyphVbo) glDeleteBuffers(1, &_glyphVbo);
    if (_white) glDeleteTextures(1, &_white);
}

Renderer* Renderer::active() { return g_active; }
void Renderer::makeActive() { g_active = this; }

GLProgram* Renderer::standardProgram() {
    if (!_standard) _standard = GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_COLOR);
    return _standard.get();
}

GLProgram* Renderer::twoColorProgram() {
    if (!_twoColor)
        _twoColor = GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_TWO_COLOR);
    return _twoColor.get();
}

uint32_t Renderer::whiteTexture() {
    // Stands in when a submission has no texture, so that such geometry runs through the same
    // textured programs and batching. It is created on first use and then shares one name, which
    // lets untextured submissions merge with each other.
    if (!_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &_white);
        glBindTexture(GL_TEXTURE_2D, _white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
        // would count as incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
}

// Returns the record that the next vertexCount vertices belong to: the last one if it is
// compatible and has room, otherwise a new one. Only the last record is a candidate, since joining
// an earlier one would change the drawing order and break the contiguous vertex range. The
// reference dies with the next push to _records, so callers use it before asking for another.
Renderer::Record& Renderer::batchFor(uint32_t texture, GLProgram* program, const BlendFunc& blend,
                                     size_t vertexCount, bool twoColor, bool glyphs) {
    Record record;
    if (!_records.empty()) {
        // The tests run in a fixed order, so if several things differ only the first is recorded
        // as the reason; a change of both texture and blend counts as TEXTURE.
        Record& last = _records.back();
        if (last.command >= 0)
            record.reason = BatchBreak::COMMAND;
        else if (last.texture != texture)
            record.reason = BatchBreak::TEXTURE;
        else if (last.twoColor != twoColor || last.glyphs != glyphs)
            record.reason = BatchBreak::LAYOUT;  // comes with its own program
        else if (last.program != program)
            record.reason = BatchBreak::PROGRAM;
        else if (!(last.blend == blend))
            record.reason = BatchBreak::BLEND;
        else if (last.vertexCount + vertexCount > kMaxBatchVertices)
            record.reason = BatchBreak::FULL;
        else
            return last;
    }
    record.texture = texture;
    record.program = program;
    record.blend = blend;
    record.twoColor = twoColor;
    record.glyphs = glyphs;
    // Starts are positions in the array of the record's own layout, while all layouts share one
    // index array.
    record.vertexStart =
        uint32_t(twoColor ? _twoColorVertices.size() : glyphs ? _glyphVertices.size() : _vertices.size());
    record.indexStart = uint32_t(_indices.size());
    _records.push_back(record);
    return _records.back();
}

void Renderer::addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                        const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& transform) {
    if (!quads || count == 0) return;
    // The override beats even an explicitly given program, which is how a stencil shape gets drawn
    // with the alpha test whatever its nodes ask for.
    if (_override) program = _override;
    if (!program) program = standardProgram();
    const uint32_t name = texture ? texture->getName() : whiteTexture();
    const float* m = transform.m;
    for (size_t q = 0; q < count; ++q) {
        // Asked again for each quad, so a long run splits by itself: 16383 quads make 65532
        // vertices, and the next quad would reach 65536, so it opens a new batch.
        Record& batch = batchFor(name, program, blend, 4);
        const auto base = uint16_t(batch.vertexCount);
        const size_t at = _vertices.size();
        _vertices.resize(at + 4);
        transformInto(quads[q].tl, _vertices[at + 0], m);
        transformInto(quads[q].bl, _vertices[at + 1], m);
        transformInto(quads[q].tr, _vertices[at + 2], m);
        transformInto(quads[q].br, _vertices[at + 3], m);
        // The corners are stored as tl, bl, tr, br. With base 8 the triangles are 8, 9, 10 and 11,
        // 10, 9, which share the bl-tr diagonal and wind the same way.
        const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                 uint16_t(base + 3), uint16_t(base + 2), uint16_t(base + 1)};
        _indices.insert(_indices.end(), idx, idx + 6);
        batch.vertexCount += 4;
        batch.indexCount += 6;
    }
}

// Checks a whole mesh before anything is queued, so a rejected one leaves no trace. An index
// beyond the mesh would reach into another submission's vertices or past the buffer. The vertex
// limit matters because a mesh is not split across batches.
bool Renderer::acceptTriangles(const uint16_t* indices, size_t vertexCount, size_t indexCount) const {
    if (!indices || vertexCount == 0 || indexCount == 0 || vertexCount > kMaxBatchVertices) return false;
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("Renderer: triangle index %u out of %zu vertices; mesh skipped", unsigned(indices[i]), vertexCount);
            return false;
        }
    }
    return true;
}

// Call before adding the vertices to the batch: indices are offset by its count so far.
void Renderer::appendIndices(Record& batch, const uint16_t* indices, size_t indexCount) {
    const uint32_t base = batch.vertexCount;
    const size_t indexAt = _indices.size();
    _indices.resize(indexAt + indexCount);
    // A mesh index 2 added to a batch that already holds 100 vertices becomes 102. The sum fits 16
    // bits because batchFor keeps the batch within kMaxBatchVertices.
    for (size_t i = 0; i < indexCount; ++i) _indices[indexAt + i] = uint16_t(base + indices[i]);
    batch.indexCount += uint32_t(indexCount);
}

void Renderer::addTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                            const V3F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount, const Mat4& transform) {
    if (!vertices || !acceptTriangles(indices, vertexCount, indexCount)) return;
    if (_override) program = _override;
    if (!program) program = standardProgram();
    const uint32_t name = texture ? texture->getName() : whiteTexture();
    // The vertex count goes in whole, so the mesh either fits the current batch entirely or starts
    // a new one.
    Record& batch = batchFor(name, program, blend, vertexCount);
    appendIndices(batch, indices, indexCount);
    const size_t at = _vertices.size();
    _vertices.resize(at + vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) transformInto(vertices[i], _vertices[at + i], transform.m);
    batch.vertexCount += uint32_t(vertexCount);
}

void Renderer::addTwoColorTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                                    const V3F_C4B_C4B_T2F* vertices, size_t vertexCount,
                                    const uint16_t* indices, size_t indexCount, const Mat4& transform) {
    if (!vertices || !acceptTriangles(indices, vertexCount, indexCount)) return;
    if (_override) program = _override;
    if (!program) program = twoColorProgram();
    const uint32_t name = texture ? texture->getName() : whiteTexture();
    // The two-colour vertices live in their own array with a wider stride, so they cannot share a
    // record with one-colour geometry even when texture and program agree.
    Record& batch = batchFor(name, program, blend, vertexCount, true);
    appendIndices(batch, indices, indexCount);
    const size_t at = _twoColorVertices.size();
    _twoColorVertices.resize(at + vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        transformInto(vertices[i], _twoColorVertices[at + i], transform.m);
    batch.vertexCount += uint32_t(vertexCount);
}

void Renderer::addGlyphQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                             const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& transform,
                             const GlyphStyle& style) {
    static_assert(sizeof(GlyphVertex) == 36, "vertex layout must stay packed");
    if (!quads || count == 0) return;
    // Overrides (stencil alpha tests) read only the one-colour attributes.
    if (_override || !program) return addQuads(texture, program, blend, quads, count, transform);
    const uint32_t name = texture ? texture->getName() : whiteTexture();
    const float* m = transform.m;
    for (size_t q = 0; q < count; ++q) {
        Record& batch = batchFor(name, program, blend, 4, false, true);
        static constexpr uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
        // Runs before vertexCount grows by 4, so the second quad of a batch gets 4, 5, 6, 7, 6, 5.
        appendIndices(batch, kQuad, 6);
        const size_t at = _glyphVertices.size();
        _glyphVertices.resize(at + 4);
        const V3F_C4B_T2F* corners[4] = {&quads[q].tl, &quads[q].bl, &quads[q].tr, &quads[q].br};
        for (size_t i = 0; i < 4; ++i) {
            GlyphVertex& out = _glyphVertices[at + i];
            transformPosition(corners[i]->vertices, out.vertices, m);
            out.colors = corners[i]->colors;
            out.texCoords = corners[i]->texCoords;
            // The style is repeated in each vertex rather than set as a uniform, so labels with
            // different outlines can still share one draw call.
            out.outlineColor = style.outlineColor;
            out.edges[0] = style.outlineEdge;
            out.edges[1] = style.smoothing;
        }
        batch.vertexCount += 4;
    }
}

// Returns the bounds of the node's submitted vertices after the transform, without drawing them.
// Clipping is not taken into account, and shapes submitted as stencil masks count too. The visit
// must only append to the queue: a flush during it would empty the arrays whose old sizes are used
// for the rollback.
Rect Renderer::measure(Node& node, const Mat4& transform) {
    // Visit, read the bounds of what arrived, then put the queue back as it was: the visit may
    // have grown the batch that was last before it.
    const size_t records = _records.size(), commands = _commands.size(), indices = _indices.size();
    const size_t vertices = _vertices.size(), twoColor = _twoColorVertices.size(), glyphs = _glyphVertices.size();
    const uint32_t lastVertices = records ? _records.back().vertexCount : 0;
    const uint32_t lastIndices = records ? _records.back().indexCount : 0;
    GLProgram* const override = _override;
    node.visit(*this, transform, FLAGS_TRANSFORM_DIRTY);
    // The inverted infinities let the first point set all four limits. If no vertex arrives, min
    // stays above max and the empty Rect is returned; points (10, 20) and (30, 50) give origin
    // (10, 20) and size 20 by 30.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const auto take = [&](const Vec3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    for (size_t i = vertices; i < _vertices.size(); ++i) take(_vertices[i].vertices);
    for (size_t i = twoColor; i < _twoColorVertices.size(); ++i) take(_twoColorVertices[i].vertices);
    for (size_t i = glyphs; i < _glyphVertices.size(); ++i) take(_glyphVertices[i].vertices);
    _records.resize(records);
    if (records) {
        // Resizing the list removes new records but not the growth of an old one, whose counts
        // would otherwise cover vertices that are about to be cut off.
        _records.back().vertexCount = lastVertices;
        _records.back().indexCount = lastIndices;
    }
    _commands.resize(commands);
    _indices.resize(indices);
    _vertices.resize(vertices);
    _twoColorVertices.resize(twoColor);
    _glyphVertices.resize(glyphs);
    _override = override;
    if (minX > maxX || minY > maxY) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Queues a function to run during flush at this place among the draws. Because it takes a record
// of its own, geometry submitted afterwards cannot merge with geometry from before it. Whatever
// the function captures must stay valid until the flush.
void Renderer::addCommand(std::function<void()> command) {
    Record record;
    record.command = int(_commands.size());
    _commands.push_back(std::move(command));
    _records.push_back(record);
}

void Renderer::applyStencil() {
    // Content passes where every open layer's bit is set; inverted layers were cleared to one and
    // their shape wrote zero, so one test serves both kinds.
    const int depth = std::min(_stencilDepth, kMaxStencilLayers);
    if (depth <= 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // Depth 3 gives 0b111, so a pixel passes only if all three layers have marked it. The write
    // mask of 0 keeps content from altering the bits that clip it.
    const GLuint bits = (1u << depth) - 1u;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Opens a clip layer. The expected order is begin, the shape's geometry, addStencilContent, the
// clipped geometry, addStencilEnd. Two timelines are involved: the program override acts now, on
// geometry as it is submitted, while the GL state and the layer depth change only when the queued
// command runs in flush. A threshold of 1 or more means that the shape counts whole, without an
// alpha test.
void Renderer::addStencilBegin(bool inverted, float alphaThreshold) {
    GLProgram* alphaTest = nullptr;
    if (alphaThreshold < 1.f) {
        alphaTest = GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_ALPHA_TEST);
        setProgramOverride(alphaTest);
    }
    addCommand([this, inverted, alphaThreshold, alphaTest] {
        _stencil.push_back({inverted, alphaThreshold});
        ++_stencilDepth;
        if (_stencilDepth > kMaxStencilLayers) {
            static bool warned = false;  // once per process, not once per frame
            if (!warned) log("Renderer: clipping nested deeper than 8 layers; the deeper ones do not clip");
            warned = true;
            // No bit is left for this layer, so its shape is kept out of the colour buffer
            // instead; the stencil state of the enclosing layers stays in force, and
            // addStencilContent turns colour writes on again.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            return;
        }
        // Each layer owns one bit: the third layer uses 4 and leaves the bits 1 and 2 of its
        // parents alone.
        const GLuint bit = 1u << (_stencilDepth - 1);
        glEnable(GL_STENCIL_TEST);
        // Limits both the clear and the shape to this bit, so clearing to 0xff sets only this
        // layer's bit and the outer layers keep theirs.
        glStencilMask(bit);
        glClearStencil(inverted ? 0xff : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // Other stencil clears, such as the one in clear, rely on the clear value being 0.
        glClearStencil(0);
        // GL_NEVER makes each shape fragment fail, so none reaches the colour buffer, and the fail
        // operation GL_REPLACE writes the reference value into this layer's bit: 1 for a normal
        // layer, 0 for an inverted one.
        glStencilFunc(GL_NEVER, inverted ? 0 : GLint(bit), bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
        if (alphaTest) alphaTest->setUniform("u_alphaValue", alphaThreshold);
    });
}

void Renderer::addStencilContent() {
    // Takes effect at submission, so the clipped geometry goes back to its own programs although
    // the shape has not been drawn yet.
    setProgramOverride(nullptr);
    addCommand([this] {
        if (_stencilDepth > kMaxStencilLayers) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        applyStencil();
    });
}

void Renderer::addStencilEnd() {
    addCommand([this] {
        if (_stencilDepth <= 0) return;
        if (!_stencil.empty()) _stencil.pop_back();
        --_stencilDepth;
        // The closed layer's bit stays in the buffer but drops out of the test; the next layer at
        // that depth clears it before use.
        applyStencil();
    });
}

void Renderer::clear(const Color4F& color) {
    // Draws queued earlier must reach the target before the clear, or they would appear on top of
    // the new background.
    flush();
    // Inside a clip layer the write mask is 0, which would make the stencil part of the clear do
    // nothing; applyStencil sets it back afterwards.
    glStencilMask(0xff);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyStencil();
}

// Redirects drawing to another framebuffer until the matching popTarget, and can be nested because
// the outer state goes on a stack. The flush comes first so that queued geometry still lands in
// the outer target with its own projection, and so that the queued stencil commands have brought
// _stencilDepth up to date before it is saved.
void Renderer::pushTarget(uint32_t fbo, int width, int height, const Mat4& projection) {
    flush();
    Target saved{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    saved.projection = _projection;
    saved.stencilDepth = _stencilDepth;
    _targets.push_back(saved);
    // Layers of the outer target mean nothing in the new one's stencil buffer, so clipping starts
    // afresh here.
    _stencilDepth = 0;
    applyStencil();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    _projection = projection;
}

void Renderer::popTarget() {
    if (_targets.empty()) return;
    // The remaining draws belong to the inner target and need its binding and projection, so they
    // go out before anything is restored.
    flush();
    const Target saved = _targets.back();
    _targets.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    _projection = saved.projection;
    _stencilDepth = saved.stencilDepth;
    applyStencil();
}

// Points the attributes at a record's vertices. The two flags mirror which optional arrays are
// enabled, so GL is only told about changes; flush starts them as false and turns the arrays off
// again at its end. Each buffer is bound before its pointers are set, because
// glVertexAttribPointer captures the buffer bound at that moment.
void Renderer::bindVertices(const Record& record, bool& darkArray, bool& glyphArrays) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    // Arrays a program does not read must be off: they would read past the bound buffer.
    if (glyphArrays != record.glyphs) {
        glyphArrays = record.glyphs;
        if (glyphArrays) {
            glEnableVertexAttribArray(GLProgram::ATTRIB_OUTLINE_COLOR);
            glEnableVertexAttribArray(GLProgram::ATTRIB_EDGES);
        } else {
            glDisableVertexAttribArray(GLProgram::ATTRIB_OUTLINE_COLOR);
            glDisableVertexAttribArray(GLProgram::ATTRIB_EDGES);
        }
    }
    if (record.glyphs) {
        using V = GlyphVertex;
        const size_t base = size_t(record.vertexStart) * sizeof(V);
        if (darkArray) glDisableVertexAttribArray(GLProgram::ATTRIB_DARK_COLOR);
        darkArray = false;
        glBindBuffer(GL_ARRAY_BUFFER, _glyphVbo);
        glVertexAttribPointer(GLProgram::ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, vertices)));
        glVertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, colors)));
        glVertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, texCoords)));
        glVertexAttribPointer(GLProgram::ATTRIB_OUTLINE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, outlineColor)));
        glVertexAttribPointer(GLProgram::ATTRIB_EDGES, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, edges)));
        return;
    }
    if (record.twoColor) {
        using V = V3F_C4B_C4B_T2F;
        const size_t base = size_t(record.vertexStart) * sizeof(V);
        glBindBuffer(GL_ARRAY_BUFFER, _twoColorVbo);
        if (!darkArray) glEnableVertexAttribArray(GLProgram::ATTRIB_DARK_COLOR);
        darkArray = true;
        glVertexAttribPointer(GLProgram::ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, vertices)));
        glVertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, colors)));
        glVertexAttribPointer(GLProgram::ATTRIB_DARK_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, darkColors)));
        glVertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(V),
                              reinterpret_cast<const void*>(base + offsetof(V, texCoords)));
        return;
    }
    // One-colour programs have no a_darkColor; an array left on would read past this buffer.
    if (darkArray) glDisableVertexAttribArray(GLProgram::ATTRIB_DARK_COLOR);
    darkArray = false;
    // ES 2 has no base-vertex draw call, so the batch's start goes into the attribute offsets:
    // with vertexStart 100 the base is 2400 bytes, and index 0 reads vertex 100.
    const size_t base = size_t(record.vertexStart) * sizeof(V3F_C4B_T2F);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glVertexAttribPointer(GLProgram::ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(V3F_C4B_T2F),
                          reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V3F_C4B_T2F),
                          reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(V3F_C4B_T2F),
                          reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, texCoords)));
}

// Uploads all queued geometry once, then replays the records in order, changing GL state only
// where neighbouring records differ. An empty queue returns before touching GL or the statistics.
void Renderer::flush() {
    if (_records.empty()) return;
    ++_stats.flushes;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(V3F_C4B_T2F)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(uint16_t)), _indices.data(),
                 GL_STREAM_DRAW);
    if (!_twoColorVertices.empty()) {
        if (!_twoColorVbo) glGenBuffers(1, &_twoColorVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _twoColorVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_twoColorVertices.size() * sizeof(V3F_C4B_C4B_T2F)),
                     _twoColorVertices.data(), GL_STREAM_DRAW);
    }
    if (!_glyphVertices.empty()) {
        if (!_glyphVbo) glGenBuffers(1, &_glyphVbo);
        glBindBuffer(GL_ARRAY_BUFFER, _glyphVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_glyphVertices.size() * sizeof(GlyphVertex)),
                     _glyphVertices.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(GLProgram::ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::ATTRIB_TEX_COORD);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);

    GLProgram* currentProgram = nullptr;
    // Values no record is expected to carry, so the first draw sets everything.
    uint32_t currentTexture = ~0u;
    BlendFunc currentBlend{~0u, ~0u};
    bool darkArray = false;
    bool glyphArrays = false;
    bool firstDraw = true;
    bool blendOff = false;
    // Commands run flush-time GL code; they must not submit work (the buffers are in use).
    std::vector<Record> records;
    // Taking the queue out first keeps the loop's list fixed while commands run, and lets anything
    // they submit be noticed afterwards in _records.
    records.swap(_records);
    std::vector<std::function<void()>> commands;
    commands.swap(_commands);
    for (const Record& record : records) {
        if (record.command >= 0) {
            commands[size_t(record.command)]();
            // A command may have changed any GL state, so the cached values are forgotten and the
            // next draw binds everything again.
            currentProgram = nullptr;
            currentTexture = ~0u;
            currentBlend = {~0u, ~0u};
            continue;
        }
        if (record.indexCount == 0) continue;
        if (record.program != currentProgram) {
            currentProgram = record.program;
            currentProgram->use();
        }
        currentProgram->setMatrices(_projection);
        if (record.texture != currentTexture) {
            currentTexture = record.texture;
            glBindTexture(GL_TEXTURE_2D, currentTexture);
        }
        if (!(record.blend == currentBlend)) {
            currentBlend = record.blend;
            // Alpha accumulates as "over" so render textures keep a usable alpha channel.
            const GLenum srcAlpha = currentBlend.src == GL_SRC_ALPHA ? GL_ONE : currentBlend.src;
            // Replacing draws go with blending off: a software rasteriser then neither reads the
            // target nor keeps what lies under an opaque cover.
            if (currentBlend == BlendFunc::DISABLE) {
                glDisable(GL_BLEND);
                blendOff = true;
            } else {
                if (blendOff) glEnable(GL_BLEND);
                blendOff = false;
                glBlendFuncSeparate(currentBlend.src, currentBlend.dst, srcAlpha, currentBlend.dst);
            }
        }
        bindVertices(record, darkArray, glyphArrays);
        // The last argument is a byte offset into the bound index buffer: indexStart 6 becomes 12.
        glDrawElements(GL_TRIANGLES, GLsizei(record.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(record.indexStart) * sizeof(uint16_t)));
        ++_stats.drawCalls;
        _stats.vertices += record.vertexCount;
        // The first draw of a flush follows no draw, whatever came before it.
        ++_stats.breaks[size_t(firstDraw ? BatchBreak::FLUSH : record.reason)];
        firstDraw = false;
    }
    if (blendOff) glEnable(GL_BLEND);  // as the rest of the frame's GL code expects
    if (darkArray) glDisableVertexAttribArray(GLProgram::ATTRIB_DARK_COLOR);
    if (glyphArrays) {
        glDisableVertexAttribArray(GLProgram::ATTRIB_OUTLINE_COLOR);
        glDisableVertexAttribArray(GLProgram::ATTRIB_EDGES);
    }
    _vertices.clear();
    _twoColorVertices.clear();
    _glyphVertices.clear();
    _indices.clear();
    if (!_records.empty()) {
        // Submissions from inside a command would point into the buffers just drawn.
        log("Renderer: work submitted while flushing was dropped");
        _records.clear();
        _commands.clear();
    }
    records.clear();
    // Hands the larger allocation back to _records, so that the next frame need not grow its list
    // from nothing.
    if (_records.capacity() < records.capacity()) _records.swap(records);
}

}  // namespace engine
