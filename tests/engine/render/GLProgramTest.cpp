/*
 * Loads shaders from files in a temporary asset folder, draws a plain red sprite with them and
 * reads the resulting colours back. The sprite's texture has a single colour, so a changed pixel
 * can be traced to the shader or its uniforms. Set-up writes the shader files before a test asks
 * for them by a name relative to the asset root. Other tests feed in sources that cannot compile
 * or link, and check how programs split batches and how the program cache finds, drops and clears
 * them.
 */
#include <gtest/gtest.h>

#include "AssetDir.h"
#include "RenderFixture.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};

// A vertex shader of our own that moves everything by a uniform offset (in pixels).
const char* const kShiftVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec2 u_shift;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * (a_position + vec4(u_shift, 0.0, 0.0));
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Shows u_rgb in mode 1 and the texture's grey in mode 2.
const char* const kModeFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_rgb;
uniform int u_mode;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord) * v_color;
    if (u_mode == 1) {
        gl_FragColor = vec4(u_rgb, 1.0);
    } else {
        float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
        gl_FragColor = vec4(grey, grey, grey, texel.a);
    }
}
)";
}  // namespace

class GLProgramTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // This has to stop the set-up on failure: with an empty folder path the writes that follow
        // would land relative to the working directory.
        ASSERT_TRUE(assets.ok());
        assets.write("shaders/shift.vsh", kShiftVertex);
        assets.write("shaders/mode.fsh", kModeFragment);
        // The vec3 assigned to the vec4 gl_FragColor is a type error, so the source is readable
        // but does not compile.
        assets.write("shaders/broken.fsh", "precision mediump float;\nvoid main() { gl_FragColor = vec3(1.0); }\n");
        red = blockTexture(40, 40, {{RED}});
    }

    Sprite* spriteAt(float x, float y, GLProgram* program) {
        Sprite* s = Sprite::createWithTexture(red.get());
        s->setPosition(x, y);
        // A null program leaves the sprite with the standard one, which the batching test relies
        // on.
        s->setGLProgram(program);
        return s;
    }

    AssetDir assets;
    RefPtr<Texture2D> red;
};

TEST_F(GLProgramTest, ProgramFromFilesTakesEveryKindOfUniformByName) {
    RefPtr<GLProgram> program = GLProgram::createWithFiles("shaders/shift.vsh", "shaders/mode.fsh");
    ASSERT_TRUE(program);
    // The result tells whether the program has a uniform of that name, so a misspelt name gives
    // false, as u_nothing does below.
    EXPECT_TRUE(program->setUniform("u_shift", Vec2(100, 50)));
    EXPECT_TRUE(program->setUniform("u_rgb", Vec3(0.f, 0.5f, 1.f)));
    EXPECT_TRUE(program->setUniformInt("u_mode", 1));
    EXPECT_FALSE(program->setUniform("u_nothing", Vec2(1, 1)));
    RefPtr<Sprite> sprite = spriteAt(200, 200, program.get());
    draw(sprite.get());
    EXPECT_TRUE(near(pixel(200, 200), BLACK)) << "moved away by u_shift: " << pixel(200, 200);
    // The sprite of 40 x 40 has moved by (100, 50), well clear of its old place. Mode 1 ignores
    // the texture and writes u_rgb, whose 0.5 becomes 127.5 of 255, rounded to 128.
    EXPECT_TRUE(near(pixel(300, 250), {0, 128, 255, 255})) << pixel(300, 250);

    // New values take effect on the next draw.
    program->setUniformInt("u_mode", 2);
    program->setUniform("u_shift", Vec2(0, 0));
    renderer->clear(Color4F(0, 0, 0, 1));
    draw(sprite.get());
    // Pure red weighs 0.299 in the grey sum, and 0.299 times 255 is about 76.
    EXPECT_TRUE(near(pixel(200, 200), {76, 76, 76, 255}, 3)) << "grey of red: " << pixel(200, 200);
}

TEST_F(GLProgramTest, FragmentFileWithTheStandardVertexShader) {
    // The same picture is expected with either value of the flag.
    for (bool withMVP : {false, true}) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<GLProgram> program = GLProgram::createWithFragmentFile("shaders/mode.fsh", withMVP);
        ASSERT_TRUE(program) << "with MVP " << withMVP;
        // Uniform values belong to one program object, so each newly created program needs its
        // own.
        program->setUniformInt("u_mode", 2);
        RefPtr<Sprite> sprite = spriteAt(100, 100, program.get());
        draw(sprite.get());
        EXPECT_TRUE(near(pixel(100, 100), {76, 76, 76, 255}, 3)) << "with MVP " << withMVP << ": " << pixel(100, 100);
    }
}

TEST_F(GLProgramTest, BadShaderFilesGiveNull) {
    EXPECT_FALSE(GLProgram::createWithFragmentFile("shaders/broken.fsh")) << "does not compile";
    EXPECT_FALSE(GLProgram::createWithFiles("shaders/shift.vsh", "shaders/missing.fsh"));
    // gl_FragColor does not exist in the vertex stage, so a source that compiles as a fragment
    // shader fails here.
    EXPECT_FALSE(GLProgram::createWithFiles("shaders/mode.fsh", "shaders/mode.fsh")) << "a fragment shader as vertex";
    EXPECT_FALSE(GLProgram::createWithFragmentFile("../shaders/mode.fsh")) << "names stay inside the asset root";
    // An empty file is no shader.
    assets.write("shaders/empty.fsh", "");
    EXPECT_FALSE(GLProgram::createWithFragmentFile("shaders/empty.fsh"));
    // Linking fails when the stages disagree on a varying's type.
    assets.write("shaders/mismatch.fsh",
                 "precision mediump float;\nvarying vec3 v_color;\nvoid main() { gl_FragColor = vec4(v_color, 1.0); }\n");
    // Both stages compile on their own, v_color being a vec4 in one and a vec3 in the other, so
    // this case gets past the compile check and reaches the link check.
    EXPECT_FALSE(GLProgram::createWithFragmentFile("shaders/mismatch.fsh"));
}

TEST_F(GLProgramTest, ProgramsSplitBatchesAndTheCacheKeepsThemByKey) {
    RefPtr<GLProgram> grey = GLProgram::createWithFragmentFile("shaders/mode.fsh", true);
    ASSERT_TRUE(grey);
    grey->setUniformInt("u_mode", 2);
    GLProgramCache::instance().addProgram(grey.get(), "grey");
    EXPECT_EQ(GLProgramCache::instance().getProgram("grey"), grey.get());

    RefPtr<Node> root = Node::create();
    root->addChild(spriteAt(50, 50, nullptr));
    root->addChild(spriteAt(100, 50, nullptr));
    root->addChild(spriteAt(150, 50, GLProgramCache::instance().getProgram("grey")));
    // The texture is the same throughout, so the program alone decides the batches: the first two
    // sprites share a call, the grey one needs its own, and this one cannot join the first two
    // without being drawn out of order.
    root->addChild(spriteAt(200, 50, GLProgramCache::instance().getProgram(GLProgramCache::POSITION_TEXTURE_COLOR)));
    renderer->resetStats();
    draw(root.get());
    EXPECT_EQ(renderer->stats().drawCalls, 3u) << "the standard program is the default one";
    EXPECT_TRUE(near(pixel(150, 50), {76, 76, 76, 255}, 3));
    EXPECT_TRUE(near(pixel(200, 50), RED));

    // The cache forgets the key, while the local RefPtr still holds the program.
    GLProgramCache::instance().removeProgram("grey");
    EXPECT_FALSE(GLProgramCache::instance().getProgram("grey"));
}

TEST_F(GLProgramTest, TheRendererOutlivesAClearedProgramCache) {
    RefPtr<Sprite> sprite = spriteAt(100, 100, nullptr);
    draw(sprite.get());
    GLProgramCache::instance().clear();
    // Clearing the target makes sure the red pixel comes from the second draw, the one made after
    // the cache was emptied.
    renderer->clear(Color4F(0, 0, 0, 1));
    draw(sprite.get());
    EXPECT_TRUE(near(pixel(100, 100), RED));
}
