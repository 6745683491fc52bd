// Packages into the texture, sprite-frame and skeleton caches, on a headless GL context.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "LogCapture.h"
#include "PackageFixture.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "data/SkeletonAsset.h"
#include "engine/GLContext.h"
#include "engine/GLProgram.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonNode.h"

namespace zol {
namespace {

// Writes small zip packages into an asset folder, loads them through the PackageLoader singleton
// and a ResourceManager, and checks which names then turn up in the engine's texture and
// sprite-frame caches and in the manager's own skeleton cache. A test first writes its packages,
// then loads, then looks up. Loader and engine caches are shared by the whole process, so frames
// are removed in TearDown and a changed loader setting is put back by a scope guard. The GL
// context is created first and dropped last, since textures belong to it.
const char* const kAtlas =
    "\n@PAGE@\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
// The attachment "body" has the same name and 8 x 8 size as the atlas region, which is how the two
// are joined. Its two bones matter to the tests: a later package with one bone can be told apart
// by count alone.
const char* const kSkeleton = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"},{"name":"hip","parent":"root"}],
    "slots":[{"name":"body","bone":"hip","attachment":"body"}],
    "skins":[{"name":"default","attachments":{"body":{"body":{"width":8,"height":8}}}}],
    "animations":{"idle":{"bones":{"hip":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":30}]}}}}})";

class PackagePreloadRenderTest : public test::AssetFolderTest {
protected:
    // The context has to exist before a package is loaded, because pages become textures. A failed
    // assertion here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        AssetFolderTest::SetUp();
        gl.emplace(64, 64);
        ASSERT_TRUE(gl->context) << "no headless GL context";
    }
    // Frames and managers let go of their textures while the context is still alive; resetting gl
    // first would leave them releasing GL objects without one.
    void TearDown() override {
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        managers.clear();
        gl.reset();
    }

    // Managers die before the context their textures belong to.
    ResourceManager& manager() { return *managers.emplace_back(std::make_unique<ResourceManager>()); }

    // Swaps the 6 characters of the marker for the page name, so the atlas points at the image
    // entry stored in the same zip. Without the marker in the text, replace would throw.
    static std::string atlasFor(const std::string& page) {
        std::string text = kAtlas;
        text.replace(text.find("@PAGE@"), 6, page);
        return text;
    }

    // A skeleton package whose one page is named after the package.
    bool writeSkeletonPackage(const std::string& name, const std::string& json = kSkeleton) {
        // For "hero" this writes hero.zol with hero.atlas, hero_page.png and hero.json. The image
        // is 16 x 16, as the atlas declares. Writing a name again replaces the package, which the
        // reload test depends on.
        return makeZip(assetPath(name + ".zol"), {{name + ".atlas", textBytes(atlasFor(name + "_page.png"))},
                                                  {name + "_page.png", test::pngBytes(dir, 16, 16, 90)},
                                                  {name + ".json", textBytes(json)}});
    }

    // A sheet entry pair of a UI package, frames named after the sheet.
    void addSheet(std::vector<ZipEntry>& entries, const std::string& stem) {
        // Stem "menu0" gives frames menu0_a and menu0_b. Frames are looked up by name alone,
        // without their sheet, so the prefix keeps those of different sheets apart.
        entries.push_back({stem + ".plist", textBytes(test::plistText({stem + "_a", stem + "_b"}))});
        entries.push_back({stem + ".png", test::pngBytes(dir, 16, 8, 30)});
    }

    static bool hasFrame(const std::string& name) {
        return engine::SpriteFrameCache::instance().getSpriteFrameByName(name) != nullptr;
    }
    static bool hasTexture(const std::string& key) {
        return engine::TextureCache::instance().getTextureForKey(key) != nullptr;
    }

    // Optional so that SetUp can create the context and TearDown can drop it at a chosen moment,
    // after the managers.
    std::optional<test_support::HeadlessGL> gl;
    // Held by pointer, so a reference handed out by manager() stays valid when a later call makes
    // the vector grow.
    std::vector<std::unique_ptr<ResourceManager>> managers;
    // The one loader of the process: a setting changed on it outlives the test unless it is put
    // back.
    PackageLoader& loader = PackageLoader::instance();
};

TEST_F(PackagePreloadRenderTest, UIPackageLoadsSheetsUpToTheFirstGap) {
    std::vector<ZipEntry> entries;
    // Sheets are numbered from 0, and number 2 is left out on purpose.
    addSheet(entries, "menu0");
    addSheet(entries, "menu1");
    addSheet(entries, "menu3");
    ASSERT_TRUE(makeZip(assetPath("menu.zol"), entries));

    // The result counts loaded sheets. Loading ends at the missing menu2, so menu3 stays unread
    // although it is complete.
    EXPECT_EQ(loader.genUIPackage("menu"), 2);
    for (const char* frame : {"menu0_a", "menu0_b", "menu1_a", "menu1_b"}) EXPECT_TRUE(hasFrame(frame)) << frame;
    EXPECT_FALSE(hasFrame("menu3_a"));
    EXPECT_TRUE(hasTexture("menu0.png"));
    EXPECT_TRUE(hasTexture("menu1.png"));
    EXPECT_FALSE(hasTexture("menu3.png"));
    // With two sheets loaded, a frame must point at the texture of its own sheet and not at the
    // first one.
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().getSpriteFrameByName("menu1_b");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), engine::TextureCache::instance().getTextureForKey("menu1.png"));
}

TEST_F(PackagePreloadRenderTest, UIPackageStopsAtAHalfSheetAndSkipsADamagedOne) {
    std::vector<ZipEntry> entries;
    addSheet(entries, "hud0");
    entries.push_back({"hud1.plist", textBytes(test::plistText({"hud1_a"}))});
    entries.push_back({"hud1.png", textBytes("not a png")});  // undecodable: skipped, numbering goes on
    addSheet(entries, "hud2");
    entries.push_back({"hud3.plist", textBytes(test::plistText({"hud3_a"}))});  // no image: the end
    addSheet(entries, "hud4");
    ASSERT_TRUE(makeZip(assetPath("hud.zol"), entries));

    test_support::LogCapture log;
    // Five numbers lead to 2: hud0 loads, hud1 is skipped, hud2 loads, hud3 ends the run and hud4
    // is not reached.
    EXPECT_EQ(loader.genUIPackage("hud"), 2);
    const auto lines = log.lines();
    // Fatal, because the next checks index both lines.
    ASSERT_EQ(lines.size(), 2u) << log.text();  // the damaged image, then the half sheet
    EXPECT_EQ(lines[0].message, "hud1.png in hud.zol is not a readable PNG");
    EXPECT_EQ(lines[1].message, "hud.zol has hud3.plist without hud3.png");
    EXPECT_TRUE(hasFrame("hud0_a"));
    // The plist of hud1 is readable, yet its frames must not be registered without a texture
    // behind them.
    EXPECT_FALSE(hasFrame("hud1_a"));
    EXPECT_TRUE(hasFrame("hud2_b"));
    EXPECT_FALSE(hasFrame("hud3_a"));
    EXPECT_FALSE(hasFrame("hud4_a"));
}

TEST_F(PackagePreloadRenderTest, MenuPackagesComeFromPreloadEntryThree) {
    for (const char* name : {"shop", "bag"}) {
        std::vector<ZipEntry> entries;
        addSheet(entries, std::string(name) + "0");
        ASSERT_TRUE(makeZip(assetPath(std::string(name) + ".zol"), entries));
    }
    ResourceManager& rm = manager();
    // Names are separated by bars. The package "bag" stands after both the missing name and an
    // empty part, so finding its frames shows that neither stops the loop.
    rm.loadPreLoadConfig(R"([{"id":3,"file":"shop|absent||bag"},{"id":2,"file":"never"}])");
    EXPECT_FALSE(loader.loadUIPackage(rm));  // "absent" is listed and missing; the others still load
    EXPECT_TRUE(hasFrame("shop0_a"));
    EXPECT_TRUE(hasFrame("bag0_b"));
    // A local manager dies at the end of the body, still ahead of TearDown dropping the context.
    // It lists the same packages without the missing one, and loading them a second time counts as
    // success.
    ResourceManager complete;
    complete.loadPreLoadConfig(R"([{"id":3,"file":"shop|bag"}])");
    EXPECT_TRUE(loader.loadUIPackage(complete));
}

TEST_F(PackagePreloadRenderTest, SkeletonPackageIsReadOnce) {
    // Pages of their own, so a second read would show in the texture cache.
    loader.setPackSkeletonPages(false);
    // The destructor also runs when an assertion leaves the test early, so the shared loader gets
    // its setting back in that case too.
    struct Repack {
        PackageLoader& loader;
        ~Repack() { loader.setPackSkeletonPages(true); }
    } repack{loader};
    ASSERT_TRUE(writeSkeletonPackage("hero"));
    ResourceManager& rm = manager();
    EXPECT_TRUE(loader.genSkelPackage("hero", rm));
    ASSERT_TRUE(hasTexture("hero_page.png"));
    // Kept to compare addresses later: the same pointer after a second load means the asset was
    // not rebuilt.
    const SkeletonAsset* first = rm.getSkeletonData("hero");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data->bones.size(), 2u);
    ASSERT_EQ(first->atlas->pages().size(), 1u);
    EXPECT_EQ(first->atlas->pages()[0].texture.get(), engine::TextureCache::instance().getTextureForKey("hero_page.png"));

    // Reading the package again would put its page back into the texture cache.
    engine::TextureCache::instance().removeTextureForKey("hero_page.png");
    // An already loaded package reports success without being read. The page removed just above
    // stays absent, which is the proof.
    EXPECT_TRUE(loader.genSkelPackage("hero", rm));
    EXPECT_FALSE(hasTexture("hero_page.png"));
    EXPECT_EQ(rm.getSkeletonData("hero"), first);

    // Released, the next lookup reads the package as it is now.
    ASSERT_TRUE(writeSkeletonPackage("hero", R"({"bones":[{"name":"root"}]})"));
    // From here on the new asset is told by its bone count, 1 instead of 2, and not by its
    // address, which could be reused once the old asset is freed.
    rm.releaseSkelData("hero");
    EXPECT_FALSE(rm.isSkelDataLoaded("hero"));
    // No genSkelPackage call comes before this: the lookup itself loads a name that is not cached.
    const SkeletonAsset* again = rm.getSkeletonData("hero");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->data->bones.size(), 1u);
    EXPECT_TRUE(hasTexture("hero_page.png"));
}

TEST_F(PackagePreloadRenderTest, ANodeDrawsItsSkeletonAfterThePackageIsReleased) {
    ASSERT_TRUE(writeSkeletonPackage("hero"));
    ResourceManager& rm = manager();
    // The RefPtr owns the node for the whole test, as it is not added to any parent.
    engine::RefPtr<skel::SkeletonNode> node(rm.makeSkeletonAnimation("hero"));
    ASSERT_TRUE(node);
    // The cache and the texture cache both let go; the node's share keeps data, atlas and page.
    rm.releaseSkelData("hero");
    engine::TextureCache::instance().removeTextureForKey("hero_page.png");
    ASSERT_FALSE(rm.isSkelDataLoaded("hero"));
    ASSERT_TRUE(node->setAnimation(0, "idle", true));
    // The centre of the 64 x 64 target, so the body covers about 28 to 36 in both directions.
    node->setPosition(32, 32);
    engine::Renderer& renderer = *gl->renderer;
    // One unit is one pixel, which lets the position above be used as the pixel to read back.
    renderer.setProjection(engine::Mat4::orthographic(0, 64, 0, 64, -1, 1));
    for (int i = 0; i < 10; ++i) {
        // Ten steps are a sixth of a second, so the hip has turned about 5 of its 30 degrees. The
        // centre pixel stays inside the body at any angle.
        node->update(1.f / 60);
        renderer.clear(engine::Color4F(0, 0, 0, 1));
        node->visit(renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        renderer.flush();
    }
    // One slot with one page has to end up in a single batch.
    EXPECT_EQ(node->lastBatchCount(), 1u);
    // The 8 x 8 body around the origin, in the page's colour (red 90, green 40, blue 200).
    const std::vector<uint8_t> rgba = engine::GLContext::readPixels(32, 32, 1, 1);
    ASSERT_EQ(rgba.size(), 4u);
    // The 90 passed to pngBytes comes back as the red channel; the tolerance of 3 leaves room for
    // rounding.
    EXPECT_NEAR(rgba[0], 90, 3);
    EXPECT_NEAR(rgba[1], 40, 3);
    EXPECT_NEAR(rgba[2], 200, 3);
}

TEST_F(PackagePreloadRenderTest, SkeletonWithoutPackageIsNullAfterOneAttempt) {
    ResourceManager& rm = manager();
    // A failed lookup gives null and leaves no empty entry behind, and the node maker passes the
    // null on.
    EXPECT_EQ(rm.getSkeletonData("ghost"), nullptr);
    EXPECT_FALSE(rm.isSkelDataLoaded("ghost"));
    EXPECT_EQ(rm.makeSkeletonAnimation("ghost"), nullptr);
    // Every lookup of an uncached name tries once, so a package that appears later loads.
    ASSERT_TRUE(writeSkeletonPackage("ghost"));
    EXPECT_NE(rm.getSkeletonData("ghost"), nullptr);
}

TEST_F(PackagePreloadRenderTest, BrokenSkeletonPackagesCacheNothing) {
    const std::string atlas = atlasFor("bad_page.png");
    const auto png = test::pngBytes(dir, 16, 16, 5);
    struct Case {
        const char* why;
        std::vector<ZipEntry> entries;
    };
    // Each case drops or spoils one part of a complete package. The atlas without pages names no
    // image, so that case brings none.
    const std::vector<Case> cases = {
        {"no atlas", {{"bad_page.png", png}, {"bad.json", textBytes(kSkeleton)}}},
        {"no skeleton json", {{"bad.atlas", textBytes(atlas)}, {"bad_page.png", png}}},
        {"no page image", {{"bad.atlas", textBytes(atlas)}, {"bad.json", textBytes(kSkeleton)}}},
        {"page image that is not a PNG",
         {{"bad.atlas", textBytes(atlas)}, {"bad_page.png", textBytes("no png")}, {"bad.json", textBytes(kSkeleton)}}},
        {"atlas without pages", {{"bad.atlas", textBytes("body\n  xy: 0, 0\n")}, {"bad.json", textBytes(kSkeleton)}}},
        {"skeleton json that is not JSON",
         {{"bad.atlas", textBytes(atlas)}, {"bad_page.png", png}, {"bad.json", textBytes("{\"bones\":[")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A page cached by an earlier case could otherwise stand in for the image that a later
        // case lacks on purpose.
        engine::TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(makeZip(assetPath("bad.zol"), c.entries));
        // A new manager per case, so nothing cached before can answer the lookups.
        ResourceManager& rm = manager();
        EXPECT_FALSE(loader.genSkelPackage("bad", rm));
        // Asked before getSkeletonData, because that call tries to load the package again and has
        // to fail as well.
        EXPECT_FALSE(rm.isSkelDataLoaded("bad"));
        EXPECT_EQ(rm.getSkeletonData("bad"), nullptr);
    }
}

TEST_F(PackagePreloadRenderTest, PreloadEntriesNameTheSkeletonPackages) {
    for (const char* name : {"main", "barrel", "fx_hit", "fx_dust", "wolf"}) ASSERT_TRUE(writeSkeletonPackage(name));
    ResourceManager& rm = manager();
    rm.loadPreLoadConfig(R"([{"id":1,"file":"fx_hit||fx_dust|fx_none"},{"id":2,"file":"wolf"}])");
    // Neither "main" nor "barrel" is in the preload text, so these names come from the loader and
    // not from an entry.
    EXPECT_TRUE(loader.loadPlayerPackage(rm));
    EXPECT_TRUE(loader.loadReactorPackage(rm));
    EXPECT_TRUE(rm.isSkelDataLoaded("main"));
    EXPECT_TRUE(rm.isSkelDataLoaded("barrel"));
    EXPECT_FALSE(rm.isSkelDataLoaded("fx_hit"));
    // One missing package makes the result false, but fx_hit and fx_dust are loaded all the same.
    EXPECT_FALSE(loader.loadEffectPackage(rm));  // fx_none has no package
    EXPECT_TRUE(rm.isSkelDataLoaded("fx_hit"));
    EXPECT_TRUE(rm.isSkelDataLoaded("fx_dust"));
    EXPECT_FALSE(rm.isSkelDataLoaded("fx_none"));
    // Entry 2 is left alone until loadMobPackage asks for it.
    EXPECT_FALSE(rm.isSkelDataLoaded("wolf"));
    EXPECT_TRUE(loader.loadMobPackage(rm));
    EXPECT_TRUE(rm.isSkelDataLoaded("wolf"));
}

TEST_F(PackagePreloadRenderTest, AnimationNodesShareTheCachedSkeleton) {
    ASSERT_TRUE(writeSkeletonPackage("fighter"));
    ResourceManager& rm = manager();
    engine::RefPtr<skel::SkeletonNode> a = rm.makeSkeletonAnimation("fighter");
    engine::RefPtr<skel::SkeletonNode> b = rm.makeSkeletonAnimation("fighter");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // Nodes are separate objects that refer to one shared skeleton, the very object the manager
    // caches, so a second node costs no second copy.
    EXPECT_EQ(&a->data(), rm.getSkeletonData("fighter")->data.get());
    EXPECT_EQ(&b->data(), &a->data());
    EXPECT_NE(a->setAnimation(0, "idle", true), nullptr);
}

TEST_F(PackagePreloadRenderTest, BlurShaderIsShaderZero) {
    ResourceManager& rm = manager();
    rm.loadShaders();
    // A missing file leaves the slot null, and a later loadShaders call tries again.
    EXPECT_EQ(rm.getShader(0), nullptr);  // no "blur.fsh" yet

    writeAsset("blur.fsh", "precision mediump float;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
                           "uniform sampler2D u_texture;\nvoid main() {\n"
                           "  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n}\n");
    rm.loadShaders();
    ASSERT_NE(rm.getShader(0), nullptr);
    EXPECT_NE(rm.getShader(0)->getProgram(), 0u);
    EXPECT_EQ(rm.getShader(1), nullptr);

    // A shader that fails to compile empties the slot; the working program from the previous load
    // is not kept.
    writeAsset("blur.fsh", "void main() { this is not GLSL }");
    rm.loadShaders();
    EXPECT_EQ(rm.getShader(0), nullptr);
}

}  // namespace
}  // namespace zol
