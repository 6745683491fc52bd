/*
 * Loads small TMX maps, draws them offscreen and compares single pixels with the colours expected
 * there, so parsing, geometry, draw order and blending are checked together. The fixture sets up
 * the GL context before the asset root, and every test draws through it; two tests then point the
 * root at a temporary directory holding maps they write themselves. Pictures come back as RGBA
 * rows counted from the top, while nodes are placed from the bottom-left. Draw-call and quad
 * counts are read after a render, because they depend on what that render put in view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "HeadlessGL.h"
#include "ScopedAssetRoot.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "tmx/TMXTiledMap.h"

using engine::Color4B;
using tmx::TMXTiledMap;

namespace {

class TMXTiledMapRender : public testing::Test {
protected:
    void SetUp() override {
        // The largest picture asked for below is 256 x 256. The context must exist before a test
        // creates a map, since loading one makes textures.
        _gl.emplace(256, 256);
        ASSERT_TRUE(_gl->context);
        _assets.emplace(TMX_TEST_DATA, engine::FileUtils::getInstance()->getSearchPaths());
    }

    // The node drawn into a width x height framebuffer of design units over opaque black.
    std::vector<uint8_t> render(engine::Node& node, int width, int height) {
        std::vector<uint8_t> pixels = _gl->render(node, width, height);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_FALSE(pixels.empty()) << "the framebuffer did not take " << width << " x " << height;
        return pixels;
    }

    // The buffer holds four bytes per pixel, row after row, so width must be the one the picture
    // was rendered with. For x 8, y 2 in a 64-wide picture the offset is (2 x 64 + 8) x 4 = 544.
    static Color4B pixel(const std::vector<uint8_t>& rgba, int width, int x, int yFromTop) {
        const uint8_t* p = rgba.data() + (size_t(yFromTop) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::optional<test_support::HeadlessGL> _gl;
    // Declared after the GL context, so it is destroyed before it.
    std::optional<test_support::ScopedAssetRoot> _assets;
};

std::string describe(const Color4B& c) {
    std::ostringstream out;  // string concatenation trips a false -Wrestrict in GCC 12 at -O3
    // The channels are bytes, which a stream would print as characters without the casts. Alpha is
    // left out, as the comparison ignores it too.
    out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
    return out.str();
}

// Allows a difference of 2 in each colour channel for rounding in blending. Alpha is not compared,
// so a wrong alpha in the framebuffer goes unnoticed here.
bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

}  // namespace

TEST_F(TMXTiledMapRender, DrawsTilesFlipsImagesAndOpacityAtTheirCells) {
    TMXTiledMap* map = TMXTiledMap::create("maps/render.tmx");
    ASSERT_TRUE(map);
    engine::RefPtr<TMXTiledMap> hold(map);
    EXPECT_EQ(map->getContentSize(), engine::Size(64, 64));
    EXPECT_EQ(map->getMapSize(), engine::Size(4, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(16, 16));

    auto px = render(*map, 64, 64);
    // Backdrop, three textures of the ground layer, the half-transparent layer; the hidden layer
    // draws nothing.
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 5u);

    // GLASS is full red at half opacity over the grey backdrop: 255 x 0.5 + 128 x 0.5 is about 191
    // for red, and 128 x 0.5 = 64 for green and blue.
    const Color4B K{0, 0, 0, 255}, W{255, 255, 255, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255},
        B{0, 0, 255, 255}, GRAY{128, 128, 128, 255}, CRATE_TOP{160, 80, 0, 255}, CRATE{255, 160, 0, 255},
        LAMP{0, 255, 255, 255}, GLASS{191, 64, 64, 255};
    // Each cell's quadrants (top-left, top-right, bottom-left, bottom-right) as seen on screen.
    struct Cell {
        int col, row;
        Color4B q[4];
        const char* what;
    };
    // The flips follow from tile 4, which reads W R / G B. A horizontal flip swaps the columns (R
    // W / B G), a vertical one the rows (G B / W R), and a diagonal one exchanges top-right with
    // bottom-left (W G / R B). Horizontal and vertical together give the half turn, B G / R W. The
    // crate is two cells tall, so it shows in rows 2 and 3 of column 0.
    const Cell cells[] = {
        {0, 0, {R, R, R, R}, "tile 1"},
        {1, 0, {G, G, G, G}, "tile 2"},
        {2, 0, {K, K, K, K}, "empty, above the backdrop"},
        {3, 0, {W, R, G, B}, "tile 4"},
        {0, 1, {R, W, B, G}, "horizontal flip"},
        {1, 1, {G, B, W, R}, "vertical flip"},
        {2, 1, {W, G, R, B}, "diagonal flip"},
        {3, 1, {B, G, R, W}, "rotated half a turn"},
        {0, 2, {CRATE_TOP, CRATE_TOP, CRATE_TOP, CRATE_TOP}, "top of the tall crate"},
        {1, 2, {GRAY, GRAY, GRAY, GRAY}, "backdrop"},
        {0, 3, {CRATE, CRATE, CRATE, CRATE}, "bottom of the crate"},
        {1, 3, {B, B, B, B}, "tile 3"},
        {2, 3, {LAMP, LAMP, LAMP, LAMP}, "collection tile"},
        {3, 3, {GLASS, GLASS, GLASS, GLASS}, "half-transparent layer over the backdrop"},
    };
    for (const auto& cell : cells) {
        const int x0 = cell.col * 16, y0 = cell.row * 16;
        // Offsets 4 and 12 are the centres of a 16-pixel cell's 8-pixel quadrants, well away from
        // the edges. The order must match that of the expected colours; cell (3,0), for example,
        // is sampled at x 52 and 60.
        const int spots[4][2] = {{x0 + 4, y0 + 4}, {x0 + 12, y0 + 4}, {x0 + 4, y0 + 12}, {x0 + 12, y0 + 12}};
        for (int q = 0; q < 4; ++q) {
            Color4B got = pixel(px, 64, spots[q][0], spots[q][1]);
            EXPECT_TRUE(near(got, cell.q[q])) << cell.what << " quadrant " << q << ": " << describe(got)
                                              << " expected " << describe(cell.q[q]);
        }
    }
    // Tile edges stay inside the sheet's cells: no margin or spacing colour anywhere.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Color4B got = pixel(px, 64, x, y);
            // The sheet's margin and spacing are magenta, which no tile or backdrop of this map
            // uses. An ASSERT stops at the first bad pixel instead of reporting up to 4096 of
            // them.
            ASSERT_FALSE(got.r > 200 && got.g < 60 && got.b > 200) << "sheet spacing shows at " << x << "," << y;
        }

    const auto* spawn = map->getObjectGroup("spawnInfo");
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->objects.at(0).getProperty("y"), engine::Value(8.f));
    // Asking for a group the map does not have gives null, not an empty group.
    EXPECT_EQ(map->getObjectGroup("actArea"), nullptr);
}

TEST_F(TMXTiledMapRender, FollowsTheNodeTransformOpacityAndLayerVisibility) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/render.tmx"));
    ASSERT_TRUE(map);
    // At four times the size the 64-unit map exactly fills the 256-pixel frame, so a cell is 64
    // pixels wide and a quadrant 32.
    map->setScale(4.f);
    auto px = render(*map, 256, 256);
    // Saved before the colour checks, so the picture can be looked at when one of them fails.
    ASSERT_TRUE(engine::Image::savePNG(TMX_SCREENSHOT, 256, 256, px.data()));
    EXPECT_TRUE(near(pixel(px, 256, 8, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(px, 256, 255 - 8, 255 - 8), {191, 64, 64, 255}));
    // Scaled tiles stay sharp: the quadrants of the diagonal flip meet at the cell's middle, cells
    // meet at their edges, and no sheet spacing bleeds in.
    EXPECT_TRUE(near(pixel(px, 256, 128 + 31, 64 + 16), {255, 255, 255, 255}));
    // The diagonally flipped cell (2,1) starts at x 128, and its top half is white up to x 159 and
    // green from x 160. Sampling both sides of that line catches blurred filtering and an offset
    // of one pixel.
    EXPECT_TRUE(near(pixel(px, 256, 128 + 32, 64 + 16), {0, 255, 0, 255}));
    // x 127 is the last column of cell (1,1), whose vertical flip puts blue at the top right; x
    // 128 already belongs to the next cell.
    EXPECT_TRUE(near(pixel(px, 256, 127, 64 + 16), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(px, 256, 128, 64 + 16), {255, 255, 255, 255}));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            Color4B got = pixel(px, 256, x, y);
            ASSERT_FALSE(got.r > 200 && got.g < 60 && got.b > 200) << "sheet spacing shows at " << x << "," << y;
        }

    ASSERT_TRUE(map->setLayerVisible("ground", false));
    // The return value tells whether a layer of that name was found.
    EXPECT_FALSE(map->setLayerVisible("no such layer", false));
    map->setScale(1.f);
    map->setOpacity(128);
    px = render(*map, 64, 64);
    // Only the backdrop and the half-transparent layer are left; the ground layer's three draws
    // are gone.
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 2u);
    EXPECT_TRUE(near(pixel(px, 64, 8, 8), {0, 0, 0, 255}));
    // This spot lay under the crate's top while the ground was visible. Now the backdrop shows at
    // the node's opacity: 128 x 128 / 255 is about 64.
    EXPECT_TRUE(near(pixel(px, 64, 8, 40), {64, 64, 64, 255})) << describe(pixel(px, 64, 8, 40));
}

// A 16 x 32 tile with a diagonal flip becomes 32 x 16: it lies along the bottom row and runs into
// the next column. The one in column 0 covers x 0 to 31 and y 16 to 31, so the row above stays
// black. The one in column 3 covers x 48 to 79, past the map's edge at 64, which is why the frame
// is 96 wide. A plain vertical flip keeps the tile upright and two rows high.
TEST_F(TMXTiledMapRender, DiagonalFlipsTurnTallTilesOnTheirSide) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/flip-tall.tmx"));
    ASSERT_TRUE(map);
    // 64 x 32 map; the last tile turns out past its right edge, as in the editor.
    auto px = render(*map, 96, 32);
    const Color4B K{0, 0, 0, 255}, TOP{160, 80, 0, 255}, BOTTOM{255, 160, 0, 255};
    const struct {
        int x, y;  // y down from the top
        Color4B expected;
        const char* what;
    } spots[] = {
        {8, 24, TOP, "diagonal: the crate's top to the left"},
        {24, 24, BOTTOM, "diagonal: its bottom to the right, over the empty cell"},
        {8, 8, K, "diagonal: only one row high"},
        {24, 8, K, "diagonal: only one row high, next cell"},
        {40, 8, BOTTOM, "upside down: still two rows high"},
        {40, 24, TOP, "upside down: its top below"},
        {56, 24, BOTTOM, "a quarter turn clockwise: the bottom to the left"},
        {72, 24, TOP, "a quarter turn clockwise: the top to the right"},
        {56, 8, K, "a quarter turn: one row high"},
    };
    for (const auto& spot : spots) {
        const Color4B got = pixel(px, 96, spot.x, spot.y);
        EXPECT_TRUE(near(got, spot.expected)) << spot.what << ": " << describe(got) << " expected "
                                              << describe(spot.expected);
    }
}

TEST_F(TMXTiledMapRender, CollectionTilesShowOnlyTheirPartOfTheImage) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/subrect.tmx"));
    ASSERT_TRUE(map);
    auto px = render(*map, 32, 32);
    const Color4B K{0, 0, 0, 255}, TOP{160, 80, 0, 255}, BOTTOM{255, 160, 0, 255};
    // The left cell shows the picture's lower half and the right cell its upper half, so counting
    // the sub-rectangle's offset from the wrong end would swap the two colours.
    EXPECT_TRUE(near(pixel(px, 32, 8, 24), BOTTOM)) << describe(pixel(px, 32, 8, 24));
    EXPECT_TRUE(near(pixel(px, 32, 24, 24), TOP)) << describe(pixel(px, 32, 24, 24));
    // One cell high each, though the picture is two.
    EXPECT_TRUE(near(pixel(px, 32, 8, 8), K)) << describe(pixel(px, 32, 8, 8));
    EXPECT_TRUE(near(pixel(px, 32, 24, 8), K)) << describe(pixel(px, 32, 24, 8));
}

// One layer repeats sideways only (the band) and the other upwards and downwards only (the
// pillar). Spots inside, between and beyond the copies show where each one starts and is cut.
TEST_F(TMXTiledMapRender, RepeatedImageLayersFillTheMapAlongTheirAxesOnly) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/repeat.tmx"));
    ASSERT_TRUE(map);
    // Drawn into a frame larger than the map: repeats stop at the map's edges.
    auto px = render(*map, 96, 96);
    ASSERT_TRUE(engine::Image::savePNG(TMX_REPEAT_SCREENSHOT, 96, 96, px.data()));
    // One draw for each of the two image layers, however many copies it shows.
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 2u);
    const Color4B K{0, 0, 0, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255}, M{255, 0, 255, 255},
        LAMP{0, 255, 255, 255};
    // The map covers the frame's bottom-left 64 x 64; rows are counted from the frame's top.
    const int top = 96 - 64;
    // The band's copies start at x 10 and 48, so the image is 38 wide and another copy starts at
    // -28. Map x 3 is therefore image x 3 + 28 = 31, inside the second tile, and map x 8 is image
    // x 36, in the right margin. Likewise x 28 is image x 18, the spacing between the tiles, and x
    // 30 is image x 20, where the second tile begins.
    const struct {
        int x, y;  // in the map, y down from its top
        Color4B expected;
        const char* what;
    } spots[] = {
        {3, 5, G, "the copy cut at the map's left edge shows the image's right part"},
        {8, 5, M, "the image's right margin, just before the first whole copy at x 10"},
        {14, 5, R, "the first whole copy's first tile"},
        {30, 5, G, "its second tile"},
        {28, 5, M, "the sheet's spacing inside the copy"},
        {58, 5, R, "the next copy, starting at x 48"},
        {63, 12, R, "the last copy, cut at the map's right edge"},
        {30, 50, K, "the band does not repeat downwards"},
        {44, 2, LAMP, "the pillar repeats upwards from its offset"},
        {44, 30, LAMP, "the pillar, over the band"},
        {44, 63, LAMP, "the pillar's copy cut at the map's bottom"},
        {20, 60, K, "the pillar does not repeat sideways"},
        {70, 5, K, "nothing right of the map"},
        {44, -4, K, "nothing above the map"},
    };
    for (const auto& spot : spots) {
        // A spot with a negative y lies above the map: -4 becomes frame row 28, still inside the
        // picture.
        const Color4B got = pixel(px, 96, spot.x, top + spot.y);
        EXPECT_TRUE(near(got, spot.expected)) << spot.what << ": " << describe(got) << " expected "
                                              << describe(spot.expected);
    }
}

// Covers an image layer whose file does not exist, a tileset picture that is not an image, XML
// that breaks off, and a map file that does not exist. Each must give null and exactly one line on
// stderr, so a failure may not be reported again further up the call chain.
TEST_F(TMXTiledMapRender, MissingMapsAndImagesFailWithOneLogLine) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "tmx-node-assets";
    fs::create_directories(root / "maps");
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a map is loaded from it. Binary mode keeps the text byte for byte.
        std::ofstream(root / name, std::ios::binary) << text;
    };
    write("maps/fake.png", "not a picture");
    write("maps/missing-image.tmx", R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
        <imagelayer id="1" name="i"><image source="nothere.png" width="8" height="8"/></imagelayer></map>)");
    write("maps/bad-image.tmx", R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
        <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" tilecount="1" columns="1">
        <image source="fake.png" width="8" height="8"/></tileset>
        <layer id="1" name="l" width="1" height="1"><data encoding="csv">1</data></layer></map>)");
    write("maps/broken.tmx", "<map orientation=\"orthogonal\" width=\"1\"");
    // Replaces the root set by the fixture, so the names below resolve to the files just written.
    engine::FileUtils::getInstance()->setAssetRoot(root.string());
    for (const char* name : {"maps/missing-image.tmx", "maps/bad-image.tmx", "maps/broken.tmx", "maps/absent.tmx"}) {
        testing::internal::CaptureStderr();
        TMXTiledMap* map = TMXTiledMap::create(name);
        // gtest allows one stderr capture at a time, so each pass ends its own before the next
        // begins.
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(map, nullptr) << name;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << name << ": " << logged;
    }
    // A picture that could not be decoded must not leave an entry in the texture cache, where a
    // later lookup would find it.
    EXPECT_EQ(engine::TextureCache::instance().getTextureForKey("maps/fake.png"), nullptr);
    fs::remove_all(root);
}

namespace {

const Color4B K{0, 0, 0, 255}, W{255, 255, 255, 255}, R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255};

// A spot in a rendered picture (y down from its top) and the colour the editor shows there.
struct Spot {
    int x, y;
    Color4B expected;
    const char* what;
};

// Failures are not fatal, so one run reports every wrong spot. The width must be that of the
// rendered picture, as it sets the row length; coordinates are not checked against the buffer.
void expectSpots(const std::vector<uint8_t>& px, int width, std::initializer_list<Spot> spots) {
    for (const auto& spot : spots) {
        const uint8_t* p = px.data() + (size_t(spot.y) * width + spot.x) * 4;
        const Color4B got{p[0], p[1], p[2], p[3]};
        EXPECT_TRUE(near(got, spot.expected))
            << spot.what << " at " << spot.x << "," << spot.y << ": " << describe(got) << " expected "
            << describe(spot.expected);
    }
}

}  // namespace

// The expected colours below are what the editor's own renderer draws of these fixtures.
TEST_F(TMXTiledMapRender, TransparentColoursAreKeyedOutAndSheetsWithoutASizeTakeThePictures) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/keyed.tmx"));
    ASSERT_TRUE(map);
    // The sheet is 16 x 8, two 8-pixel tiles side by side, so x 1 and 5 below fall in the first
    // tile and x 9 in the second.
    EXPECT_EQ(map->getMapInfo().tilesets[0].imageSize, engine::Size(16, 8));
    auto px = render(*map, 16, 16);
    const Color4B GRAY{128, 128, 128, 255}, YELLOW{255, 255, 0, 255}, CYAN{0, 255, 255, 255},
        MAGENTA{255, 0, 255, 255};
    // One picture is used both with and without a key colour. The last spot fails if the keyed
    // pixels are handed to the tileset that has no key.
    expectSpots(px, 16, {
                            {1, 1, GRAY, "the key colour, as ff00ff, shows the backdrop"},
                            {5, 1, YELLOW, "the rest of the keyed tile"},
                            {9, 1, CYAN, "the sheet's second tile"},
                            {1, 9, GRAY, "the key colour, as #FF00FF"},
                            {5, 9, YELLOW, "the rest of that tile"},
                            {9, 9, MAGENTA, "the same picture without a key keeps its colour"},
                        });
}

// The four 16-pixel cells are, from the left, untinted, tinted #ff8080, half-alpha white inside a
// green group, and yellow inside a green group. Tints multiply per channel: yellow (1,1,0) times
// green (0,1,0) leaves only green, so white turns green while red and blue turn black.
TEST_F(TMXTiledMapRender, LayerTintsMultiplyTheirTilesWithTheirGroups) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/tint.tmx"));
    ASSERT_TRUE(map);
    auto px = render(*map, 64, 16);
    // Each cell shows tile 4: white, red, green and blue quadrants.
    expectSpots(px, 64, {
                            {4, 4, W, "untinted white"},
                            {12, 12, B, "untinted blue"},
                            {20, 4, {255, 128, 128, 255}, "#ff8080 on white"},
                            {28, 4, R, "#ff8080 on red"},
                            {20, 12, {0, 128, 0, 255}, "#ff8080 on green"},
                            {28, 12, {0, 0, 128, 255}, "#ff8080 on blue"},
                            // A tint's alpha scales colour and coverage: 255 x 0.5 x 0.5 over black.
                            {36, 4, {0, 64, 0, 255}, "half-alpha white in a green group"},
                            {44, 4, K, "half-alpha white in a green group, on red"},
                            {36, 12, {0, 64, 0, 255}, "half-alpha white in a green group, on green"},
                            {52, 4, G, "yellow in a green group on white"},
                            {60, 4, K, "yellow in a green group on red"},
                            {60, 12, K, "yellow in a green group on blue"},
                        });
    // The node's own colour still multiplies on top.
    map->setColor({255, 0, 0});
    px = render(*map, 64, 16);
    // Red times the untinted white stays red. The second spot was (0,128,0), which has no red to
    // keep, so it turns black.
    expectSpots(px, 64, {{4, 4, R, "white under a red node"}, {20, 12, K, "green under a red node"}});
}

// The frames change at 100 and 300 ms and the cycle restarts at 350 ms. The cell and the tile
// object share the animation and must stay in step.
TEST_F(TMXTiledMapRender, AnimatedTilesShowEachFrameForItsDuration) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/animated.tmx"));
    ASSERT_TRUE(map);
    // Frames: tile 1 (red) 100 ms, tile 2 (green) 200 ms, tile 4 (quadrants) 50 ms; a tile object
    // of the same tile plays along.
    const struct {
        float step;  // seconds of update before the picture
        Color4B cell, object;
        const char* what;
    } steps[] = {
        {0.f, R, R, "first frame"},
        {0.05f, R, R, "still the first frame"},
        {0.05f, G, G, "second frame after 100 ms"},
        {0.199f, G, G, "second frame for its 200 ms"},
        {0.002f, W, W, "third frame (its white quadrant)"},
        {0.05f, R, R, "round again after 350 ms"},
    };
    // The steps add up because one map is updated throughout: 0, 50, 100, 299, 301 and 351 ms. At
    // exactly 100 ms the next frame must already show, 299 and 301 enclose the second change, and
    // 351 is 1 ms into the second round.
    for (const auto& step : steps) {
        map->update(step.step);
        auto px = render(*map, 48, 16);
        // Both animated spots lie in a top-left quadrant, which is white in tile 4. The tile in
        // the middle has no animation and must stay blue at every step.
        expectSpots(px, 48, {{4, 4, step.cell, step.what}, {24, 8, B, "a still tile"}, {36, 4, step.object, step.what}});
    }
}

TEST_F(TMXTiledMapRender, TileObjectsDrawAtTheirPlaceSizedFlippedAndInTheirGroupsOrder) {
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/tileobjects.tmx"));
    ASSERT_TRUE(map);
    auto px = render(*map, 64, 48);
    ASSERT_TRUE(engine::Image::savePNG(TMX_OBJECTS_SCREENSHOT, 64, 48, px.data()));
    // An object's x, y is its bottom-left corner, so the 16-pixel tiles sampled at y 20 and 28
    // stand on y 32 and reach up to y 16. The flipped objects are tile 4 (W R / G B) with its
    // columns or rows swapped.
    expectSpots(px, 64, {
                            {4, 20, W, "plain: its bottom-left corner at the object's x, y"},
                            {12, 20, R, "plain, top right"},
                            {4, 28, G, "plain, bottom left"},
                            {12, 28, B, "plain, bottom right"},
                            {20, 20, R, "mirrored: red to the left"},
                            {28, 20, W, "mirrored: white to the right"},
                            {20, 28, B, "mirrored: blue bottom left"},
                            {36, 20, G, "upside down: green on top"},
                            {36, 28, W, "upside down: white below"},
                            {8, 40, R, "stretched to 32 wide"},
                            {24, 40, R, "stretched, second half"},
                            {40, 40, K, "a hidden object draws nothing"},
                            {56, 4, B, "top-down order: the lower object over the higher"},
                            {56, 12, B, "top-down order, lower half"},
                            {56, 40, R, "the layer after the group covers its object"},
                            {4, 4, K, "nothing above the objects"},
                        });
}

TEST_F(TMXTiledMapRender, ZstdLayersDrawAsTheOtherEncodings) {
    engine::RefPtr<TMXTiledMap> zstd(TMXTiledMap::create("maps/zstd.tmx"));
    engine::RefPtr<TMXTiledMap> plain(TMXTiledMap::create("maps/base64.tmx"));
    ASSERT_TRUE(zstd);
    ASSERT_TRUE(plain);
    const auto a = render(*zstd, 64, 48);
    const auto b = render(*plain, 64, 48);
    EXPECT_EQ(a, b);
    // Equal buffers alone would also pass if both maps drew nothing, so two known tiles are
    // checked as well.
    expectSpots(a, 64, {{4, 4, R, "tile 1"}, {20, 4, G, "tile 2"}});
}

TEST_F(TMXTiledMapRender, GidsNoTilesetHoldsAreLeftEmptyWithOneLogLine) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / "tmx-bad-gid";
    fs::create_directories(root / "maps");
    // Overwriting lets the test run again when an aborted run has left its directory behind;
    // without it the copy would throw.
    fs::copy_file(fs::path(TMX_TEST_DATA) / "images/tiles.png", root / "maps/tiles.png",
                  fs::copy_options::overwrite_existing);
    // Tiles 1 to 4 exist; 9 and 77 are past the sheet, also as a tile object.
    std::ofstream(root / "maps/bad-gid.tmx") << R"(<map orientation="orthogonal" width="4" height="1" tilewidth="16" tileheight="16">
        <tileset firstgid="1" name="t" tilewidth="16" tileheight="16" spacing="2" margin="2" tilecount="4" columns="2">
        <image source="tiles.png" width="38" height="38"/></tileset>
        <layer id="1" name="ground" width="4" height="1"><data encoding="csv">1,9,2,77</data></layer>
        <objectgroup id="2" name="props"><object id="3" gid="9" x="0" y="16"/></objectgroup></map>)";
    engine::FileUtils::getInstance()->setAssetRoot(root.string());
    // Only the loading is captured, so the message has to appear then and not at the first draw.
    testing::internal::CaptureStderr();
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/bad-gid.tmx"));
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(map);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("maps/bad-gid.tmx"), std::string::npos) << logged;
    // The single line names the first gid that no tileset holds and counts all the places left
    // empty: 9 and 77 in the layer plus the object's 9 make three.
    EXPECT_NE(logged.find("gid 9"), std::string::npos) << logged;
    EXPECT_NE(logged.find("3 tile"), std::string::npos) << logged;
    auto px = render(*map, 64, 16);
    expectSpots(px, 64, {{8, 8, R, "tile 1"}, {24, 8, K, "gid 9 left empty"}, {40, 8, G, "tile 2"},
                         {56, 8, K, "gid 77 left empty"}});
    // Only tiles 1 and 2 have geometry; the bad gids are left out, not drawn as invisible quads.
    EXPECT_EQ(map->getQuadCount(), 2u);
    fs::remove_all(root);
}

// The quad count shows how much geometry exists at a given moment. It follows the view in both
// directions: it grows as tiles come into sight and shrinks when their chunks leave it.
TEST_F(TMXTiledMapRender, BigSparseMapsBuildGeometryOnlyForTheTilesInView) {
    // 2048 x 1024 cells (32768 x 16384 px) holding three tiles: two at the bottom-left, one top-right.
    engine::RefPtr<TMXTiledMap> map(TMXTiledMap::create("maps/sparse.tmx"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getQuadCount(), 0u) << "nothing is built before it is seen";
    auto px = render(*map, 64, 64);
    EXPECT_EQ(map->getQuadCount(), 2u);
    // Both tiles go out in a single draw.
    EXPECT_EQ(_gl->renderer->stats().drawCalls, 1u);
    expectSpots(px, 64, {{8, 56, R, "the bottom-left tile"}, {24, 56, G, "its neighbour"}});

    // Scrolled to the top-right corner: the first chunks go, the one in view is built.
    const engine::Size size = map->getContentSize();
    // Moves the map by 64 - 32768 = -32704 and 64 - 16384 = -16320, which puts its top-right
    // corner on the frame's.
    map->setPosition({64 - size.width, 64 - size.height});
    px = render(*map, 64, 64);
    // One quad, not three: the two built for the first view have been released.
    EXPECT_EQ(map->getQuadCount(), 1u);
    expectSpots(px, 64, {{56, 8, B, "the top-right tile"}, {8, 56, K, "empty map"}});

    // Zoomed out far enough to see the whole map, every tile is built, still no empty cell.
    map->setPosition({0, 0});
    // 64 / 32768 is 1/512, so the whole map fits into 64 x 32 pixels. A tile is then 1/32 of a
    // pixel wide, too small to check by colour, so only the quads are counted.
    map->setScale(64.f / size.width);
    render(*map, 64, 64);
    EXPECT_EQ(map->getQuadCount(), 3u);
}
