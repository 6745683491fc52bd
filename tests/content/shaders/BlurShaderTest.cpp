/*
 * Draws a half-black, half-white picture through the built blur shader on a headless GL context
 * and checks the pixels read back, along with the shader's source text and uniforms. The fixture
 * finds the built assets first, then makes the context, then the search paths by which the tests
 * load the shader under its bare file name. One helper does the drawing and returns a single row,
 * and the tests compare its values at the ends and around the edge. Without built shaders the
 * tests are skipped.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ContentAssets.h"
#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgram.h"
#include "engine/Mat4.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {

constexpr int SIZE = 64;

class BlurShader : public testing::Test {
protected:
    void SetUp() override {
        _dir = content_test::builtAssetDir("shader/blur.fsh");
        // The skip returns from SetUp, so both optionals stay empty; Google Test then does not run
        // the test body.
        if (_dir.empty())
            GTEST_SKIP() << "shaders are not built (ZOL_ASSET_DIR/shader/blur.fsh is missing)";
        _gl.emplace(SIZE, SIZE);
        ASSERT_TRUE(_gl->context);
        _assets.emplace(_dir, zol::assetSearchPaths());
    }

    // A picture black on the left half and white on the right, drawn through the blur with the
    // given uniforms; returns the red channel of the middle row.
    std::vector<int> blurredEdgeRow(float radius, float samples) {
        std::vector<uint8_t> pixels(size_t(SIZE) * SIZE * 4);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                uint8_t* p = pixels.data() + (size_t(y) * SIZE + size_t(x)) * 4;
                // Columns 0 to 31 are black and 32 to 63 white, so the edge lies between 31 and
                // 32.
                p[0] = p[1] = p[2] = x < SIZE / 2 ? 0 : 255;
                p[3] = 255;
            }
        engine::RefPtr<engine::Texture2D> texture(
            engine::Texture2D::createWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, SIZE, SIZE));
        EXPECT_TRUE(texture);
        // ASSERT macros need a function returning void, so failures here return an empty row,
        // which the callers' size check turns into a stop.
        if (!texture)
            return {};
        texture->setAntiAlias(false);
        // As the battle builds it: the standard vertex shader without model-view-projection.
        engine::RefPtr<engine::GLProgram> program(engine::GLProgram::createWithFragmentFile("blur.fsh", false));
        EXPECT_TRUE(program);
        if (!program)
            return {};
        EXPECT_TRUE(program->setUniform("resolution", engine::Vec2(float(SIZE), float(SIZE))));
        EXPECT_TRUE(program->setUniform("blurRadius", radius));
        EXPECT_TRUE(program->setUniform("sampleNum", samples));
        engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithTexture(texture.get()));
        sprite->setGLProgram(program.get());
        sprite->setPosition(SIZE / 2.f, SIZE / 2.f);

        _gl->context->bindFramebuffer();
        // The projection spans 0 to 64 both ways, one unit per pixel of the target.
        _gl->renderer->setProjection(engine::Mat4::orthographic(0, float(SIZE), 0, float(SIZE), -1, 1));
        // Red, because an undrawn pixel would then read 255 in the returned channel and fail the
        // check on the black side.
        _gl->renderer->clear(engine::Color4F(1, 0, 0, 1));
        sprite->visit(*_gl->renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        _gl->renderer->flush();
        auto rgba = engine::GLContext::readPixels(0, 0, SIZE, SIZE);
        std::vector<int> row;
        // Takes the first of each pixel's four bytes: column 5 of row 32 is at (32 * 64 + 5) * 4 =
        // 8212. The rows of the picture are all alike, so it does not matter from which end they
        // are counted.
        for (int x = 0; x < SIZE; ++x)
            row.push_back(rgba[(size_t(SIZE / 2) * SIZE + size_t(x)) * 4]);
        return row;
    }

    std::string _dir;
    std::optional<test_support::ScopedAssetRoot> _assets;
    std::optional<test_support::HeadlessGL> _gl;
};

}  // namespace

TEST_F(BlurShader, IsPlainGlslEs100AndLinksWithTheThreeUniformsThePauseSets) {
    const std::string source = engine::FileUtils::getInstance()->getStringFromFile("blur.fsh");
    ASSERT_FALSE(source.empty());
    // The test context is ES 3.2; phones may be ES 2 only, so nothing newer may slip in.
    EXPECT_EQ(source.find("#version 3"), std::string::npos);
    // The ES 1.00 call is texture2D(, which this search does not match.
    EXPECT_EQ(source.find("texture("), std::string::npos);
    engine::RefPtr<engine::GLProgram> program(engine::GLProgram::createWithFragmentFile("blur.fsh", false));
    ASSERT_TRUE(program);
    // GL reports -1 for a uniform the linked program does not use, so a name that is declared but
    // has no effect fails too.
    for (const char* name : {"resolution", "blurRadius", "sampleNum", "u_texture"})
        EXPECT_GE(program->getUniformLocation(name), 0) << name;
}

TEST_F(BlurShader, SoftensAHardEdgeAndKeepsFlatAreasAsTheyWere) {
    const auto row = blurredEdgeRow(10.f, 7.f);
    ASSERT_EQ(row.size(), size_t(SIZE));
    // Far from the edge the picture is unchanged (and every pixel was drawn: no clear colour).
    EXPECT_LE(row[4], 2);
    // Columns 4 and 59 are both 28 pixels from the nearest pixel of the other colour, well past
    // the radius of 10.
    EXPECT_GE(row[SIZE - 5], 253);
    // Across the edge the values climb gradually instead of jumping.
    EXPECT_GT(row[SIZE / 2 - 3], 20);
    EXPECT_LT(row[SIZE / 2 + 2], 235);
    // Compares neighbours from column 20 up to 44; a fall of 1 is let through for rounding.
    for (int x = SIZE / 2 - 12; x < SIZE / 2 + 12; ++x)
        EXPECT_LE(row[size_t(x)], row[size_t(x) + 1] + 1) << "at " << x;
    int largestStep = 0;
    for (int x = 0; x + 1 < SIZE; ++x)
        largestStep = std::max(largestStep, row[size_t(x) + 1] - row[size_t(x)]);
    // A hard edge would be one step of 255. With steps below 80 the climb from at most 2 to at
    // least 253 needs four or more.
    EXPECT_LT(largestStep, 80);
}

TEST_F(BlurShader, WithoutRadiusOrWithOneSampleLeavesThePictureSharp) {
    // Three ways to ask for no blur: zero radius, a single sample and a negative radius.
    for (auto [radius, samples] : {std::pair{0.f, 7.f}, std::pair{10.f, 1.f}, std::pair{-3.f, 7.f}}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius << " samples " << samples);
        const auto row = blurredEdgeRow(radius, samples);
        ASSERT_EQ(row.size(), size_t(SIZE));
        // Columns 31 and 32 touch the edge, so even a slight blur would show here first.
        EXPECT_LE(row[SIZE / 2 - 1], 2);
        EXPECT_GE(row[SIZE / 2], 253);
    }
}
