#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "RenderFixture.h"
#include "SkeletonTestUtil.h"
#include "engine/AutoreleasePool.h"
#include "engine/RenderTexture.h"
#include "engine/RuntimeAtlas.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "skel/Atlas.h"
#include "skel/SkeletonJson.h"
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

TEST_F(SkeletonNodeRender, NodesShareTheirDataWithWhoeverMadeIt) {
    std::shared_ptr<const skel::SkeletonData> data = skel::SkeletonJson::load(json, atlas);
    ASSERT_TRUE(data);
    std::weak_ptr<const skel::SkeletonData> watch = data;
    RefPtr<SkeletonNode> a(SkeletonNode::createWithData(data));
    RefPtr<SkeletonNode> b(SkeletonNode::createWithData(data));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(&a->data(), &b->data());
    data.reset();  // the maker lets go; the nodes and the atlas the data keeps stay
    engine::TextureCache::instance().removeAllTextures();
    a->setPosition(100, 100);
    for (int i = 0; i < 5; ++i) {
        a->update(1.f / 60);
        frame(a.get());
    }
    EXPECT_TRUE(near(pixel(100, 150), BLUE)) << pixel(100, 150);
    a = nullptr;
    EXPECT_FALSE(watch.expired());
    b = nullptr;
    engine::AutoreleasePool::instance().clear();
    EXPECT_TRUE(watch.expired());  // the last node took the data with it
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

namespace {

// An 8 x 4 image of four colours (red, green over blue, white), packed once upright and once
// turned by each of the packer's angles, counter-clockwise as the atlas format defines them
// (90 in the older keys, the others in the newer), beside a second page of one colour.
const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUEQ(0, 0, 255, 255), WHITE(255, 255, 255, 255);

Color4B quadrant(int x, int y) {  // image pixel, y down
    return y < 2 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUEQ : WHITE);
}

engine::Image packedPage() {
    constexpr int PW = 40, PH = 8;
    std::vector<uint8_t> px(PW * PH * 4, 0);
    auto put = [&](int px0, int py0, Color4B c) {
        uint8_t* p = px.data() + (size_t(py0) * PW + size_t(px0)) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const Color4B c = quadrant(x, y);
            put(x, y, c);                // upright at (0, 0), 8 x 4
            put(8 + y, 7 - x, c);        // 90: at (8, 0), 4 x 8; the image's right edge on top
            put(16 + 7 - x, 3 - y, c);   // 180: at (16, 0), 8 x 4
            put(28 + 3 - y, x, c);       // 270: at (28, 0), 4 x 8; the image's right edge below
        }
    engine::Image image;
    image.initWithRGBA(PW, PH, std::move(px));
    return image;
}

bool addPackedPages() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    engine::Image yellow;
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {YELLOW.r, YELLOW.g, YELLOW.b, YELLOW.a});
    return yellow.initWithRGBA(4, 4, std::move(px)) && cache.addImage(packedPage(), "packed.png") &&
           cache.addImage(yellow, "other.png");
}

constexpr const char* PACKED_ATLAS = R"(packed.png
size: 40, 8
filter: Nearest, Nearest
upright
  bounds: 0, 0, 8, 4
turned90
  rotate: true
  xy: 8, 0
  size: 8, 4
turned180
  bounds: 16, 0, 8, 4
  rotate: 180
turned270
  bounds: 28, 0, 8, 4
  rotate: 270

other.png
size: 4, 4
filter: Nearest, Nearest
solid
  bounds: 0, 0, 4, 4
)";

// One attachment per packing, 80 x 40 each, side by side at x = -350 + 100 * i; two meshes over
// turned images (the first with a linked mesh beside it); then the other page and the first page again.
std::string packedSkeleton() {
    const char* kinds[] = {"upright", "turned90", "turned180", "turned270",
                           "mesh90",  "mesh270",  "solid",     "again"};
    const char* paths[] = {"upright",  "turned90",  "turned180", "turned270",
                           "turned90", "turned270", "solid",     "upright"};
    std::ostringstream bones, slots, atts;
    bones << R"({"name":"root"})";
    for (int i = 0; i < 8; ++i) {
        const char* comma = i ? "," : "";
        bones << R"(,{"name":"b)" << i << R"(","parent":"root","x":)" << -350 + 100 * i << "}";
        slots << comma << R"({"name":")" << kinds[i] << R"(","bone":"b)" << i << R"(","attachment":"a"})";
        atts << comma << '"' << kinds[i] << R"(":{"a":{"path":")" << paths[i]
             << R"(","width":80,"height":40)";
        if (std::string_view(kinds[i]).starts_with("mesh"))
            atts << R"(,"type":"mesh","uvs":[0,1, 1,1, 1,0, 0,0],"triangles":[0,1,2, 2,3,0],"hull":4,)"
                 << R"("vertices":[-40,-20, 40,-20, 40,20, -40,20])";
        atts << "}";
        // A linked mesh on the first mesh's geometry, showing another packing of the image.
        if (i == 4) atts << R"(,"linked":{"type":"linkedmesh","parent":"a","path":"turned180"})";
        atts << "}";
    }
    std::ostringstream json;
    json << R"({"bones":[)" << bones.str() << R"(],"slots":[)" << slots.str()
         << R"(],"skins":[{"name":"default","attachments":{)" << atts.str() << "}}]}";
    return json.str();
}

}  // namespace

// Whatever way the packer turned an image, regions and meshes show it upright; a mirrored
// skeleton shows it mirrored, not missing (its triangles turn the other way round).
TEST_F(SkeletonNodeRender, PackedImagesDrawUprightAndMirror) {
    ASSERT_TRUE(addPackedPages());
    RefPtr<SkeletonNode> node(SkeletonNode::createWithText(packedSkeleton(), PACKED_ATLAS));
    ASSERT_TRUE(node);
    node->setPosition(400, 240);
    node->update(0.f);

    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "upright");
        node->skeleton().scaleX = mirrored ? -1.f : 1.f;
        node->update(0.f);
        frame(node.get());
        // First page, second page, first page again.
        EXPECT_EQ(node->lastBatchCount(), 3u);
        EXPECT_EQ(renderer->stats().drawCalls, 3u);
        const int side = mirrored ? -1 : 1;
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            const int cx = 400 + side * (-350 + 100 * i), cy = 240;
            if (i == 6) {
                EXPECT_TRUE(near(pixel(cx, cy), YELLOW)) << pixel(cx, cy);
                continue;
            }
            // Quadrant centres: left and right swap under the mirror.
            EXPECT_TRUE(near(pixel(cx - side * 20, cy + 10), RED)) << pixel(cx - side * 20, cy + 10);
            EXPECT_TRUE(near(pixel(cx + side * 20, cy + 10), GREEN)) << pixel(cx + side * 20, cy + 10);
            EXPECT_TRUE(near(pixel(cx - side * 20, cy - 10), BLUEQ)) << pixel(cx - side * 20, cy - 10);
            EXPECT_TRUE(near(pixel(cx + side * 20, cy - 10), WHITE)) << pixel(cx + side * 20, cy - 10);
        }
        if (!mirrored) {
            auto rgba = engine::GLContext::readPixels(0, 0, W, H);
            engine::Image::savePNG(SKEL_PACKED_SCREENSHOT, W, H, rgba.data());
        }
    }
    ASSERT_TRUE(node->setAttachment("mesh90", "linked"));
    node->skeleton().scaleX = 1.f;
    node->update(0.f);
    frame(node.get());
    const int cx = 400 + (-350 + 100 * 4), cy = 240;
    EXPECT_TRUE(near(pixel(cx - 20, cy + 10), RED)) << pixel(cx - 20, cy + 10);
    EXPECT_TRUE(near(pixel(cx + 20, cy + 10), GREEN)) << pixel(cx + 20, cy + 10);
    EXPECT_TRUE(near(pixel(cx - 20, cy - 10), BLUEQ)) << pixel(cx - 20, cy - 10);
    EXPECT_TRUE(near(pixel(cx + 20, cy - 10), WHITE)) << pixel(cx + 20, cy - 10);
}

// A clipping triangle over the lower-left half of the first square, ending at that square's slot:
// the second square is drawn whole.
TEST_F(SkeletonNodeRender, ClippingCutsTheSlotsUpToItsEndSlot) {
    ASSERT_TRUE(addPackedPages());
    const std::string skeleton = R"({"bones":[{"name":"root"},{"name":"l","parent":"root","x":-100},
        {"name":"r","parent":"root","x":100}],
        "slots":[{"name":"clip","bone":"root","attachment":"c"},{"name":"first","bone":"l","attachment":"sq"},
                 {"name":"second","bone":"r","attachment":"sq"}],
        "skins":[{"name":"default","attachments":{
          "clip":{"c":{"type":"clipping","end":"first","vertexCount":3,"vertices":[-140,-40, -60,-40, -140,40]}},
          "first":{"sq":{"path":"upright","width":80,"height":80}},
          "second":{"sq":{"path":"upright","width":80,"height":80}}}}]})";
    RefPtr<SkeletonNode> node(SkeletonNode::createWithText(skeleton, PACKED_ATLAS));
    ASSERT_TRUE(node);
    node->setPosition(400, 240);
    frame(node.get());
    EXPECT_EQ(node->lastBatchCount(), 1u);
    EXPECT_TRUE(near(pixel(300 - 30, 240 - 30), BLUEQ)) << pixel(270, 210);   // kept corner
    EXPECT_TRUE(near(pixel(300 + 30, 240 + 30), BLACK)) << pixel(330, 270);   // cut away
    EXPECT_TRUE(near(pixel(300 - 30, 240 + 25), RED)) << pixel(270, 265);     // inside, near the cut
    EXPECT_TRUE(near(pixel(300 + 25, 240 - 30), WHITE)) << pixel(325, 210);
    EXPECT_TRUE(near(pixel(500 + 30, 240 + 30), GREEN)) << pixel(530, 270);   // past the end slot
    // Along the cut's diagonal the kept part is a clean half: 80 x 80 / 2 pixels, give or take the edge.
    const int kept = 6400 - countNear(260, 200, 80, 80, BLACK, 8);
    EXPECT_NEAR(kept, 3200, 120);
    auto rgba = engine::GLContext::readPixels(0, 0, W, H);
    engine::Image::savePNG(SKEL_CLIP_SCREENSHOT, W, H, rgba.data());
}

namespace {

// A 32 x 8 page of four 8 x 8 blocks: black, white, grey and half-transparent white, stored
// straight or premultiplied. Attachment "sq" shows the page 160 x 40, a block per 40 pixels.
bool addTonePage(const std::string& name, bool pma) {
    const Color4B tones[4] = {{0, 0, 0, 255},
                              {255, 255, 255, 255},
                              {128, 128, 128, 255},
                              pma ? Color4B(128, 128, 128, 128) : Color4B(255, 255, 255, 128)};
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            const Color4B& c = tones[x / 8];
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    engine::Image image;
    return image.initWithRGBA(32, 8, std::move(px)) && engine::TextureCache::instance().addImage(image, name);
}

std::string toneAtlas(const std::string& page, bool pma) {
    return page + "\nsize: 32,8\nfilter: Nearest,Nearest\n" + (pma ? "pma: true\n" : "") +
           "sq\n  bounds: 0, 0, 32, 8\n";
}

// The screen centre of tone block i of an "sq" attachment centred at (cx, cy).
int blockX(int cx, int i) {
    return cx - 60 + 40 * i;
}

}  // namespace

// Light (200, 100, 0) on white, dark (0, 40, 160) on black, greys between; the same on straight
// and premultiplied pages, faded alike by the node's opacity.
TEST_F(SkeletonNodeRender, DarkColourTintsTheTexturesBlacks) {
    const std::string skeleton = R"({"bones":[{"name":"root"}],
        "slots":[{"name":"s","bone":"root","attachment":"sq","color":"c86400ff","dark":"0028a0"}],
        "skins":[{"name":"default","attachments":{"s":{"sq":{"width":160,"height":40}}}}]})";
    struct Case {
        bool pma;
        uint8_t opacity;
        Color4B black, white, grey, halfWhite;
    } cases[] = {
        {false, 255, {0, 40, 160, 255}, {200, 100, 0, 255}, {100, 70, 80, 255}, {100, 50, 0, 255}},
        {true, 255, {0, 40, 160, 255}, {200, 100, 0, 255}, {100, 70, 80, 255}, {100, 50, 0, 255}},
        {false, 128, {0, 20, 80, 255}, {100, 50, 0, 255}, {50, 35, 40, 255}, {50, 25, 0, 255}},
        {true, 128, {0, 20, 80, 255}, {100, 50, 0, 255}, {50, 35, 40, 255}, {50, 25, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pma ? "premultiplied" : "straight") + " opacity " +
                     std::to_string(c.opacity));
        const std::string page = c.pma ? "tones-pma.png" : "tones.png";
        ASSERT_TRUE(addTonePage(page, c.pma));
        RefPtr<SkeletonNode> node(SkeletonNode::createWithText(skeleton, toneAtlas(page, c.pma)));
        ASSERT_TRUE(node);
        node->setPosition(400, 240);
        node->setOpacity(c.opacity);
        frame(node.get());
        EXPECT_EQ(renderer->stats().drawCalls, 1u);
        EXPECT_EQ(node->lastTwoColorBatchCount(), 1u);
        const Color4B want[4] = {c.black, c.white, c.grey, c.halfWhite};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Color4B got = pixel(blockX(400, i), 240);
            EXPECT_TRUE(near(got, want[i], 4)) << got;
        }
    }
}

// Slots without a dark colour (or a black one) draw one-colour in one call; a dark colour on one
// slot turns its whole run two-colour, still one call, the other slots looking the same.
TEST_F(SkeletonNodeRender, OnlyRunsWithADarkColourDrawTwoColour) {
    ASSERT_TRUE(addTonePage("tones.png", false));
    const std::string skeleton = R"({"bones":[{"name":"root"},{"name":"up","parent":"root","y":60},
        {"name":"down","parent":"root","y":-60}],
        "slots":[{"name":"a","bone":"up","attachment":"sq"},{"name":"b","bone":"root","attachment":"sq","dark":"000000"},
                 {"name":"c","bone":"down","attachment":"sq"}],
        "skins":[{"name":"default","attachments":{"a":{"sq":{"width":160,"height":40}},
          "b":{"sq":{"width":160,"height":40}},"c":{"sq":{"width":160,"height":40}}}}]})";
    RefPtr<SkeletonNode> node(SkeletonNode::createWithText(skeleton, toneAtlas("tones.png", false)));
    ASSERT_TRUE(node);
    node->setPosition(400, 240);
    frame(node.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(node->lastTwoColorBatchCount(), 0u);
    Color4B before[3][4];
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 4; ++i) before[s][i] = pixel(blockX(400, i), 300 - 60 * s);
    EXPECT_TRUE(near(before[1][0], BLACK)) << before[1][0];
    EXPECT_TRUE(near(before[1][1], Color4B(255, 255, 255, 255))) << before[1][1];

    node->findSlot("b")->dark = engine::Color4F(1.f, 0.f, 0.f, 1.f);
    frame(node.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(node->lastBatchCount(), 1u);
    EXPECT_EQ(node->lastTwoColorBatchCount(), 1u);
    for (int s : {0, 2})
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::to_string(s) + "," + std::to_string(i));
            const Color4B got = pixel(blockX(400, i), 300 - 60 * s);
            EXPECT_TRUE(near(got, before[s][i], 1)) << got << " was " << before[s][i];
        }
    EXPECT_TRUE(near(pixel(blockX(400, 0), 240), Color4B(255, 0, 0, 255))) << pixel(blockX(400, 0), 240);
    EXPECT_TRUE(near(pixel(blockX(400, 2), 240), Color4B(255, 128, 128, 255))) << pixel(blockX(400, 2), 240);
}

// A twoColor timeline from black to red over one second: the page's black turns red, its white
// stays white.
TEST_F(SkeletonNodeRender, TwoColorTimelineMovesTheDarkColour) {
    ASSERT_TRUE(addTonePage("tones.png", false));
    const std::string skeleton = R"({"bones":[{"name":"root"}],
        "slots":[{"name":"s","bone":"root","attachment":"sq","dark":"000000"}],
        "skins":[{"name":"default","attachments":{"s":{"sq":{"width":160,"height":40}}}}],
        "animations":{"flash":{"slots":{"s":{"twoColor":[{"time":0,"light":"ffffffff","dark":"000000"},
          {"time":1,"light":"ffffffff","dark":"ff0000"}]}}}}})";
    RefPtr<SkeletonNode> node(SkeletonNode::createWithText(skeleton, toneAtlas("tones.png", false)));
    ASSERT_TRUE(node);
    node->setPosition(400, 240);
    ASSERT_TRUE(node->setAnimation(0, "flash", false));
    const int blackX = blockX(400, 0), whiteX = blockX(400, 1);
    for (auto [step, red] : {std::pair{0.f, 0}, {0.5f, 128}, {0.5f, 255}}) {
        SCOPED_TRACE(red);
        node->update(step);
        frame(node.get());
        EXPECT_TRUE(near(pixel(blackX, 240), Color4B(uint8_t(red), 0, 0, 255))) << pixel(blackX, 240);
        EXPECT_TRUE(near(pixel(whiteX, 240), Color4B(255, 255, 255, 255))) << pixel(whiteX, 240);
        if (red == 128) {
            auto rgba = engine::GLContext::readPixels(0, 0, W, H);
            engine::Image::savePNG(SKEL_TINT_SCREENSHOT, W, H, rgba.data());
        }
    }
}

// The fighter from a page packed into a shared atlas (behind another picture, so its regions move)
// draws the same pixels as from its own page, in the same batches.
TEST_F(SkeletonNodeRender, PackedPagesDrawTheSamePixels) {
    RefPtr<SkeletonNode> own = fighter(300, 100);
    ASSERT_TRUE(own);
    frame(own.get());
    const auto want = engine::GLContext::readPixels(0, 0, W, H);
    const uint32_t draws = renderer->stats().drawCalls;

    engine::Image page, other;
    ASSERT_TRUE(page.initWithFile(std::string(SKEL_TEST_DATA) + "/fighter.png"));
    ASSERT_TRUE(other.initWithRGBA(40, 30, std::vector<uint8_t>(40 * 30 * 4, 200)));
    engine::RuntimeAtlas shared(1024, 2);
    ASSERT_TRUE(shared.add(other, {{0, 0, 40, 30}}, true));
    auto packed = skel::Atlas::createPacked(atlas, {&page}, shared);
    ASSERT_TRUE(packed);
    const skel::AtlasPage& p = packed->pages()[0];
    EXPECT_EQ(p.width, 1024);
    EXPECT_EQ(shared.pageCount(), 1u);
    skel::SkeletonJson reader(packed.get());
    std::shared_ptr<const skel::SkeletonData> data = reader.readSkeletonData(json);
    ASSERT_TRUE(data);
    RefPtr<SkeletonNode> node(SkeletonNode::createWithData(data));
    ASSERT_TRUE(node);
    node->setPosition(300, 100);
    frame(node.get());
    const auto got = engine::GLContext::readPixels(0, 0, W, H);
    ASSERT_EQ(got.size(), want.size());
    int worst = 0, differing = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        const int d = std::abs(int(got[i]) - int(want[i]));
        worst = std::max(worst, d);
        differing += d > 2 ? 1 : 0;
    }
    EXPECT_LE(worst, 2) << differing << " channels differ";
    EXPECT_EQ(renderer->stats().drawCalls, draws);

    // A repeating page keeps a texture of its own, under its name.
    std::string repeating = atlas;
    const size_t at = repeating.find("repeat: none");
    ASSERT_NE(at, std::string::npos);
    repeating.replace(at, 12, "repeat: xy");
    engine::TextureCache::instance().removeTextureForKey("fighter.png");
    auto own2 = skel::Atlas::createPacked(repeating, {&page}, shared);
    ASSERT_TRUE(own2);
    EXPECT_EQ(own2->pages()[0].texture.get(), engine::TextureCache::instance().getTextureForKey("fighter.png"));
    EXPECT_EQ(own2->pages()[0].width, page.width());
}
