#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderFixture.h"
#include "SkeletonTestUtil.h"
#include "engine/RenderTexture.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonNode.h"

using engine::Color4B;
using engine::RefPtr;
using skel::SkeletonNode;

namespace {

const Color4B BLUE(40, 90, 220, 255);  // the body image, below a white collar
const Color4B YELLOW(250, 210, 60, 255);
const Color4B BLACK(0, 0, 0, 255);

class SkeletonNodeRender : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::Image page;
        ASSERT_TRUE(page.initWithFile(std::string(SKEL_TEST_DATA) + "/fighter.png"));
        ASSERT_TRUE(engine::TextureCache::instance().addImage(page, "fighter.png"));
        json = skeltest::fixture("fighter.json");
        atlas = skeltest::fixture("fighter.atlas");
    }
    void TearDown() override {
        engine::TextureCache::instance().removeAllTextures();
        RenderFixture::TearDown();
    }
    RefPtr<SkeletonNode> fighter(float x = 100, float y = 100) {
        RefPtr<SkeletonNode> node(SkeletonNode::createWithText(json, atlas));
        EXPECT_TRUE(node);
        if (node) node->setPosition(x, y);
        return node;
    }
    void frame(engine::Node* node) {
        renderer->clear(engine::Color4F(0, 0, 0, 1));
        renderer->resetStats();
        draw(node);
    }

    std::string json, atlas;
};

}  // namespace

// In skeleton space the body covers x -3..13, y 42..74 and the head y 74..90 (see the fixture).
TEST_F(SkeletonNodeRender, DrawsTheSetupPoseInTwoBatches) {
    RefPtr<SkeletonNode> node = fighter();
    ASSERT_TRUE(node);
    frame(node.get());
    // Body, head, arm and sword share page and blend; the additive glow is a second run.
    EXPECT_EQ(node->lastBatchCount(), 2u);
    EXPECT_EQ(renderer->stats().drawCalls, 2u);
    EXPECT_TRUE(near(pixel(100, 150), BLUE)) << pixel(100, 150);
    EXPECT_TRUE(near(pixel(105, 182), YELLOW)) << pixel(105, 182);
    EXPECT_TRUE(near(pixel(90, 150), BLACK)) << pixel(90, 150);
    EXPECT_TRUE(near(pixel(300, 300), BLACK));

    auto rgba = engine::GLContext::readPixels(0, 0, W, H);
    engine::Image::savePNG(SKEL_SCREENSHOT, W, H, rgba.data());
}

TEST_F(SkeletonNodeRender, SkinsTintAndOpacity) {
    RefPtr<SkeletonNode> node = fighter();
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->setSkin("red"));
    frame(node.get());
    EXPECT_TRUE(near(pixel(100, 150), Color4B(220, 40, 40, 255))) << pixel(100, 150);

    node->setSkin("default");
    node->setColor(engine::Color3B(255, 0, 0));
    frame(node.get());
    EXPECT_TRUE(near(pixel(100, 150), Color4B(40, 0, 0, 255))) << pixel(100, 150);
    EXPECT_TRUE(near(pixel(105, 182), Color4B(250, 0, 0, 255))) << pixel(105, 182);

    node->setColor(engine::Color3B::WHITE);
    node->setOpacity(128);
    frame(node.get());
    EXPECT_TRUE(near(pixel(100, 150), Color4B(20, 45, 110, 255), 4)) << pixel(100, 150);
}

TEST_F(SkeletonNodeRender, HonoursPremultipliedPages) {
    // A half-transparent white page: straight alpha shows it grey on black, premultiplied as white.
    engine::Image image;
    std::vector<uint8_t> px(8 * 8 * 4, 255);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 128;
    ASSERT_TRUE(image.initWithRGBA(8, 8, std::move(px)));
    ASSERT_TRUE(engine::TextureCache::instance().addImage(image, "half.png"));
    const std::string skeleton = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"sq"}],
        "skins":[{"name":"default","attachments":{"s":{"sq":{"width":40,"height":40}}}}]})";
    for (bool pma : {false, true}) {
        SCOPED_TRACE(pma);
        std::string atlasText = std::string("half.png\nsize: 8,8\nfilter: Nearest,Nearest\n") +
                                (pma ? "pma: true\n" : "") + "sq\n  bounds: 0, 0, 8, 8\n";
        RefPtr<SkeletonNode> node(SkeletonNode::createWithText(skeleton, atlasText));
        ASSERT_TRUE(node);
        node->setPosition(200, 200);
        frame(node.get());
        const int want = pma ? 255 : 128;
        EXPECT_TRUE(near(pixel(200, 200), Color4B(uint8_t(want), uint8_t(want), uint8_t(want), 255), 4))
            << pixel(200, 200);
    }
}

TEST_F(SkeletonNodeRender, AMissingPageGivesNoNode) {
    engine::TextureCache::instance().removeAllTextures();
    EXPECT_EQ(SkeletonNode::createWithText(json, atlas), nullptr);
    EXPECT_EQ(SkeletonNode::createWithText("not json", atlas), nullptr);
    EXPECT_EQ(SkeletonNode::createWithData(nullptr), nullptr);
    EXPECT_EQ(SkeletonNode::createWithFile("no/such.json", "no/such.atlas"), nullptr);
}

TEST_F(SkeletonNodeRender, UpdatesOnItsSchedulerAndHoldsAtTimeScaleZero) {
    RefPtr<SkeletonNode> node = fighter();
    ASSERT_TRUE(node);
    RefPtr<engine::Scheduler> scheduler(engine::Scheduler::create());
    node->setScheduler(scheduler.get());
    node->onEnter();
    ASSERT_TRUE(node->setAnimation(0, "walk", true));
    scheduler->update(0.5f);
    const skel::Bone& root = *node->findBone("root");
    EXPECT_NEAR(root.worldX, 55.f, 1e-3f);
    frame(node.get());
    EXPECT_TRUE(near(pixel(150, 150), BLUE)) << pixel(150, 150);
    EXPECT_TRUE(near(pixel(100, 150), BLACK)) << pixel(100, 150);

    node->setTimeScale(0.f);
    scheduler->update(0.3f);
    EXPECT_NEAR(root.worldX, 55.f, 1e-3f);
    frame(node.get());
    EXPECT_TRUE(near(pixel(150, 150), BLUE)) << pixel(150, 150);

    // Paused with its scheduler's target: no step.
    node->setTimeScale(1.f);
    scheduler->pauseTarget(node.get());
    scheduler->update(0.3f);
    EXPECT_NEAR(root.worldX, 55.f, 1e-3f);
    scheduler->resumeTarget(node.get());
    scheduler->update(0.25f);
    EXPECT_NEAR(root.worldX, 80.f, 1e-3f);
    node->onExit();
}

TEST_F(SkeletonNodeRender, RendersIntoARenderTexture) {
    RefPtr<SkeletonNode> node = fighter(40, 10);
    ASSERT_TRUE(node);
    RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(128, 128));
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 0, 0);
    target->renderNode(node.get());
    target->end();
    std::vector<uint8_t> rgba = target->readPixels();
    ASSERT_EQ(rgba.size(), size_t(128 * 128 * 4));
    auto at = [&](int x, int yUp) {
        const uint8_t* p = rgba.data() + (size_t(127 - yUp) * 128 + size_t(x)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(at(40, 60), BLUE)) << at(40, 60);   // body
    EXPECT_TRUE(near(at(45, 92), YELLOW)) << at(45, 92);  // head
    EXPECT_EQ(at(10, 10).a, 0);                            // untouched
}
