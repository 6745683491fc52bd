#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"
#include "engine/RefPtr.h"

namespace engine {

class GLProgram;
class Node;
class Texture2D;

struct Tex2F {
    float u = 0.f, v = 0.f;
};

// The standard vertex layout (24 bytes): position, colour and texture coordinates.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl, bl, tr, br;
};

// The two-colour layout (28 bytes), only for batches that tint a texture's dark tones too: the
// texture's white takes colors, its black takes darkColors. darkColors.a tells the program how the
// texture stores alpha: 255 premultiplied, 0 straight.
struct V3F_C4B_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Color4B darkColors;
    Tex2F texCoords;
};

// How distance-field glyphs are drawn beyond their fill colour (the vertex colour): the outline
// colour, and the field values of the outline edge and of half the smoothing band (the fill edge
// is 0.5). A transparent outline colour draws no outline.
struct GlyphStyle {
    Color4B outlineColor{0, 0, 0, 0};
    float outlineEdge = 0.5f;
    float smoothing = 0.f;
};

// A command queue for one GL context. Nodes submit textured, coloured triangles during a visit;
// consecutive submissions with the same texture, program and blend function become one draw call.
// Custom commands (stencil steps and the like) run in submission order and split batches.
// flush() executes the queue; it may be called at any time (render targets flush before and after
// drawing into themselves).
class Renderer {
public:
    // Why a draw call could not join the one before it: the first draw of a flush, or what
    // differed from the previous batch.
    enum class BatchBreak : uint8_t { FLUSH, TEXTURE, PROGRAM, BLEND, LAYOUT, COMMAND, FULL, COUNT };
    struct Stats {
        uint32_t drawCalls = 0;
        uint32_t vertices = 0;
        uint32_t flushes = 0;
        // One count per draw call, by the reason it began: they sum to drawCalls.
        std::array<uint32_t, size_t(BatchBreak::COUNT)> breaks{};
        uint32_t breaksFor(BatchBreak reason) const { return breaks[size_t(reason)]; }
    };

    // Needs a current GL context. The first renderer made becomes the active one.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer render textures use when not handed one; null when none exists.
    static Renderer* active();
    void makeActive();

    void setProjection(const Mat4& projection) { _projection = projection; }
    const Mat4& getProjection() const { return _projection; }

    // Vertices are transformed by transform on submission. A null texture draws plain colour; a
    // null program takes the standard position-texture-colour program.
    void addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                  const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& transform);
    void addTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                      const V3F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                      size_t indexCount, const Mat4& transform);
    // The same with two colours per vertex; a null program takes the standard two-colour program.
    // These batch among themselves and split from one-colour batches.
    void addTwoColorTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                              const V3F_C4B_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                              size_t indexCount, const Mat4& transform);
    // Distance-field glyph quads. The style travels with every vertex (a_outlineColor, a_edges as
    // outline edge and smoothing), so glyphs of differently styled labels on one texture share a
    // draw call; the program must read those attributes. While a program override is set they draw
    // as plain quads with it.
    void addGlyphQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, size_t count, const Mat4& transform,
                       const GlyphStyle& style);
    // Runs at flush time, in order; it may change GL state but must not submit work.
    void addCommand(std::function<void()> command);

    // While set, submissions draw with this program instead of their own (stencils with an
    // alpha threshold).
    void setProgramOverride(GLProgram* program) { _override = program; }

    // Nested stencil clipping, as commands: begin a layer, submit the stencil shape, switch to
    // content, submit the content, end the layer. Up to 8 layers; deeper ones draw unclipped.
    void addStencilBegin(bool inverted, float alphaThreshold);
    void addStencilContent();
    void addStencilEnd();

    // Flushes, then clears colour and stencil of the bound framebuffer.
    void clear(const Color4F& color);
    // Flushes, then draws into fbo (width x height) with its own projection and no clipping until
    // popTarget, which flushes and restores the previous framebuffer, viewport, projection and clip.
    void pushTarget(uint32_t fbo, int width, int height, const Mat4& projection);
    void popTarget();

    void flush();

    // The rectangle, in the space transform maps into (before the projection), covered by what
    // node draws when visited with transform; nothing of it stays queued. Empty when it draws
    // nothing. For sizing a render texture to a picture instead of to the screen.
    Rect measure(Node& node, const Mat4& transform);

    const Stats& stats() const { return _stats; }
    void resetStats() { _stats = {}; }
    // Commands waiting for the next flush.
    size_t pendingCommands() const { return _records.size(); }

private:
    struct Record {
        uint32_t texture = 0;
        GLProgram* program = nullptr;
        BlendFunc blend;
        uint32_t vertexStart = 0, vertexCount = 0;
        uint32_t indexStart = 0, indexCount = 0;
        int command = -1;  // index into _commands for custom records
        bool twoColor = false;  // vertices in _twoColorVertices
        bool glyphs = false;    // vertices in _glyphVertices
        BatchBreak reason = BatchBreak::FLUSH;
    };
    struct GlyphVertex {
        Vec3 vertices;
        Color4B colors;
        Tex2F texCoords;
        Color4B outlineColor;
        float edges[2];  // outline edge, smoothing
    };
    Record& batchFor(uint32_t texture, GLProgram* program, const BlendFunc& blend, size_t vertexCount,
                     bool twoColor = false, bool glyphs = false);
    bool acceptTriangles(const uint16_t* indices, size_t vertexCount, size_t indexCount) const;
    void appendIndices(Record& batch, const uint16_t* indices, size_t indexCount);
    void bindVertices(const Record& record, bool& darkArray, bool& glyphArrays);
    void applyStencil();
    uint32_t whiteTexture();

    struct Target {
        int framebuffer;
        int viewport[4];
        Mat4 projection;
        int stencilDepth;
    };

    Mat4 _projection;
    GLProgram* _override = nullptr;
    RefPtr<GLProgram> _standard;  // held: the program cache may be cleared while this lives
    GLProgram* standardProgram();
    RefPtr<GLProgram> _twoColor;
    GLProgram* twoColorProgram();
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<V3F_C4B_C4B_T2F> _twoColorVertices;
    std::vector<GlyphVertex> _glyphVertices;
    std::vector<uint16_t> _indices;
    std::vector<Record> _records;
    std::vector<std::function<void()>> _commands;
    std::vector<Target> _targets;
    struct StencilLayer {
        bool inverted;
        float threshold;
    };
    std::vector<StencilLayer> _stencil;  // layers open at flush time
    int _stencilDepth = 0;
    uint32_t _vbo = 0, _ibo = 0, _white = 0;
    uint32_t _twoColorVbo = 0;  // made on the first two-colour flush
    uint32_t _glyphVbo = 0;     // made on the first glyph flush
    Stats _stats;
};

}  // namespace engine
