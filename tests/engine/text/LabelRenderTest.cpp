/*
 * Draws labels through the renderer and reads pixels back to check colours, outline widths, edge
 * sharpness, clipping, batching and glyph reuse. The fixture makes the system font folder the
 * asset root, so fonts are named by relative path, and its teardown drops labels and atlas
 * textures while the GL context still exists. Many tests cut one pixel row through the letter "I",
 * turn it into a string of colour classes and measure the runs, whose order and lengths show bar
 * and outline. The character-map tests sample single pixels instead. The last test composes a
 * scene for the eye and saves it only when an environment variable names a folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "RenderFixture.h"
#include "ScopedAssetRoot.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/FontAtlasCache.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Texture2D.h"

using namespace engine;

namespace {

constexpr const char* FONT_ROOT = "/usr/share/fonts/truetype";
constexpr const char* LATIN = "dejavu/DejaVuSans.ttf";
constexpr const char* CJK = "arphic/ukai.ttc";

class LabelRenderTest : public RenderFixture {
protected:
    // The font check comes before the base set-up, so a skip leaves the context unset. TearDown
    // tests for exactly that and then has nothing to undo.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(FONT_ROOT) + "/" + LATIN) ||
            !std::filesystem::exists(std::string(FONT_ROOT) + "/" + CJK))
            GTEST_SKIP() << "needs fonts-dejavu-core and fonts-arphic-ukai";
        RenderFixture::SetUp();
        fonts.emplace(FONT_ROOT, std::vector<std::string>{});
    }
    void TearDown() override {
        if (!context) return;
        // The order matters: the pool lets go of the labels first, then the atlases give up their
        // textures while the context is alive, then the cache is emptied, and the base class ends
        // the context last.
        AutoreleasePool::instance().clear();
        FontAtlasCache::instance().releaseTextures();  // before the context goes
        FontAtlasCache::instance().clear();
        fonts.reset();
        RenderFixture::TearDown();
    }

    // Draws the node as a root under an identity transform, so its position is in the same
    // coordinates as the pixel reads. The flush is what lets a caller check draw-call counts
    // straight after this returns.
    void draw(Node* node) {
        node->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
    }

    // Classes of the pixels along row y from x0 to x1: 'k' background, 'f' fill, 'o' outline, '.'
    // anything between (edges).
    std::string scanRow(int y, int x0, int x1, Color4B fill, Color4B outline) {
        renderer->flush();
        const auto rgba = GLContext::readPixels(x0, y, x1 - x0, 1);
        std::string out;
        for (int i = 0; i < x1 - x0; ++i) {
            // Alpha is forced to 255, so what the framebuffer holds in that channel cannot affect
            // the match.
            const Color4B c{rgba[size_t(i) * 4], rgba[size_t(i) * 4 + 1], rgba[size_t(i) * 4 + 2], 255};
            // The order of the checks decides ties: fill comes before outline. A test without an
            // outline passes its fill colour twice, and then 'o' can never appear. The background
            // gets a tighter tolerance, 24 against 40, so dark edge pixels are less readily taken
            // for black.
            out += near(c, fill, 40)             ? 'f'
                   : near(c, outline, 40)        ? 'o'
                   : near(c, {0, 0, 0, 255}, 24) ? 'k'
                                                 : '.';
        }
        return out;
    }

    std::optional<test_support::ScopedAssetRoot> fonts;
};

// Runs of one class: "kkoofff" -> {(k,2), (o,2), (f,3)}.
std::vector<std::pair<char, int>> runs(const std::string& row) {
    // Order is kept and the lengths add up to the row's width, so entry i is the i-th band from
    // the left. An empty row gives an empty list.
    std::vector<std::pair<char, int>> out;
    for (char c : row) {
        if (!out.empty() && out.back().first == c)
            ++out.back().second;
        else
            out.push_back({c, 1});
    }
    return out;
}

// The runs without edge pixels: "kk.oo.ff" -> k o f.
std::vector<std::pair<char, int>> solidRuns(const std::string& row) {
    // Runs parted by an edge pixel are not joined again: "ff.ff" gives (f,2), (f,2). A gap inside
    // a bar therefore raises the number of runs, and the tests that check that number notice it.
    std::vector<std::pair<char, int>> out;
    for (auto r : runs(row))
        if (r.first != '.') out.push_back(r);
    return out;
}

TEST_F(LabelRenderTest, FillsGlyphsInTheTextColourInsideAnOutlineOfItsWidth) {
    const Color4B green{0, 255, 0, 255}, red{255, 0, 0, 255};
    // "I" in DejaVu Sans is one upright bar: across it we must see outline, fill, outline.
    Label* label = Label::createWithTTF("I", LATIN, 96.f);
    label->setTextColor(green);
    label->enableOutline(red, 5);
    label->setPosition(400, 240);
    draw(label);

    // The 120 pixels scanned are centred on the label's x of 400, wide enough to leave background
    // on both sides of the outlined bar.
    const auto row = solidRuns(scanRow(240, 340, 460, green, red));
    ASSERT_EQ(row.size(), 5u) << scanRow(240, 340, 460, green, red);
    EXPECT_EQ(row[0].first, 'k');
    EXPECT_EQ(row[1].first, 'o');
    EXPECT_EQ(row[2].first, 'f');
    EXPECT_EQ(row[3].first, 'o');
    EXPECT_EQ(row[4].first, 'k');
    // The bar of "I" in DejaVu Sans is 201/2048 em: 9.4 px at 96 px. The outline adds 5 px on each
    // side; edge pixels between classes take up to a pixel of each run.
    EXPECT_NEAR(row[2].second, 9, 1.5) << scanRow(240, 340, 460, green, red);
    // An outline of 5 px loses about half a pixel to its edges, hence 4.5. Runs are whole numbers,
    // so the tolerance of 1 accepts a length of 4 or 5.
    EXPECT_NEAR(row[1].second, 4.5, 1) << scanRow(240, 340, 460, green, red);
    EXPECT_NEAR(row[3].second, 4.5, 1) << scanRow(240, 340, 460, green, red);

    // The glyph stands inside the label's box; outside it there is nothing.
    const Rect box = label->getBoundingBox();
    // The cast drops the fraction, so adding 2 lands more than one pixel above the box: a top of
    // 300.7 gives row 302. That keeps the soft edge of the outline out of a row that must be pure
    // background.
    EXPECT_EQ(scanRow(int(box.getMaxY()) + 2, 300, 500, green, red), std::string(200, 'k'));
    EXPECT_EQ(scanRow(int(box.getMinY()) - 2, 300, 500, green, red), std::string(200, 'k'));
}

TEST_F(LabelRenderTest, WithoutOutlineEdgesBlendTheFillIntoTheBackground) {
    const Color4B yellow{255, 255, 0, 255};
    Label* label = Label::createWithTTF("I", LATIN, 96.f);
    label->setTextColor(yellow);
    label->setPosition(400, 240);
    draw(label);
    renderer->flush();
    // Sixty pixels centred on x 400, taken raw rather than as classes, because this test is about
    // the blended edge pixels that scanRow would reduce to '.'.
    const auto rgba = GLContext::readPixels(370, 240, 60, 1);
    int filled = 0;
    for (int i = 0; i < 60; ++i) {
        const int r = rgba[size_t(i) * 4], g = rgba[size_t(i) * 4 + 1], b = rgba[size_t(i) * 4 + 2];
        EXPECT_NEAR(r, g, 2) << i;  // edge pixels are darker yellow, never another hue
        EXPECT_LE(b, 2) << i;
        // Only nearly full pixels count as the bar; the partly covered ones at its sides fall
        // below 240.
        if (r > 240) ++filled;
    }
    EXPECT_NEAR(filled, 9, 1);  // the 9.4 px bar of "I"
}

TEST_F(LabelRenderTest, EdgesStaySharpAtAnySizeAndScale) {
    // The fields are made once at one size; a large size or a scaled node must not blur the edge.
    const Color4B yellow{255, 255, 0, 255};
    // Size times scale is 96 in each case (96 x 1, 24 x 4, 12 x 8), so one expected bar width
    // serves them all and only the sharpness could differ.
    struct Case {
        const char* what;
        float fontSize, scale;
    } cases[] = {
        {"96 px", 96.f, 1.f}, {"24 px scaled 4 times", 24.f, 4.f}, {"12 px scaled 8 times", 12.f, 8.f}};
    for (const Case& c : cases) {
        // The cases draw at the same spot, so without this clear the previous bar would still be
        // there and could hide a faulty one.
        renderer->clear(Color4F(0, 0, 0, 1));
        Label* label = Label::createWithTTF("I", LATIN, c.fontSize);
        label->setTextColor(yellow);
        label->setScale(c.scale);
        label->setPosition(400, 240);
        draw(label);
        const std::string row = scanRow(240, 370, 430, yellow, yellow);
        const auto all = runs(row);
        // Background, a ramp of at most two edge pixels, the bar of about 9.4 px, ramp, background.
        ASSERT_EQ(solidRuns(row).size(), 3u) << c.what << ": " << row;
        // The longest run of edge pixels is the width of the blur. A field stretched without
        // sharpening would show as a longer ramp.
        int ramp = 0;
        for (const auto& r : all)
            if (r.first == '.') ramp = std::max(ramp, r.second);
        EXPECT_LE(ramp, 2) << c.what << ": " << row;
        EXPECT_NEAR(solidRuns(row)[1].second, 9, 1.5) << c.what << ": " << row;
    }
}

TEST_F(LabelRenderTest, DrawsChineseInsideItsBoxTintedByColourAndOpacity) {
    TTFConfig config(CJK, 48.f, GlyphCollection::DYNAMIC, true, 0);
    Label* label = Label::createWithTTF(config, "\xE6\xAD\xA6\xE6\x9E\x97");  // 武林
    label->setPosition(400, 240);
    label->setColor(Color3B(255, 0, 0));  // white text tinted red
    label->setOpacity(128);
    draw(label);
    renderer->flush();
    const Rect box = label->getBoundingBox();
    // Two ideographs, each a full em of 48 px wide, make 96.
    EXPECT_NEAR(box.size.width, 96.f, 2.f);
    const auto rgba = GLContext::readPixels(300, 180, 200, 120);
    int ink = 0, strayInk = 0, maxRed = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * 200 + size_t(x)) * 4];
            // The centre of the pixel in world coordinates. Array row 0 is the top of the area, y
            // 299.5, and row 119 is the bottom, y 180.5; without the flip the box test below would
            // be mirrored.
            const float wx = 300.f + float(x) + 0.5f, wy = 180.f + float(119 - y) + 0.5f;  // rows top first
            // Very faint edge pixels are left out of the ink counts as well as the colour checks.
            if (p[0] < 20) continue;
            EXPECT_LE(p[1], 2);  // tinted: no green or blue at all
            EXPECT_LE(p[2], 2);
            maxRed = std::max(maxRed, int(p[0]));
            // One pixel of slack on each side allows for smoothed edges that straddle the box.
            const bool inside = wx >= box.getMinX() - 1 && wx <= box.getMaxX() + 1 &&
                                wy >= box.getMinY() - 1 && wy <= box.getMaxY() + 1;
            (inside ? ink : strayInk)++;
        }
    }
    EXPECT_GT(ink, 400);  // two ideographs' strokes
    EXPECT_EQ(strayInk, 0);
    EXPECT_NEAR(maxRed, 128, 4);  // half opacity over black
}

TEST_F(LabelRenderTest, SteadyLabelsCostNoFontWorkAndOneDrawCallEach) {
    Label* a = Label::createWithTTF("Score 100", LATIN, 24.f);
    Label* b = Label::createWithTTF("Time 00:15", LATIN, 18.f);
    a->setPosition(200, 200);
    b->setPosition(200, 300);
    // The test takes its own references, since the labels are used across several draws and string
    // changes; the two releases at the end balance them.
    a->retain();
    b->retain();
    // Resolving the name to its full path gives the key under which the labels' atlas is found, so
    // the count read here is the one their glyphs add to.
    auto atlas = FontAtlasCache::instance().getAtlas(FileUtils::getInstance()->fullPathForFilename(LATIN));
    ASSERT_TRUE(atlas);
    draw(a);
    draw(b);
    // The baseline is taken once both labels have drawn, so any later growth must come from glyphs
    // neither of them had.
    const uint64_t made = atlas->getRenderCount();
    for (int frame = 0; frame < 3; ++frame) {
        // Statistics are reset each frame, so the expected 2 is one call per label in that frame
        // and not a running total.
        renderer->resetStats();
        draw(a);
        draw(b);
        EXPECT_EQ(atlas->getRenderCount(), made);
        EXPECT_EQ(renderer->stats().drawCalls, 2u);
    }
    a->setString("Score 1000");  // known glyphs only
    draw(a);
    EXPECT_EQ(atlas->getRenderCount(), made);
    a->setString("Score 1000!?");  // two new ones
    draw(a);
    draw(b);
    EXPECT_EQ(atlas->getRenderCount(), made + 2);
    a->release();
    b->release();
}

TEST_F(LabelRenderTest, DifferentlyStyledLabelsShareOneDrawCallAndKeepTheirOwnColours) {
    // Each label's colours and outline travel with its vertices: one batch must not leak one
    // label's style into another's glyphs.
    struct Case {
        const char* what;
        Color4B fill, outline;
        int outlineWidth;
        uint8_t opacity;
    } cases[] = {
        {"green in red", {0, 255, 0, 255}, {255, 0, 0, 255}, 5, 255},
        {"yellow plain", {255, 255, 0, 255}, {255, 0, 255, 255}, 0, 255},
        {"blue in white at half opacity", {0, 0, 255, 255}, {255, 255, 255, 255}, 3, 128},
    };
    // The root holds the labels as children, which keeps the plain pointers in the vector valid
    // until the end of the test.
    RefPtr<Node> root = Node::create();
    std::vector<Label*> labels;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Label* label = Label::createWithTTF("I", LATIN, 96.f);
        label->setTextColor(cases[i].fill);
        // The plain case has an outline colour but a width of 0, so its outline is never enabled.
        // If magenta shows up around the yellow bar, a style has leaked from somewhere.
        if (cases[i].outlineWidth > 0) label->enableOutline(cases[i].outline, cases[i].outlineWidth);
        label->setOpacity(cases[i].opacity);
        label->setPosition(200.f + 200.f * float(i), 240);
        root->addChild(label);
        labels.push_back(label);
    }
    // Counting starts just before the draw, so the single call expected below has to cover all
    // three labels.
    renderer->resetStats();
    draw(root.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    if (const char* dir = std::getenv("ZOL_SCREENSHOT_DIR")) {
        const auto rgba = GLContext::readPixels(0, 0, W, H);
        EXPECT_TRUE(Image::savePNG(std::string(dir) + "/labels_batched.png", W, H, rgba.data()));
    }

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // On black. A faded fill lets the faded outline beneath it show through.
        const float a = float(c.opacity) / 255.f, under = c.outlineWidth > 0 ? (1.f - a) * a : 0.f;
        auto mix = [](uint8_t top, float topWeight, uint8_t bottom, float bottomWeight) {
            return uint8_t(std::lround(float(top) * topWeight + float(bottom) * bottomWeight));
        };
        // At full opacity the outline's weight is 0 and the fill keeps its own colour. For blue in
        // white at opacity 128, a is about 0.502 and the outline under the fill weighs about 0.25,
        // so the fill becomes (64, 64, 192) and the outline (128, 128, 128). Both stay far enough
        // apart for scanRow's tolerance of 40.
        const Color4B fill(mix(c.fill.r, a, c.outline.r, under), mix(c.fill.g, a, c.outline.g, under),
                           mix(c.fill.b, a, c.outline.b, under), 255);
        const Color4B outline(mix(c.outline.r, a, 0, 0), mix(c.outline.g, a, 0, 0), mix(c.outline.b, a, 0, 0),
                              255);
        const int x = int(labels[i]->getPositionX());
        // Labels stand 200 px apart and the scan reaches 40 px to each side, so a row holds the
        // classes of one label only.
        const std::string row = scanRow(240, x - 40, x + 40, fill, outline);
        std::string classes;
        for (auto r : solidRuns(row)) classes += r.first;
        EXPECT_EQ(classes, c.outlineWidth > 0 ? "kofok" : "kfk") << c.what << ": " << row;
        // The outline keeps its own width too; edge pixels take up to a pixel of it.
        if (c.outlineWidth > 0 && classes == "kofok") {
            // Half a pixel goes to the edges, as in the single-label test: a width of 3 expects
            // 2.5 and accepts runs of 2 or 3. The check on the classes above guarantees that run 1
            // exists and is the outline.
            EXPECT_NEAR(solidRuns(row)[1].second, c.outlineWidth - 0.5, 1) << c.what << ": " << row;
        }
    }
}

TEST_F(LabelRenderTest, AsAStencilWithAnAlphaThresholdALabelClipsToItsGlyphs) {
    // The stencil pass draws with the threshold program, which must see the field, not the quads.
    const Color4B red{255, 0, 0, 255};
    Label* stencil = Label::createWithTTF("I", LATIN, 96.f);
    RefPtr<ClippingNode> clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(400, 240);
    DrawNode* content = DrawNode::create();
    // The square covers x 300 to 500 once the clip node is placed at 400, which is wider than the
    // scan from 340 to 460. Background found in the scan can therefore only come from clipping.
    content->drawSolidRect({-100, -100}, {100, 100}, Color4F(1, 0, 0, 1));
    clip->addChild(content);
    draw(clip.get());
    const std::string row = scanRow(240, 340, 460, red, red);
    ASSERT_EQ(solidRuns(row).size(), 3u) << row;
    EXPECT_NEAR(solidRuns(row)[1].second, 9, 1.5) << row;  // the bar of "I", not its padded quad
}

// A character map of ten 8 x 10 cells, cell i in its own colour.
Texture2D* digitStrip() {
    std::vector<uint8_t> px(80 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 80; ++x) {
            uint8_t* p = &px[(size_t(y) * 80 + size_t(x)) * 4];
            const int cell = x / 8;
            // Red rises and green falls by 25 per cell: cell 0 is (0, 255, 100) and cell 9 is
            // (225, 30, 100). The colour under a sampled pixel thus tells which cell was drawn.
            p[0] = uint8_t(cell * 25);
            p[1] = uint8_t(255 - cell * 25);
            p[2] = 100;
            p[3] = 255;
        }
    return Texture2D::createWithData(px.data(), Texture2D::PixelFormat::RGBA8888, 80, 10);
}

Color4B cellColour(int cell) {
    // This repeats the formula that digitStrip paints with; the two have to change together.
    return {uint8_t(cell * 25), uint8_t(255 - cell * 25), 100, 255};
}

TEST_F(LabelRenderTest, CharMapLabelDrawsEachCharactersCell) {
    LabelAtlas* digits = LabelAtlas::createWithCharMap(digitStrip(), 8, 10, '0');
    ASSERT_TRUE(digits);
    digits->setString("3141");
    // Four characters of 8 px make the width of 32, and one cell makes the height.
    EXPECT_EQ(digits->getContentSize(), Size(32, 10));
    digits->setPosition(100, 100);
    renderer->resetStats();
    draw(digits);
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    const int expected[] = {3, 1, 4, 1};
    // Samples the middle of each cell, away from its borders: character 2 is read at x 100 + 16 +
    // 4 = 120.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(near(pixel(100 + i * 8 + 4, 105), cellColour(expected[i])))
            << i << " " << pixel(100 + i * 8 + 4, 105);

    // A character without a cell leaves its place empty; the tint multiplies the cells.
    renderer->clear(Color4F(0, 0, 0, 1));
    // With '0' as the first cell, 'x' falls at index 72, far past the ten cells. It yields no
    // quad, yet the '0' after it still stands in the third place, where x 120 samples it.
    digits->setString("9x0");
    digits->setColor(Color3B(255, 0, 255));
    draw(digits);
    EXPECT_EQ(digits->getQuads().size(), 2u);
    // The tint (255, 0, 255) removes green and leaves red and blue, so cell 9 turns from (225, 30,
    // 100) into (225, 0, 100), and cell 0 further down into (0, 0, 100).
    EXPECT_TRUE(near(pixel(104, 105), {225, 0, 100, 255})) << pixel(104, 105);
    EXPECT_TRUE(near(pixel(112, 105), {0, 0, 0, 255})) << pixel(112, 105);
    EXPECT_TRUE(near(pixel(120, 105), {0, 0, 100, 255})) << pixel(120, 105);
}

TEST_F(LabelRenderTest, CharMapLabelRefusesBadInput) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LabelAtlas::createWithCharMap("Number/none.png", 70, 90, '0'), nullptr);
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    // The cast selects the overload that takes a texture, as opposed to the one above that takes a
    // file name.
    EXPECT_EQ(LabelAtlas::createWithCharMap(static_cast<Texture2D*>(nullptr), 8, 10, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::createWithCharMap(digitStrip(), 0, 10, '0'), nullptr);
    // A cell of 11 px is taller than the 10 px strip, so not even one row of cells fits; the line
    // above covers a cell with no width.
    EXPECT_EQ(LabelAtlas::createWithCharMap(digitStrip(), 8, 11, '0'), nullptr);
}

// The picture a developer looks at: Chinese and English, outlines, wrapping and alignment.
// Written when ZOL_SCREENSHOT_DIR is set.
TEST_F(LabelRenderTest, Showcase) {
    renderer->clear(Color4F(0.93f, 0.89f, 0.80f, 1.f));  // warm paper
    RefPtr<Node> root = Node::create();
    // The shared base for the Chinese text. Title and body copy it and change only size and
    // outline width.
    TTFConfig game(CJK, 28.f, GlyphCollection::DYNAMIC, true, 0);

    TTFConfig title = game;
    title.fontSize = 44.f;
    title.outlineSize = 2;
    Label* t = Label::createWithTTF(title, "\xE6\xAD\xA6\xE6\x9E\x97\xE5\xA4\xA7\xE4\xBE\xA0 Wulin Hero");
    t->setTextColor({255, 225, 169, 255});
    // No width is given, so the outline keeps the one from the configuration, 2 here and 1 for the
    // paragraphs below.
    t->enableOutline(Color4B::BLACK);
    t->setPosition(400, 430);
    root->addChild(t);

    TTFConfig body = game;
    body.fontSize = 22.f;
    body.outlineSize = 1;
    // Chinese text as UTF-8 bytes without a single space, so wrapping has to break between
    // characters.
    const char* paragraph =
        "\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\xEF\xBC\x9A\xE9\xA3\x8E\xE8\xB5\xB7\xE4\xBA\x91\xE6\xB6\x8C"
        "\xE3\x80\x82\xE4\xBE\xA0\xE5\xAE\xA2\xE8\xA1\x8C\xE8\xB5\xB0\xE6\xB1\x9F\xE6\xB9\x96\xEF\xBC\x8C"
        "\xE4\xB8\x80\xE5\x89\x91\xE5\xAE\x9A\xE4\xB9\xBE\xE5\x9D\xA4\xE3\x80\x82";
    const TextHAlignment aligns[] = {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT};
    for (int i = 0; i < 3; ++i) {
        Label* p = Label::createWithTTF(body, paragraph, aligns[i], 220.f);
        p->setTextColor(Color4B::WHITE);
        p->enableOutline(Color4B::BLACK);
        // Columns are centred at x 140, 400 and 660. With lines of at most 220 px that leaves
        // about 40 px between neighbours.
        p->setPosition(140.f + 260.f * float(i), 320);
        root->addChild(p);
    }
    for (int i = 0; i < 3; ++i) {
        Label* e = Label::createWithTTF("The quick brown fox jumps over the lazy dog.", LATIN, 18.f, aligns[i],
                                        220.f);
        e->setTextColor({40, 30, 20, 255});
        e->setPosition(140.f + 260.f * float(i), 220);
        root->addChild(e);
    }
    Label* big = Label::createWithTTF("00:15", LATIN, 80.f);
    big->setTextColor({255, 0, 0, 255});
    big->enableOutline({255, 255, 255, 255}, 3);
    big->setPosition(200, 100);
    root->addChild(big);
    Label* small = Label::createWithTTF("\xE9\x87\x91\xE5\xB8\x81 x 1500  HP 99/100", CJK, 15.f);
    small->enableOutline(Color4B::BLACK, 1);
    small->setAnchorPoint({0.f, 0.5f});
    small->setPosition(20, 20);
    root->addChild(small);
    LabelAtlas* digits = LabelAtlas::createWithCharMap(digitStrip(), 8, 10, '0');
    digits->setString("0123456789");
    digits->setScale(3.f);
    digits->setAnchorPoint({0.5f, 0.5f});
    digits->setPosition(600, 100);
    root->addChild(digits);

    draw(root.get());
    EXPECT_GT(t->getContentSize().width, 300.f);
    // Child 0 is the title, so child 1 is the left-aligned paragraph. Adding a node before it
    // would make this check look at something else.
    EXPECT_GT(dynamic_cast<Label*>(root->getChildren()[1].get())->getStringNumLines(), 2);

    if (const char* dir = std::getenv("ZOL_SCREENSHOT_DIR")) {
        const auto rgba = GLContext::readPixels(0, 0, W, H);
        EXPECT_TRUE(Image::savePNG(std::string(dir) + "/labels.png", W, H, rgba.data()));
    }
}

}  // namespace
