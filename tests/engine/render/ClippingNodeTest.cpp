/*
 * Renders small node trees with clipping nodes and reads single pixels or pixel counts back to
 * decide whether the stencil hid the right part. Two helpers build the shapes: one makes filled
 * squares that serve as stencil or content, the other a clip whose red content is far larger than
 * its stencil, so that both sides of the stencil edge can be probed. The tests share the fixture's
 * renderer and its render target, so loops clear the target before each case. Draw call counts,
 * too, are meaningful only after the statistics are reset.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLACK{0, 0, 0, 255};

// A filled square of half side `half` about (cx, cy) in the node's space.
DrawNode* square(float cx, float cy, float half, const Color4F& color = Color4F(1, 1, 1, 1)) {
    // Callers hand the returned pointer straight to a RefPtr, a parent or a clipping node, which
    // then holds it.
    DrawNode* node = DrawNode::create();
    node->drawSolidRect({cx - half, cy - half}, {cx + half, cy + half}, color);
    return node;
}

// A clipping node at (x, y) with a square stencil and a large red square of content.
ClippingNode* clipWithContent(float x, float y, float stencilX, float half, bool inverted) {
    // stencilX shifts only the stencil, in the clip's own space; the content stays centred on the
    // node.
    ClippingNode* clip = ClippingNode::create(square(stencilX, 0, half));
    clip->setPosition(x, y);
    clip->setInverted(inverted);
    clip->addChild(square(0, 0, 150, Color4F(1, 0, 0, 1)));
    return clip;
}
}  // namespace

using ClippingNodeTest = RenderFixture;

TEST_F(ClippingNodeTest, ContentShowsInsideTheStencilOrOutsideWhenInverted) {
    struct Case {
        bool inverted;
        Color4B inside, outside;
    } cases[] = {{false, RED, BLACK}, {true, BLACK, RED}};
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<ClippingNode> clip = clipWithContent(200, 200, 0, 50, c.inverted);
        draw(clip.get());
        EXPECT_TRUE(near(pixel(200, 200), c.inside)) << "inverted " << c.inverted << ": " << pixel(200, 200);
        // This point is 40 from the centre on both axes, near a corner of the stencil, so a round
        // or smaller stencil would fail here.
        EXPECT_TRUE(near(pixel(240, 160), c.inside)) << "inverted " << c.inverted;
        EXPECT_TRUE(near(pixel(300, 200), c.outside)) << "inverted " << c.inverted << ": " << pixel(300, 200);
        EXPECT_TRUE(near(pixel(200, 80), c.outside)) << "inverted " << c.inverted;
        EXPECT_TRUE(near(pixel(400, 200), BLACK)) << "beyond the content nothing is drawn";
        // Exactly the stencil's 100 x 100 pixels (or the content's rest) are red.
        const int red = countNear(50, 50, 300, 300, RED);
        // The counted window, 50 up to 350 on both axes, is precisely the content square of 200
        // plus or minus 150. Inverted, 90,000 content pixels minus 10,000 stencil pixels leave
        // 80,000 red.
        EXPECT_EQ(red, c.inverted ? 300 * 300 - 100 * 100 : 100 * 100) << "inverted " << c.inverted;
    }
}

TEST_F(ClippingNodeTest, NestedClipsIntersect) {
    // The outer square spans x 150..250; the inner one, shifted right, 200..300.
    struct Case {
        const char* what;
        bool innerInverted;
        // The three probes stand for the three regions along y 200: x 175 is in the outer square
        // only, 225 in both, and 275 in the inner one only.
        Color4B at175, at225, at275;
    } cases[] = {
        {"only the overlap shows", false, BLACK, RED, BLACK},
        {"inverted inner: the outer square minus the inner one", true, RED, BLACK, BLACK},
    };
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<ClippingNode> outer = ClippingNode::create(square(0, 0, 50));
        outer->setPosition(200, 200);
        outer->addChild(clipWithContent(0, 0, 50, 50, c.innerInverted));
        draw(outer.get());
        EXPECT_TRUE(near(pixel(175, 200), c.at175)) << c.what << ": " << pixel(175, 200);
        EXPECT_TRUE(near(pixel(225, 200), c.at225)) << c.what << ": " << pixel(225, 200);
        EXPECT_TRUE(near(pixel(275, 200), c.at275)) << c.what << ": " << pixel(275, 200);
        // The content reaches y 350 but both stencils end at y 250, so red at 260 would mean that
        // neither clip applied.
        EXPECT_TRUE(near(pixel(225, 260), BLACK)) << c.what << ": above both";
    }
}

TEST_F(ClippingNodeTest, ClippingEndsWithTheNodeAndSiblingsStartAfresh) {
    RefPtr<Node> root = Node::create();
    // An inverted clip leaves its stencil bit set almost everywhere; the next clip must not see it.
    root->addChild(clipWithContent(200, 200, 0, 30, true));
    // The stencil spans x 520 to 580 and the content 400 to 700, so the probe at 620 lies on
    // content that has to be hidden, while the one at 550 has to show.
    root->addChild(clipWithContent(550, 200, 0, 30, false));
    // This square, x 680 to 720 and y 380 to 420, lies outside both stencils and would vanish if
    // the second clip's test stayed switched on.
    root->addChild(square(700, 400, 20, Color4F(0, 1, 0, 1)));
    draw(root.get());
    EXPECT_TRUE(near(pixel(200, 200), BLACK));
    EXPECT_TRUE(near(pixel(280, 200), RED));
    EXPECT_TRUE(near(pixel(550, 200), RED)) << pixel(550, 200);
    EXPECT_TRUE(near(pixel(620, 200), BLACK)) << pixel(620, 200);
    EXPECT_TRUE(near(pixel(700, 400), GREEN)) << "a node after the clipping nodes draws unclipped";
}

TEST_F(ClippingNodeTest, AlphaThresholdCountsOnlyOpaqueStencilPixels) {
    // A 40 x 20 stencil sprite: opaque left half, transparent right half.
    RefPtr<Texture2D> halves = blockTexture(20, 20, {{{255, 255, 255, 255}, {255, 255, 255, 0}}});
    ASSERT_TRUE(halves);
    // The cases pin both ends of the range. At 1 even transparent texels count, so there is no
    // alpha test; at 0 a texel of alpha 0 is still left out, so alpha has to be above the
    // threshold, not equal to it.
    struct Case {
        float threshold;
        Color4B right;
    } cases[] = {{1.f, RED}, {0.5f, BLACK}, {0.f, BLACK}};
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        Sprite* stencil = Sprite::createWithTexture(halves.get());
        stencil->setScale(4);  // 160 x 80 about the clip's origin
        RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(300, 200);
        clip->addChild(square(0, 0, 150, Color4F(1, 0, 0, 1)));
        draw(clip.get());
        // The scaled stencil covers x 220 to 380 and y 160 to 240, with its halves meeting at 300.
        // The probes at 260 and 340 are therefore the middles of the opaque and transparent
        // halves.
        EXPECT_TRUE(near(pixel(260, 200), RED)) << "threshold " << c.threshold << ": " << pixel(260, 200);
        EXPECT_TRUE(near(pixel(340, 200), c.right)) << "threshold " << c.threshold << ": " << pixel(340, 200);
        EXPECT_TRUE(near(pixel(300, 260), BLACK)) << "above the stencil quad";
    }
}

TEST_F(ClippingNodeTest, StencilStepsSplitBatchesOfOneTexture) {
    RefPtr<Texture2D> texture = blockTexture(8, 8, {{RED}});
    RefPtr<Node> root = Node::create();
    auto sprite = [&](float x) {
        Sprite* s = Sprite::createWithTexture(texture.get());
        s->setPosition(x, 100);
        return s;
    };
    root->addChild(sprite(10));
    root->addChild(sprite(20));
    ClippingNode* clip = ClippingNode::create(square(0, 0, 100));
    clip->addChild(sprite(30));
    clip->addChild(sprite(40));
    root->addChild(clip);
    root->addChild(sprite(50));
    renderer->resetStats();
    draw(root.get());
    // Two sprites, the stencil shape, two clipped sprites, the last sprite.
    EXPECT_EQ(renderer->stats().drawCalls, 4u);
}

TEST_F(ClippingNodeTest, NestingBeyondEightLayersStillDraws) {
    RefPtr<ClippingNode> outer = ClippingNode::create(square(0, 0, 40));
    outer->setPosition(200, 200);
    Node* parent = outer.get();
    for (int i = 0; i < 11; ++i) {
        // With the outer node this makes 12 nested clips. The half sides grow from 60 to 110, so
        // the outermost stencil, with 40, is the smallest and alone decides what shows, however
        // the deeper layers are treated.
        ClippingNode* next = ClippingNode::create(square(0, 0, 60 + 5 * float(i)));
        parent->addChild(next);
        parent = next;
    }
    parent->addChild(square(0, 0, 150, Color4F(1, 0, 0, 1)));
    draw(outer.get());
    EXPECT_TRUE(near(pixel(200, 200), RED)) << pixel(200, 200);
    EXPECT_TRUE(near(pixel(300, 200), BLACK)) << "still inside the outer clip only";
    // The stencil is left in a clean state for what follows.
    RefPtr<DrawNode> after = square(600, 200, 20, Color4F(0, 1, 0, 1));
    // There is no clear before this draw, and the square lies far from the nested stencils, so it
    // appears only if stencil testing has ended.
    draw(after.get());
    EXPECT_TRUE(near(pixel(600, 200), GREEN)) << pixel(600, 200);
}

TEST_F(ClippingNodeTest, WithoutAStencilChildrenDrawUnclipped) {
    RefPtr<ClippingNode> clip = ClippingNode::create();
    clip->setPosition(200, 200);
    clip->addChild(square(0, 0, 50, Color4F(1, 0, 0, 1)));
    draw(clip.get());
    EXPECT_TRUE(near(pixel(240, 240), RED));
}
