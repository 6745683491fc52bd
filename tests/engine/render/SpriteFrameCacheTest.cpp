/*
 * Loads sprite sheets described by plist text into SpriteFrameCache, then checks the stored frames
 * and the pixels of sprites made from them. Small builders compose the plist, the fixture puts a
 * 40 x 20 PNG into an asset folder, and the tests write their plists beside it and load them by
 * name or from memory. Both caches are singletons, so the fixture empties them after each test; a
 * leftover frame would upset the next test's counts. Rects in the sheet count y from the top,
 * while screen positions count y upward.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetDir.h"
#include "RenderFixture.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {
const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255},
    BLACK{0, 0, 0, 255};

// Both arguments are pasted in unescaped, so they must be complete key and value pairs in XML.
// That also lets a test slip in a malformed entry, but a frame name holding an ampersand or an
// angle bracket would break the whole document.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n" +
           frames + "</dict>\n<key>metadata</key>\n<dict>\n" + metadata + "</dict>\n</dict>\n</plist>\n";
}

// An empty texture leaves the textureFileName key out altogether instead of writing an empty
// string. The size is fixed to that of the sheet made by sheetPng.
std::string meta(int format, const std::string& texture) {
    std::string m = "<key>format</key><integer>" + std::to_string(format) + "</integer>\n";
    if (!texture.empty()) m += "<key>textureFileName</key><string>" + texture + "</string>\n";
    return m + "<key>size</key><string>{40,20}</string>\n";
}

// Writes one entry with the keys of format 2. The width and height in rect are those of the
// upright picture: with rotated set, {{20,0},{10,20}} covers an area 20 wide and 10 high in the
// sheet. An empty source drops the sourceSize key, and the sprite's content size then comes from
// the rect.
std::string frame2(const std::string& name, const std::string& rect, bool rotated, const std::string& offset = "{0,0}",
                   const std::string& source = "") {
    return "<key>" + name + "</key>\n<dict>\n<key>frame</key><string>" + rect +
           "</string>\n<key>offset</key><string>" + offset + "</string>\n<key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "\n" +
           (source.empty() ? "" : "<key>sourceSize</key><string>" + source + "</string>\n") + "</dict>\n";
}

// The same facts under the keys of format 3. The aliases argument takes ready-made string
// elements, not bare names, and unlike in frame2 the source size is written even when the caller
// gives none.
std::string frame3(const std::string& name, const std::string& rect, bool rotated,
                   const std::string& aliases = "", const std::string& offset = "{0,0}",
                   const std::string& source = "{20,10}") {
    return "<key>" + name + "</key>\n<dict>\n<key>aliases</key><array>" + aliases +
           "</array>\n<key>spriteOffset</key><string>" + offset +
           "</string>\n<key>spriteSourceSize</key><string>" + source +
           "</string>\n<key>textureRect</key><string>" + rect + "</string>\n<key>textureRotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "\n</dict>\n";
}

// The sheet, 40 x 20 in blocks of 10: red red | blue green on top (a 20 x 10 red frame, then a
// 10 x 20 picture, green over blue, stored turned a quarter clockwise), a white row below.
std::string sheetPng() {
    // Indexed by row from the top, then by column, in blocks of 10 pixels: the pixel at x 25, y 5
    // reads rows[0][2], which is blue.
    const Color4B rows[2][4] = {{RED, RED, BLUE, GREEN}, {WHITE, WHITE, WHITE, WHITE}};
    std::vector<uint8_t> px(40 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const Color4B& c = rows[y / 10][x / 10];
            uint8_t* p = px.data() + (size_t(y) * 40 + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    // savePNG writes to a path, so the bytes take a detour through a file. The returned string is
    // built before scratch is destroyed, so the file is read while its folder object still exists.
    AssetDir scratch;
    Image::savePNG(scratch.path("sheet.png"), 40, 20, px.data());
    std::ifstream in(scratch.path("sheet.png"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

class SpriteFrameCacheTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        png = sheetPng();
        ASSERT_FALSE(png.empty());
        // AssetDir made after the scratch one so this root stays current.
        assets = std::make_unique<AssetDir>();
        ASSERT_TRUE(assets->ok());
        assets->write("ui/sheet.png", png);
    }
    // Undoes SetUp backwards: frames go before the textures they refer to, and the base fixture
    // comes last so that textures are released while what it set up still stands.
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        assets.reset();
        RenderFixture::TearDown();
    }

    std::string png;
    // Held by pointer because a plain member would be built before SetUp runs, and so before the
    // scratch folder inside sheetPng.
    std::unique_ptr<AssetDir> assets;
};

// Checks the loaded values first, then draws all three frames in one scene, far enough apart that
// no picture covers another's sample points.
TEST_F(SpriteFrameCacheTest, FormatTwoWithARotatedFrame) {
    assets->write("ui/sheet.plist", plist(frame2("red.png", "{{0,0},{20,10}}", false) +
                                              frame2("upright.png", "{{20,0},{10,20}}", true) +
                                              frame2("trimmed.png", "{{0,10},{20,10}}", false, "{2,-3}", "{30,30}"),
                                          meta(2, "sheet.png")));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/sheet.plist"));
    EXPECT_EQ(cache.count(), 3u);
    SpriteFrame* upright = cache.getSpriteFrameByName("upright.png");
    ASSERT_TRUE(upright);
    EXPECT_TRUE(upright->isRotated());
    // The rect keeps the upright 10 x 20 size from the plist, although the stored area is 20 x 10;
    // code that computes texture coordinates has to swap the sides itself.
    EXPECT_EQ(upright->getRect(), Rect(20, 0, 10, 20));
    // The texture name in the metadata is taken relative to the plist's folder, so "sheet.png"
    // named in ui/sheet.plist gets the key "ui/sheet.png".
    EXPECT_EQ(upright->getTexture(), TextureCache::instance().getTextureForKey("ui/sheet.png"));
    SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed.png");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->getOffset(), Vec2(2, -3));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(30, 30));

    RefPtr<Node> root = Node::create();
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    Sprite* up = Sprite::createWithSpriteFrameName("upright.png");
    Sprite* trim = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_TRUE(red && up && trim);
    red->setPosition(100, 100);
    up->setPosition(200, 100);
    trim->setPosition(300, 100);
    root->addChild(red);
    root->addChild(up);
    root->addChild(trim);
    // The counters are cleared right before drawing, so the draw call count below belongs to this
    // scene alone.
    renderer->resetStats();
    draw(root.get());
    EXPECT_EQ(renderer->stats().drawCalls, 1u) << "frames of one sheet batch together";
    EXPECT_TRUE(near(pixel(100, 100), RED));
    EXPECT_EQ(up->getContentSize(), Size(10, 20));
    // The 10 x 20 sprite centred on (200, 100) spans y 90 to 110, with green above y 100 and blue
    // below. A turn in the wrong direction would swap the two colours.
    EXPECT_TRUE(near(pixel(200, 105), GREEN)) << "the rotated picture stands upright: " << pixel(200, 105);
    EXPECT_TRUE(near(pixel(200, 95), BLUE)) << pixel(200, 95);
    // The 20 x 10 trimmed picture sits 2 right and 3 down of the 30 x 30 sprite's centre.
    EXPECT_EQ(trim->getContentSize(), Size(30, 30));
    // Around its centre (302, 97) the white picture spans x 292 to 312 and y 92 to 102. So x 311
    // is just inside, while x 291 and y 103 are just outside, where the trimmed margin shows the
    // black background.
    EXPECT_TRUE(near(pixel(302 + 9, 97), WHITE)) << pixel(311, 97);
    EXPECT_TRUE(near(pixel(302 - 11, 97), BLACK)) << pixel(291, 97);
    EXPECT_TRUE(near(pixel(302, 97 + 6), BLACK)) << pixel(302, 103);
}

// Covers the format 3 keys from loading through drawing to removal, including a frame reachable
// under two names.
TEST_F(SpriteFrameCacheTest, FormatThreeWithAliasesAndTheTextureBesideThePlist) {
    // No texture name in the metadata: the plist's own name with ".png".
    assets->write("ui/sheet.plist",
                  plist(frame3("white.png", "{{0,10},{20,10}}", false, "<string>white-alias.png</string>") +
                            frame3("upright.png", "{{20,0},{10,20}}", true),
                        meta(3, "")));
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/sheet.plist"));
    // An alias is a second name for the same SpriteFrame object, not a copy, so the pointers are
    // equal.
    EXPECT_EQ(cache.getSpriteFrameByName("white-alias.png"), cache.getSpriteFrameByName("white.png"));
    ASSERT_TRUE(cache.getSpriteFrameByName("upright.png"));
    EXPECT_TRUE(cache.getSpriteFrameByName("upright.png")->isRotated());

    RefPtr<Sprite> up = Sprite::createWithSpriteFrameName("upright.png");
    up->setPosition(200, 100);
    draw(up.get());
    // With a zero offset the picture is centred on the sprite's position and covers x 195 to 205
    // and y 90 to 110.
    EXPECT_TRUE(near(pixel(200, 105), GREEN)) << pixel(200, 105);
    EXPECT_TRUE(near(pixel(200, 95), BLUE)) << pixel(200, 95);

    // Rotated and trimmed: the 10 x 20 picture's centre sits 3 right and 2 up of the 16 x 26
    // sprite's centre, so it spans x 198..208 and y 92..112 about (200, 100).
    assets->write(
        "ui/trim.plist",
        plist(frame3("turned.png", "{{20,0},{10,20}}", true, "", "{3,2}", "{16,26}"), meta(3, "sheet.png")));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("ui/trim.plist"));
    RefPtr<Sprite> turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->getContentSize(), Size(16, 26));
    turned->setPosition(200, 100);
    // Wipes the upright sprite drawn before. It covered (197, 97) in blue, and that point must be
    // black below.
    renderer->clear(Color4F(0, 0, 0, 1));
    draw(turned.get());
    // The colours meet at the picture's centre, y 102: green reaches up to 112 and blue down to
    // 92. The samples lie close to these edges, so a shift of a few pixels fails.
    EXPECT_TRUE(near(pixel(203, 110), GREEN)) << pixel(203, 110);
    EXPECT_TRUE(near(pixel(203, 93), BLUE)) << pixel(203, 93);
    EXPECT_TRUE(near(pixel(198, 97), BLUE)) << "the picture's left column: " << pixel(198, 97);
    EXPECT_TRUE(near(pixel(197, 97), BLACK)) << "left of the trimmed picture: " << pixel(197, 97);
    EXPECT_TRUE(near(pixel(203, 113), BLACK)) << "above it: " << pixel(203, 113);
    cache.removeSpriteFramesFromFile("ui/trim.plist");

    // Removing a file's frames takes their aliases along. The final count of 0 also proves that
    // the earlier removal dropped turned.png.
    cache.removeSpriteFramesFromFile("ui/sheet.plist");
    EXPECT_FALSE(cache.getSpriteFrameByName("white.png"));
    EXPECT_FALSE(cache.getSpriteFrameByName("white-alias.png"));
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(SpriteFrameCacheTest, BrokenEntriesAreSkippedAndTheRestLoads) {
    // Each bad entry fails for one reason. The plain outside frame ends at x 30 + 20 = 50 in a
    // sheet 40 wide. The rotated one would fit if read unturned, 30 + 10 = 40, but its stored
    // width is 20, so the bounds check has to use the turned sides. The nan and inf texts matter
    // because C number parsers such as strtof accept them as numbers.
    const std::string frames = frame2("good.png", "{{0,0},{20,10}}", false) +
                               frame2("letters.png", "{{0,0},{abc}}", false) +
                               frame2("too-few.png", "{{0,0},{20}}", false) +
                               frame2("outside.png", "{{30,0},{20,10}}", false) +
                               frame2("rotated-outside.png", "{{30,0},{10,20}}", true) +
                               frame2("negative.png", "{{-1,0},{5,5}}", false) +
                               frame2("empty.png", "{{0,0},{0,10}}", false) +
                               frame2("not-a-number.png", "{{-nan,0},{5,5}}", false) +
                               frame2("infinite.png", "{{0,0},{5,+inf}}", false) +
                               "<key>not-a-dict.png</key><string>{{0,0},{1,1}}</string>\n"
                               "<key>no-rect.png</key><dict><key>offset</key><string>{0,0}</string></dict>\n";
    assets->write("ui/broken.plist", plist(frames, meta(2, "sheet.png")));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/broken.plist"));
    // Ten of the eleven entries are dropped, yet the load as a whole still reports success.
    EXPECT_EQ(SpriteFrameCache::instance().count(), 1u);
    EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName("good.png"));
}

// Here the sheet as a whole is unusable, so the load must return false and leave the cache
// untouched, unlike single broken entries, which are skipped.
TEST_F(SpriteFrameCacheTest, UnusableSheetsAddNothing) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "this is { not a plist"},
        {"no frames", "<plist><dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>"},
        {"unknown format", plist(frame2("a.png", "{{0,0},{20,10}}", false), meta(7, "sheet.png"))},
        {"no metadata", "<plist><dict><key>frames</key><dict></dict></dict></plist>"},
        {"a missing texture", plist(frame2("a.png", "{{0,0},{20,10}}", false), meta(2, "missing.png"))},
        {"empty file", ""},
    };
    // Every round overwrites the same file. The cache isn't emptied in between, so a frame added
    // by a failing load shows up in that round's count. For the missing texture, neither
    // ui/missing.png nor the plist's own ui/bad.png exists, so no fallback can rescue it.
    for (const Case& c : cases) {
        assets->write("ui/bad.plist", c.text);
        EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/bad.plist")) << c.what;
        EXPECT_EQ(SpriteFrameCache::instance().count(), 0u) << c.what;
    }
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/none.plist"));
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.png")) << "a PNG is no plist";
}

TEST_F(SpriteFrameCacheTest, ATextureNameThatLeavesTheFolderFallsBackToThePlistName) {
    // The two parent steps climb above the ui folder. The name is dropped and the plist's own name
    // with ".png" is used, which gives the sheet the fixture wrote.
    assets->write("ui/sheet.plist", plist(frame2("a.png", "{{0,0},{20,10}}", false), meta(2, "../../etc/x.png")));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/sheet.plist"));
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("a.png")->getTexture(),
              TextureCache::instance().getTextureForKey("ui/sheet.png"));
}

TEST_F(SpriteFrameCacheTest, SheetsFromMemoryAndWithAGivenTexture) {
    Texture2D* texture = TextureCache::instance().addImage("ui/sheet.png");
    ASSERT_TRUE(texture);
    // The metadata names a file that doesn't exist. With a texture passed in, that name plays no
    // part.
    const std::string text = plist(frame3("m.png", "{{0,0},{20,10}}", false), meta(3, "ignored.png"));
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithData(text, texture));
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithData(text, nullptr));
    // The element is never closed, so the text fails to parse even though the texture is fine.
    EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithData("<plist>", texture));
    assets->write("ui/other.plist", plist(frame2("o.png", "{{0,10},{20,10}}", false), meta(2, "missing.png")));
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("ui/other.plist", texture));
    // These are m.png from memory and o.png from the file; the two failed calls added nothing.
    EXPECT_EQ(SpriteFrameCache::instance().count(), 2u);

    // Frames added by hand, and removed by name.
    SpriteFrame* own = SpriteFrame::createWithTexture(texture, Rect(0, 0, 5, 5));
    SpriteFrameCache::instance().addSpriteFrame(own, "own.png");
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("own.png"), own);
    SpriteFrameCache::instance().removeSpriteFrameByName("own.png");
    EXPECT_FALSE(SpriteFrameCache::instance().getSpriteFrameByName("own.png"));
    // A frame can't exist without a texture: the factory returns null instead of an empty frame.
    EXPECT_FALSE(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 5, 5)));
}
