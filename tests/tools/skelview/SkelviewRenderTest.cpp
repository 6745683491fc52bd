/*
 * Runs the viewer's path from file to picture on a headless GL context. SkeletonSource loads a
 * package or loose files, FrameRenderer sizes its cells with fit and then draws the animations,
 * and writeSheet puts the frames into one image. The cell size has to be settled before rendering,
 * because the sheet is laid out with it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrameRenderer.h"
#include "HeadlessGL.h"
#include "SkeletonSource.h"
#include "engine/GLContext.h"
#include "engine/Image.h"

namespace {

// The context is made anew for each test and must exist before a renderer is built on it.
class Skelview : public ::testing::Test {
protected:
    void SetUp() override {
        gl.emplace(64, 64);
        ASSERT_TRUE(gl->context) << "no headless GL context";
    }
    std::optional<test_support::HeadlessGL> gl;
};

// Allows a difference of up to 3 per channel and ignores alpha.
bool hasColour(const skelview::Frame& f, int r, int g, int b) {
    for (size_t i = 0; i + 3 < f.rgba.size(); i += 4)
        if (std::abs(f.rgba[i] - r) < 4 && std::abs(f.rgba[i + 1] - g) < 4 && std::abs(f.rgba[i + 2] - b) < 4)
            return true;
    return false;
}

}  // namespace

TEST_F(Skelview, DrawsAPackageIntoASheet) {
    std::string error;
    auto source = skelview::SkeletonSource::load(std::string(SKEL_TEST_DATA) + "/fighter.zol", "", 1.f, error);
    ASSERT_TRUE(source.data) << error;
    EXPECT_EQ(source.name, "fighter");
    skelview::FrameRenderer renderer(*gl->context, source.data, "", engine::Color4F(0, 0, 0, 1));
    renderer.fit({"idle", "walk"}, 4, 0.f, 8);
    // The walk carries the root 75 to the right in the sampled frames; everything drawn fits.
    EXPECT_GE(renderer.cellWidth(), 75 + 60);
    // The 16 is the margin of 8 on both sides.
    EXPECT_LE(renderer.cellWidth(), 75 + 70 + 16);
    std::vector<std::vector<skelview::Frame>> rows{renderer.render("idle", 4, 0.f), renderer.render("walk", 4, 0.f)};
    ASSERT_EQ(rows[1].size(), 4u);
    EXPECT_FLOAT_EQ(rows[1][3].time, 0.75f);
    EXPECT_TRUE(hasColour(rows[0][0], 40, 90, 220));   // body
    EXPECT_TRUE(hasColour(rows[1][2], 250, 210, 60));  // head
    // An animation the skeleton lacks gives no frames instead of an error.
    EXPECT_TRUE(renderer.render("fly", 4, 0.f).empty());

    const std::string path = std::string(SKEL_SHEET);
    ASSERT_TRUE(skelview::writeSheet(path, rows, renderer.cellWidth(), renderer.cellHeight()));
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithFile(path));
    // A one-pixel line runs around and between the cells, so four columns need five lines: 4 *
    // (width + 1) + 1.
    EXPECT_EQ(sheet.width(), 4 * (renderer.cellWidth() + 1) + 1);
    EXPECT_EQ(sheet.height(), 2 * (renderer.cellHeight() + 1) + 1);
}

TEST_F(Skelview, LoadsLooseFilesAndExplainsFailures) {
    std::string error;
    auto loose = skelview::SkeletonSource::load(std::string(SKEL_TEST_DATA) + "/fighter.json", "", 2.f, error);
    ASSERT_TRUE(loose.data) << error;
    // The scale of 2 passed to load is already part of the bone positions.
    EXPECT_FLOAT_EQ(loose.data->bones[0].x, 10.f);

    for (const char* bad : {"/no/such.zol", "/no/such.json"}) {
        // Cleared so that a message left from the previous load can't satisfy the check below.
        error.clear();
        auto missing = skelview::SkeletonSource::load(bad, "", 1.f, error);
        EXPECT_FALSE(missing.data);
        EXPECT_FALSE(error.empty());
    }
    // An atlas given in place of the one beside the JSON that does not exist.
    error.clear();
    auto notZip = skelview::SkeletonSource::load(std::string(SKEL_TEST_DATA) + "/fighter.json", "/no/such.atlas", 1.f, error);
    EXPECT_FALSE(notZip.data);
}
