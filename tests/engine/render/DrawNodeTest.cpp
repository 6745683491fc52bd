/*
 * Records primitive shapes in a DrawNode, renders them and compares chosen pixels with the
 * expected colour. Recording and drawing are separate steps: shapes add vertices to the node,
 * which stay there over repeated draws until it is cleared, and the vertex count shows what was
 * recorded without any rendering. Probes just inside and just outside each outline catch wrong
 * sizes, while the renderer's draw call statistics show that empty or invisible nodes submit
 * nothing. A last test applies the same checks to a plain colour layer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/DrawNode.h"
#include "engine/LayerColor.h"

using namespace engine;

namespace {
const Color4F RED_F(1, 0, 0, 1);
const Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};
}  // namespace

using DrawNodeTest = RenderFixture;

// One-unit lines are placed on pixel centres (x.5) so which pixels they cover is certain.

TEST_F(DrawNodeTest, ShapesCoverTheirPixelsAndNoOthers) {
    struct Case {
        const char* what;
        std::function<void(DrawNode*)> shape;
        // Outside points are chosen to catch the wrong shape as well as the wrong size. The dot's
        // (116, 116) is inside its bounding box but about 22.6 from the centre, beyond the radius
        // of 20. The ellipse, radius 40 scaled by 2 and 0.5, has half axes of 80 and 20, so (675,
        // 300) is in and (600, 325) is out.
        std::vector<Vec2> inside, outside;
    } cases[] = {
        {"dot", [](DrawNode* d) { d->drawDot({100, 100}, 20, RED_F); }, {{100, 100}, {115, 100}, {100, 85}},
         {{100, 125}, {116, 116}}},
        {"segment with round ends", [](DrawNode* d) { d->drawSegment({50, 200}, {150, 200}, 5, RED_F); },
         {{100, 200}, {100, 203}, {47, 200}, {153, 200}}, {{100, 208}, {40, 200}}},
        {"outlined rectangle", [](DrawNode* d) { d->drawRect({200.5f, 50.5f}, {300.5f, 150.5f}, RED_F); },
         {{250, 50}, {200, 100}, {300, 100}}, {{250, 100}, {250, 153}}},
        {"filled rectangle", [](DrawNode* d) { d->drawSolidRect({200, 200}, {260, 240}, RED_F); },
         {{201, 201}, {259, 239}, {230, 220}}, {{262, 220}, {230, 242}}},
        {"filled and bordered polygon",
         [](DrawNode* d) {
             // The fill is blue and inside points are judged by their red channel, so both inside
             // points sit on the red border along the bottom edge.
             const Vec2 tri[] = {{400, 50}, {500, 50}, {450, 150}};
             d->drawPolygon(tri, 3, Color4F(0, 0, 1, 1), 4, RED_F);
         },
         {{450, 50}, {400, 50}}, {{450, 160}, {390, 100}}},
        {"circle outline", [](DrawNode* d) { d->drawCircle({600, 100}, 40.5f, 0, 64, false, RED_F); },
         {{640, 100}, {600, 140}, {559, 99}}, {{600, 100}, {620, 100}, {645, 100}}},
        {"filled ellipse", [](DrawNode* d) { d->drawSolidCircle({600, 300}, 40, 0, 64, 2, 0.5f, RED_F); },
         {{600, 300}, {675, 300}, {600, 318}}, {{600, 325}, {685, 300}}},
        {"open polyline", [](DrawNode* d) {
             // Closing this line would draw a side from the last point back to the first, through
             // pixel (150, 425), which is therefore listed as outside.
             const Vec2 pts[] = {{100.5f, 400.5f}, {200.5f, 400.5f}, {200.5f, 450.5f}};
             d->drawPoly(pts, 3, false, RED_F);
         },
         {{150, 400}, {200, 425}}, {{150, 425}, {150, 412}}},
    };
    for (const Case& c : cases) {
        renderer->clear(Color4F(0, 0, 0, 1));
        RefPtr<DrawNode> node = DrawNode::create();
        c.shape(node.get());
        draw(node.get());
        for (const Vec2& p : c.inside) {
            const Color4B got = pixel(int(p.x), int(p.y));
            // Only the red channel is checked, with room below 255, so a pixel softened at a
            // shape's edge still passes; outside points have to be black.
            EXPECT_GT(got.r, 200) << c.what << " at " << p.x << "," << p.y << ": " << got;
        }
        for (const Vec2& p : c.outside)
            EXPECT_TRUE(near(pixel(int(p.x), int(p.y)), BLACK)) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(DrawNodeTest, PolygonFillIsUnderItsBorder) {
    RefPtr<DrawNode> node = DrawNode::create();
    const Vec2 square[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    // A border of 6 lies 3 to each side of the edge, so along the bottom it covers y 97 to 103.
    // Pixel (150, 101) is also within the fill, and its red shows which of the two is drawn last.
    node->drawPolygon(square, 4, Color4F(0, 0, 1, 1), 6, RED_F);
    draw(node.get());
    EXPECT_TRUE(near(pixel(150, 150), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(150, 101), RED)) << "the border over the fill";
    EXPECT_TRUE(near(pixel(150, 97), RED)) << "the border reaches outside by half its width";
}

TEST_F(DrawNodeTest, OpacityTransformAndClear) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSolidRect({0, 0}, {50, 50}, RED_F);
    node->setPosition(300, 300);
    node->setOpacity(128);
    draw(node.get());
    // Red at 128/255 over the opaque black target gives 128; the tolerance of 3 allows for
    // rounding.
    EXPECT_TRUE(near(pixel(325, 325), {128, 0, 0, 255}, 3)) << pixel(325, 325);
    EXPECT_TRUE(near(pixel(25, 25), BLACK)) << "drawn where the node is, not at the origin";

    const size_t vertices = node->getVertexCount();
    EXPECT_GT(vertices, 0u);
    node->clear();
    EXPECT_EQ(node->getVertexCount(), 0u);
    // The earlier draw has already been counted, so the statistics start again before checking
    // that an emptied node costs no draw call.
    renderer->resetStats();
    draw(node.get());
    EXPECT_EQ(renderer->stats().drawCalls, 0u);
}

TEST_F(DrawNodeTest, DegenerateShapesAddNothing) {
    RefPtr<DrawNode> node = DrawNode::create();
    // Each call here lacks something a shape needs: a positive radius, a length, a point array, or
    // at least three points or segments. The count is checked once at the end, so a single stray
    // vertex from one of them fails the test.
    node->drawDot({10, 10}, 0, RED_F);
    node->drawSegment({10, 10}, {20, 20}, -1, RED_F);
    node->drawLine({10, 10}, {10, 10}, RED_F);
    // The count says 5 although the array is null, so the pointer has to be checked before a point
    // is read.
    node->drawSolidPoly(nullptr, 5, RED_F);
    const Vec2 two[] = {{0, 0}, {1, 1}};
    node->drawSolidPoly(two, 2, RED_F);
    node->drawPolygon(two, 2, RED_F, 1, RED_F);
    node->drawCircle({0, 0}, 10, 0, 2, false, RED_F);
    node->drawSolidCircle({0, 0}, -3, 0, 20, RED_F);
    EXPECT_EQ(node->getVertexCount(), 0u);
}

TEST_F(DrawNodeTest, ManyShapesSpanSeveralSubmissions) {
    // More than one submission's worth of vertices (65535) still draws everything.
    RefPtr<DrawNode> node = DrawNode::create();
    // Two plain triangles a rectangle would already make 72,000 vertices. The strips stay below y
    // 10, so they cannot colour the pixel tested at (710, 410).
    for (int i = 0; i < 12000; ++i) node->drawSolidRect({float(i % 800), 0}, {float(i % 800) + 1, 10}, RED_F);
    node->drawSolidRect({700, 400}, {720, 420}, RED_F);
    EXPECT_GT(node->getVertexCount(), 65535u);
    draw(node.get());
    EXPECT_TRUE(near(pixel(710, 410), RED)) << "the last shape, past the first submission";
}

TEST_F(DrawNodeTest, LayerColorFillsItsRectangle) {
    RefPtr<LayerColor> layer = LayerColor::create(Color4B(0, 255, 0, 255), 200, 100);
    ASSERT_TRUE(layer);
    layer->setPosition(50, 60);
    draw(layer.get());
    // The layer's position is its lower left corner, so it covers x 50 to 250 and y 60 to 160. The
    // four probes lie within two pixels or so of those edges.
    EXPECT_TRUE(near(pixel(51, 61), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(248, 158), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(252, 100), BLACK));
    EXPECT_TRUE(near(pixel(100, 162), BLACK));
    layer->setOpacity(0);
    renderer->resetStats();
    draw(layer.get());
    EXPECT_EQ(renderer->stats().drawCalls, 0u);
}
