/*
 * Submits quads, triangles, two-colour meshes and commands to the renderer, then checks the pixels
 * and the draw statistics. Submissions wait in a queue and join into one draw call while texture,
 * program, blend and vertex layout stay the same; a flush issues them in the order they came. The
 * fixture's pixel() needs no flush before it, whereas tests that read the statistics without
 * reading a pixel first flush themselves. The last test stands apart: it makes its own desktop GL
 * context and clears the shared pool and program cache before that context goes.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <GLES2/gl2.h>

#include "RenderFixture.h"
#include "engine/DrawNode.h"
#include "engine/GLProgram.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

// (x, y) is the bottom left corner with y upwards, while texture v runs downwards, so the top
// corners take v = 0.
V3F_C4B_T2F_Quad quad(float x, float y, float w, float h, Color4B color = Color4B::WHITE) {
    V3F_C4B_T2F_Quad q;
    q.tl = {{x, y + h, 0}, color, {0, 0}};
    q.bl = {{x, y, 0}, color, {0, 1}};
    q.tr = {{x + w, y + h, 0}, color, {1, 0}};
    q.br = {{x + w, y, 0}, color, {1, 1}};
    return q;
}

// One texel gives the same colour at any texture coordinate. Callers hold the result in a RefPtr,
// because a queued draw still needs the texture at the flush.
Texture2D* solidTexture(Color4B c) {
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    return Texture2D::createWithData(px, Texture2D::PixelFormat::RGBA8888, 1, 1);
}

}  // namespace

using RendererTest = RenderFixture;

TEST_F(RendererTest, DrawsAColouredQuadWhereItIsPlaced) {
    const auto q = quad(100, 100, 100, 50, {255, 0, 0, 255});
    // With no texture and no program given, the quad shows its plain vertex colour. Moved by (20,
    // 10), it covers x 120 to 220 and y 110 to 160; the second probe below lies where it would be
    // unmoved, the third just above its top edge.
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::translation(20, 10));
    EXPECT_TRUE(near(pixel(170, 130), {255, 0, 0, 255})) << pixel(170, 130);
    EXPECT_TRUE(near(pixel(110, 130), {0, 0, 0, 255})) << "the transform moves the quad right by 20";
    EXPECT_TRUE(near(pixel(170, 165), {0, 0, 0, 255}));
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(renderer->stats().vertices, 4u);
}

TEST_F(RendererTest, BatchesSameStateAndSplitsOnTextureBlendAndCommands) {
    RefPtr<Texture2D> a = solidTexture({255, 0, 0, 255});
    RefPtr<Texture2D> b = solidTexture({0, 255, 0, 255});
    auto q = quad(0, 0, 10, 10);
    // With command set, the step queues a callback, and texture and blend are not used.
    struct Step {
        Texture2D* texture;
        BlendFunc blend;
        bool command;
    };
    // The expected counts show that batches join only neighbours: a, b, a takes three draws
    // although the first and last match, and a command between two equal quads splits them into
    // two.
    struct Case {
        std::vector<Step> steps;
        uint32_t drawCalls;
    } cases[] = {
        {{{a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
          {a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
          {a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false}},
         1},
        {{{a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
          {b.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
          {a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false}},
         3},
        {{{a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false}, {a.get(), BlendFunc::ADDITIVE, false}}, 2},
        {{{a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false},
          {nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, true},
          {a.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, false}},
         2},
    };
    for (const Case& c : cases) {
        renderer->resetStats();
        int ran = 0;
        for (const Step& s : c.steps) {
            if (s.command)
                renderer->addCommand([&ran] { ++ran; });
            else
                renderer->addQuads(s.texture, nullptr, s.blend, &q, 1, Mat4::IDENTITY);
        }
        // Has to run inside the loop, since the queued command holds a reference to ran, which
        // ends with this iteration.
        renderer->flush();
        EXPECT_EQ(renderer->stats().drawCalls, c.drawCalls);
        // Only the last case has a command, as its second step; it must run exactly once, and no
        // callback runs in the others.
        EXPECT_EQ(ran, c.steps.size() == 3 && c.steps[1].command ? 1 : 0);
        EXPECT_EQ(renderer->pendingCommands(), 0u);
    }
}

namespace {

// Vertices go top left, bottom left, top right, bottom right. The two triangles share the diagonal
// from bottom left to top right and both wind counterclockwise.
struct TwoColorQuad {
    V3F_C4B_C4B_T2F v[4];
    static constexpr uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
};

TwoColorQuad twoColorQuad(float x, float y, float w, float h, Color4B light, Color4B dark) {
    TwoColorQuad q;
    q.v[0] = {{x, y + h, 0}, light, dark, {0, 0}};
    q.v[1] = {{x, y, 0}, light, dark, {0, 1}};
    q.v[2] = {{x + w, y + h, 0}, light, dark, {1, 0}};
    q.v[3] = {{x + w, y, 0}, light, dark, {1, 1}};
    return q;
}

}  // namespace

// Every draw call is counted once, under what kept it from joining the draw before it.
TEST_F(RendererTest, CountsWhyEachDrawCallBegan) {
    using B = Renderer::BatchBreak;
    RefPtr<Texture2D> a = solidTexture({255, 0, 0, 255});
    RefPtr<Texture2D> b = solidTexture({0, 255, 0, 255});
    // Built from standard sources but a separate program object, which is enough to keep a quad
    // from joining the batch before it.
    RefPtr<GLProgram> other =
        GLProgram::createWithSources(GLProgram::standardVertexSource(true), GLProgram::standardFragmentSource());
    ASSERT_TRUE(other);
    const auto q = quad(0, 0, 10, 10);
    const BlendFunc normal = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    const auto two = twoColorQuad(0, 0, 10, 10, Color4B::WHITE, {0, 0, 0, 0});
    // Each kind but SAME and COMMAND changes one thing against the first quad, so the break it
    // causes can have only one reason. COMMAND draws nothing itself; the break is counted on the
    // quad that follows it.
    enum Kind { SAME, TEXTURE_B, PROGRAM, ADDITIVE, TWO_COLOR, COMMAND };
    struct Case {
        const char* name;
        std::vector<Kind> steps;  // after one quad of a, standard program and blend; ADDITIVE stays on
        std::vector<std::pair<B, uint32_t>> want;
    } cases[] = {
        {"one batch", {SAME, SAME}, {{B::FLUSH, 1}}},
        {"texture", {TEXTURE_B, SAME, TEXTURE_B}, {{B::FLUSH, 1}, {B::TEXTURE, 3}}},
        {"program", {PROGRAM}, {{B::FLUSH, 1}, {B::PROGRAM, 1}}},
        {"blend", {ADDITIVE, SAME}, {{B::FLUSH, 1}, {B::BLEND, 1}}},
        {"vertex layout", {TWO_COLOR}, {{B::FLUSH, 1}, {B::LAYOUT, 1}}},
        {"command", {COMMAND, SAME}, {{B::FLUSH, 1}, {B::COMMAND, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->resetStats();
        // The first quad has no draw before it to join, so each case counts one FLUSH.
        renderer->addQuads(a.get(), nullptr, normal, &q, 1, Mat4::IDENTITY);
        BlendFunc blend = normal;
        for (Kind k : c.steps) {
            // Blend is kept for the steps after it, so in the blend case the SAME quad joins the
            // additive batch and only one BLEND break is counted.
            if (k == ADDITIVE) blend = BlendFunc::ADDITIVE;
            if (k == COMMAND)
                renderer->addCommand([] {});
            else if (k == TWO_COLOR)
                renderer->addTwoColorTriangles(a.get(), nullptr, blend, two.v, 4, two.indices, 6, Mat4::IDENTITY);
            else
                renderer->addQuads(k == TEXTURE_B ? b.get() : a.get(), k == PROGRAM ? other.get() : nullptr,
                                   blend, &q, 1, Mat4::IDENTITY);
        }
        renderer->flush();
        // Starts at zero, so comparing the whole array also proves that no reason outside the
        // case's list was counted. The sum must equal the draw calls, since each draw has one
        // reason.
        std::array<uint32_t, size_t(B::COUNT)> want{};
        uint32_t total = 0;
        for (auto [reason, n] : c.want) want[size_t(reason)] = n, total += n;
        EXPECT_EQ(renderer->stats().breaks, want);
        EXPECT_EQ(renderer->stats().drawCalls, total);
    }

    // A batch past the index range starts another of the same state.
    renderer->resetStats();
    // 16-bit indices reach 65536 vertices, which is 16384 quads of four. The one quad more has to
    // open a second batch in the middle of a single addQuads call.
    std::vector<V3F_C4B_T2F_Quad> many(16384 + 1, q);
    renderer->addQuads(a.get(), nullptr, normal, many.data(), many.size(), Mat4::IDENTITY);
    renderer->flush();
    EXPECT_EQ(renderer->stats().breaksFor(B::FULL), 1u);
    EXPECT_EQ(renderer->stats().breaksFor(B::FLUSH), 1u);
}

TEST_F(RendererTest, DrawOrderIsSubmissionOrderAcrossBatches) {
    RefPtr<Texture2D> red = solidTexture({255, 0, 0, 255});
    RefPtr<Texture2D> blue = solidTexture({0, 0, 255, 255});
    auto q = quad(0, 0, 100, 100);
    // The quads cover x 0 to 100, 50 to 150 and 100 to 200. Merging the two red ones would show:
    // drawn together first, x = 125 would turn blue; drawn together last, x = 75 would turn red.
    renderer->addQuads(red.get(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    renderer->addQuads(blue.get(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::translation(50, 0));
    renderer->addQuads(red.get(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::translation(100, 0));
    EXPECT_TRUE(near(pixel(25, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(75, 50), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(125, 50), {255, 0, 0, 255})) << "the later red quad covers blue";
}

TEST_F(RendererTest, TrianglesShareBatchesWithQuadsAndRejectBadIndices) {
    const Color4B green{0, 255, 0, 255};
    const V3F_C4B_T2F tri[3] = {{{300, 100, 0}, green, {0, 0}}, {{400, 100, 0}, green, {0, 0}},
                                {{300, 200, 0}, green, {0, 0}}};
    const uint16_t good[3] = {0, 1, 2};
    // Index 7 points past the mesh's own three vertices. The whole mesh is refused, not just the
    // triangle, so its vertices are not counted either: 4 + 3 = 7 below.
    const uint16_t bad[3] = {0, 1, 7};
    auto q = quad(0, 0, 10, 10);
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    renderer->addTriangles(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, tri, 3, good, 3, Mat4::IDENTITY);
    renderer->addTriangles(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, tri, 3, bad, 3,
                           Mat4::translation(200, 0));
    renderer->flush();
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(renderer->stats().vertices, 7u);
    EXPECT_TRUE(near(pixel(320, 120), green));
    // Inside the triangle's bounding box but beyond its slanted edge, where x + y = 500; this
    // point sums to 590, while (320, 120) sums to 440.
    EXPECT_TRUE(near(pixel(395, 195), {0, 0, 0, 255})) << "outside the triangle";
    EXPECT_TRUE(near(pixel(520, 120), {0, 0, 0, 255})) << "the mesh with a bad index is skipped";
}

TEST_F(RendererTest, TextureTopLeftIsDrawnAtTheQuadTopLeft) {
    // 2 x 2: red, green on the top row; blue, white below.
    Image image;
    ASSERT_TRUE(image.initWithRGBA(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    ASSERT_TRUE(texture);
    // Without smoothing, each texel fills a plain 50 x 50 quarter of the quad, and the probes sit
    // near the quarters' centres.
    texture->setAntiAlias(false);
    auto q = quad(0, 0, 100, 100);
    renderer->addQuads(texture.get(), nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    EXPECT_TRUE(near(pixel(25, 75), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(75, 75), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(25, 25), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(75, 25), {255, 255, 255, 255}));
}

TEST_F(RendererTest, BlendFunctionsCombineWithTheFramebuffer) {
    renderer->clear(Color4F(0.f, 0.f, 1.f, 1.f));
    // Alpha 128 is about half. Over blue, normal blending gives red 128 and leaves blue 255 * 127
    // / 255 = 127; additive gives the same red but keeps blue at 255; DISABLE writes the source as
    // it is, its alpha of 128 included.
    auto q = quad(0, 0, 50, 50, {255, 0, 0, 128});
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    renderer->addQuads(nullptr, nullptr, BlendFunc::ADDITIVE, &q, 1, Mat4::translation(100, 0));
    renderer->addQuads(nullptr, nullptr, BlendFunc::DISABLE, &q, 1, Mat4::translation(200, 0));
    EXPECT_TRUE(near(pixel(25, 25), {128, 0, 127, 255}, 4)) << pixel(25, 25);
    EXPECT_TRUE(near(pixel(125, 25), {128, 0, 255, 255}, 4)) << pixel(125, 25);
    const Color4B replaced = pixel(225, 25);
    EXPECT_TRUE(near(replaced, {255, 0, 0, 128}, 4)) << replaced;
}

TEST_F(RendererTest, ReplacingDrawsRunWithBlendingOffAndTheNextBlendedDrawTurnsItOn) {
    // A software rasteriser skips reading the target (and what an opaque cover hides) only with
    // blending off; the same factors with blending on give the same pixels at full cost.
    std::vector<GLboolean> blending;
    auto q = quad(0, 0, 50, 50, {255, 0, 0, 128});
    // Run as a command, this records the blend switch as the draw before it left it, because the
    // queue keeps draws and commands in order.
    const auto note = [&] { blending.push_back(glIsEnabled(GL_BLEND)); };
    renderer->addQuads(nullptr, nullptr, BlendFunc::DISABLE, &q, 1, Mat4::IDENTITY);
    renderer->addCommand(note);
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::translation(100, 0));
    renderer->addCommand(note);
    renderer->addQuads(nullptr, nullptr, BlendFunc::DISABLE, &q, 1, Mat4::translation(200, 0));
    renderer->flush();
    // Called directly, after the flush has ended. The last draw ran with blending off, so GL_TRUE
    // here shows that the flush switches it on again for GL code that follows.
    note();
    EXPECT_EQ(blending, (std::vector<GLboolean>{GL_FALSE, GL_TRUE, GL_TRUE})) << "and on again after the flush";
    EXPECT_TRUE(near(pixel(25, 25), {255, 0, 0, 128}, 4)) << pixel(25, 25);
}

TEST_F(RendererTest, MeasuringANodeGivesWhereItWouldDrawAndLeavesTheQueueAsItWas) {
    const auto q = quad(0, 0, 50, 50, {255, 0, 0, 255});
    renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    RefPtr<DrawNode> node(DrawNode::create());
    node->drawSolidRect({10, 20}, {30, 60}, Color4F(0, 1, 0, 1));
    RefPtr<DrawNode> child(DrawNode::create());
    child->drawSolidRect({0, 0}, {5, 5}, Color4F(0, 0, 1, 1));
    child->setPosition({100, 0});
    node->addChild(child.get());
    // The same state as the pending quad: the measured shapes would have joined its batch.
    const Rect drawn = renderer->measure(*node, Mat4::translation(200, 100));
    EXPECT_FLOAT_EQ(drawn.getMinX(), 210.f);
    EXPECT_FLOAT_EQ(drawn.getMinY(), 100.f);
    EXPECT_FLOAT_EQ(drawn.getMaxX(), 305.f);
    EXPECT_FLOAT_EQ(drawn.getMaxY(), 160.f);
    // Only the quad queued before measuring may remain. The vertex count after the next pixel()
    // confirms it: four, with none from the measured shapes.
    EXPECT_EQ(renderer->pendingCommands(), 1u);
    EXPECT_TRUE(near(pixel(220, 130), {0, 0, 0, 255})) << "nothing measured is drawn";
    EXPECT_EQ(renderer->stats().vertices, 4u);
    EXPECT_TRUE(near(pixel(25, 25), {255, 0, 0, 255}));

    RefPtr<DrawNode> empty(DrawNode::create());
    // With nothing to draw, the size must be zero rather than bounds left at some starting value.
    EXPECT_EQ(renderer->measure(*empty, Mat4::IDENTITY).size, Size());
}

TEST_F(RendererTest, CustomProgramUniformsTakeEffect) {
    // The colour comes from the uniforms alone; v_color is declared but does not enter the result.
    // The texture factor must be white when the quad has no texture, or the expected values below
    // would not hold.
    const char* fragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform float u_gain;
void main() { gl_FragColor = vec4(u_tint.rgb * u_gain, 1.0) * texture2D(u_texture, v_texCoord); }
)";
    RefPtr<GLProgram> program = GLProgram::createWithSources(GLProgram::standardVertexSource(false), fragment);
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->setUniform("u_tint", 0.f, 1.f, 0.5f, 1.f));
    EXPECT_TRUE(program->setUniform("u_gain", 1.f));
    // A name the program does not have is reported by the return value and leaves the program
    // usable.
    EXPECT_FALSE(program->setUniform("u_missing", 1.f));
    auto q = quad(0, 0, 50, 50);
    renderer->addQuads(nullptr, program.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    EXPECT_TRUE(near(pixel(25, 25), {0, 255, 128, 255})) << pixel(25, 25);

    // A change between frames is uploaded on the next use.
    program->setUniform("u_gain", 0.5f);
    renderer->addQuads(nullptr, program.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    EXPECT_TRUE(near(pixel(25, 25), {0, 128, 64, 255})) << pixel(25, 25);
}

TEST_F(RendererTest, SecondTextureSamplerUniform) {
    const char* fragment = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * texture2D(u_mask, v_texCoord); }
)";
    RefPtr<GLProgram> program = GLProgram::createWithSources(GLProgram::standardVertexSource(true), fragment);
    ASSERT_TRUE(program);
    RefPtr<Texture2D> mask = solidTexture({255, 0, 255, 255});
    RefPtr<Texture2D> base = solidTexture({255, 255, 0, 255});
    // The product of yellow and magenta is red. With the mask unbound or both samplers reading the
    // same texture, green or blue would remain, or the result would be black.
    EXPECT_TRUE(program->setUniformTexture("u_mask", mask.get(), 1));
    auto q = quad(0, 0, 50, 50);
    renderer->addQuads(base.get(), program.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
    EXPECT_TRUE(near(pixel(25, 25), {255, 0, 0, 255})) << pixel(25, 25);
}


// The texture's white takes the light colour, its black the dark one, greys a mix; premultiplied
// textures (dark alpha 255) measure black against their own alpha, so transparent texels stay empty.
TEST_F(RendererTest, TwoColorTrianglesMixLightAndDark) {
    // The expected colours follow light * texel + dark * (1 - texel) for straight textures, then
    // scaled by alpha over black. Grey 128 gives green 100 * 0.5 + 40 * 0.5 = 70. For
    // premultiplied ones the dark share is alpha - texel, so half-transparent black gives blue 160
    // * 0.5 = 80.
    const Color4B light{200, 100, 0, 255};
    struct Case {
        const char* name;
        bool pma;
        Color4B texel, want;
    } cases[] = {
        {"straight black", false, {0, 0, 0, 255}, {0, 40, 160, 255}},
        {"straight white", false, {255, 255, 255, 255}, {200, 100, 0, 255}},
        {"straight grey", false, {128, 128, 128, 255}, {100, 70, 80, 255}},
        {"straight half-transparent black", false, {0, 0, 0, 128}, {0, 20, 80, 255}},
        {"premultiplied black", true, {0, 0, 0, 255}, {0, 40, 160, 255}},
        {"premultiplied half-transparent white", true, {128, 128, 128, 128}, {100, 50, 0, 255}},
        {"premultiplied half-transparent black", true, {0, 0, 0, 128}, {0, 20, 80, 255}},
        {"premultiplied transparent", true, {0, 0, 0, 0}, {0, 0, 0, 255}},
    };
    // Keeps the textures alive until the flush after the loop, since the draws are only queued
    // inside it.
    std::vector<RefPtr<Texture2D>> textures;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        textures.emplace_back(solidTexture(c.texel));
        // The dark colour's alpha is not an opacity here: 255 marks a premultiplied texture and 0
        // a straight one, and it has to agree with the blend function chosen below.
        const Color4B dark{0, 40, 160, uint8_t(c.pma ? 255 : 0)};
        const auto q = twoColorQuad(float(i) * 40.f, 0, 30, 30, light, dark);
        renderer->addTwoColorTriangles(
            textures.back().get(), nullptr,
            c.pma ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED, q.v, 4, q.indices, 6,
            Mat4::translation(0, 10));
    }
    renderer->flush();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Quads are 30 wide, start every 40 and are raised by 10, so x = i * 40 + 15, y = 25 is
        // the centre of quad i.
        const Color4B got = pixel(int(i) * 40 + 15, 25);
        EXPECT_TRUE(near(got, cases[i].want, 4)) << got;
    }
}

TEST_F(RendererTest, TwoColorBatchesSplitFromOneColourAndKeepSubmissionOrder) {
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 0};
    RefPtr<Texture2D> black = solidTexture({0, 0, 0, 255});
    // On a black texture only the dark colour shows, so these quads come out blue; red in a probe
    // would mean the two colours were swapped.
    const auto two = twoColorQuad(0, 0, 100, 100, red, blue);
    const auto one = quad(0, 0, 100, 100, {0, 255, 0, 255});
    const BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Two-colour, two-colour, one-colour, two-colour: the first two share a draw.
    renderer->addTwoColorTriangles(black.get(), nullptr, blend, two.v, 4, two.indices, 6, Mat4::IDENTITY);
    renderer->addTwoColorTriangles(black.get(), nullptr, blend, two.v, 4, two.indices, 6,
                                   Mat4::translation(100, 0));
    renderer->addQuads(nullptr, nullptr, blend, &one, 1, Mat4::translation(150, 0));
    renderer->addTwoColorTriangles(black.get(), nullptr, blend, two.v, 4, two.indices, 6,
                                   Mat4::translation(200, 0));
    renderer->flush();
    // Four quads in three draws, with 4 * 4 = 16 vertices. The two vertex layouts cannot share a
    // batch, and the last two-colour quad may not jump back over the one-colour quad to join the
    // first two.
    EXPECT_EQ(renderer->stats().drawCalls, 3u);
    EXPECT_EQ(renderer->stats().vertices, 16u);
    EXPECT_TRUE(near(pixel(50, 50), {0, 0, 255, 255})) << pixel(50, 50);
    EXPECT_TRUE(near(pixel(125, 50), {0, 0, 255, 255})) << pixel(125, 50);
    EXPECT_TRUE(near(pixel(175, 50), {0, 255, 0, 255}))
        << "one-colour over the second quad" << pixel(175, 50);
    EXPECT_TRUE(near(pixel(275, 50), {0, 0, 255, 255}))
        << "the last two-colour quad covers it" << pixel(275, 50);

    // A one-colour frame after a two-colour one draws as before; bad indices are refused alike.
    const uint16_t bad[6] = {0, 1, 2, 2, 1, 9};
    // Wipes the blue left at (50, 50), so black there afterwards shows that the mesh with index 9
    // was refused.
    renderer->clear(Color4F(0, 0, 0, 1));
    renderer->resetStats();
    renderer->addTwoColorTriangles(black.get(), nullptr, blend, two.v, 4, bad, 6, Mat4::IDENTITY);
    renderer->addQuads(nullptr, nullptr, blend, &one, 1, Mat4::translation(300, 0));
    renderer->flush();
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_TRUE(near(pixel(50, 50), {0, 0, 0, 255})) << pixel(50, 50);
    EXPECT_TRUE(near(pixel(350, 50), {0, 255, 0, 255})) << pixel(350, 50);
}

TEST_F(RendererTest, ProgramsThatDoNotBuildAreNull) {
    // Each broken source is paired with a standard one, so the null result comes from that one
    // stage. The file and cache lines below expect null as well, for a missing file and an unknown
    // name.
    EXPECT_FALSE(GLProgram::createWithSources(GLProgram::standardVertexSource(true), "void main() { oops }"));
    EXPECT_FALSE(GLProgram::createWithSources("void main() {", GLProgram::standardFragmentSource()));
    EXPECT_FALSE(GLProgram::createWithFragmentFile("/nonexistent/blur.fsh"));
    EXPECT_FALSE(GLProgramCache::instance().getProgram("no such program"));
    EXPECT_TRUE(GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_COLOR_NO_MVP));
}

TEST_F(RendererTest, BuiltInProgramsUseOnlyGlslEs100) {
    // The context here is ES 3; phones may have ES 2 only.
    for (bool mvp : {true, false}) {
        const std::string source = GLProgram::standardVertexSource(mvp);
        // A shader without a #version line is taken as GLSL ES 1.00, where inputs are declared
        // with attribute and varying; the in qualifier belongs to later versions.
        EXPECT_EQ(source.find("#version"), std::string::npos);
        EXPECT_EQ(source.find(" in "), std::string::npos);
    }
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES"), std::string::npos) << version;
}

TEST_F(RendererTest, TexturesRefuseEmptyAndHugeSizes) {
    // The refusal is about the size, not the null data: a 16 x 16 texture without data is created
    // further down.
    EXPECT_FALSE(Texture2D::createWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 0, 10));
    EXPECT_FALSE(Texture2D::createWithData(nullptr, Texture2D::PixelFormat::A8, 1 << 20, 4));
    Image empty;
    EXPECT_FALSE(Texture2D::createWithImage(empty));
    // The count is compared with its earlier value because other textures may be alive at this
    // point.
    const int before = Texture2D::liveCount();
    {
        RefPtr<Texture2D> t = Texture2D::createWithData(nullptr, Texture2D::PixelFormat::A8, 16, 16);
        ASSERT_TRUE(t);
        EXPECT_EQ(Texture2D::liveCount(), before + 1);
    }
}

TEST(DesktopGLTest, TheSameShadersDrawOnADesktopContext) {
    // Hosts fall back to desktop GL where GL ES is missing; GLSL ES 1.00 sources must build there.
    auto context = GLContext::createHeadless(64, 64, GLContext::Api::DESKTOP_GL);
    if (!context) GTEST_SKIP() << "no desktop GL through EGL here";
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.find("OpenGL ES"), std::string::npos) << version;
    {
        // The inner scope ends the renderer and the program while the context still exists.
        Renderer renderer;
        // One unit per pixel with the origin at the bottom left, so quad positions match the
        // coordinates given to readPixels.
        renderer.setProjection(Mat4::orthographic(0, 64, 0, 64, -1, 1));
        renderer.clear(Color4F(0, 0, 0, 1));
        const char* fragment = "precision mediump float;\nvarying lowp vec4 v_color;\nuniform float u_gain;\n"
                               "void main() { gl_FragColor = vec4(v_color.rgb * u_gain, 1.0); }\n";
        RefPtr<GLProgram> gain = GLProgram::createWithSources(GLProgram::standardVertexSource(true), fragment);
        ASSERT_TRUE(gain);
        gain->setUniform("u_gain", 0.5f);
        auto q = quad(0, 0, 32, 64, {255, 255, 255, 255});
        renderer.addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::IDENTITY);
        renderer.addQuads(nullptr, gain.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1, Mat4::translation(32, 0));
        // Needed before GLContext::readPixels, a static call that is not given this renderer and
        // so cannot flush its queue.
        renderer.flush();
        const auto left = GLContext::readPixels(10, 10, 1, 1);
        // White at half gain is 127.5, hence 128 with some tolerance. The left quad went through
        // the default program and stays at 255.
        const auto right = GLContext::readPixels(50, 10, 1, 1);
        EXPECT_EQ(left[0], 255);
        EXPECT_NEAR(right[0], 128, 2);
        EXPECT_TRUE(GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_ALPHA_TEST));
        EXPECT_TRUE(GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_TWO_COLOR));
    }
    // Pooled objects and cached programs hold names from this context. They have to go before it
    // does, or a later test could be handed a program that its own context does not know.
    AutoreleasePool::instance().clear();
    GLProgramCache::instance().clear();
}
