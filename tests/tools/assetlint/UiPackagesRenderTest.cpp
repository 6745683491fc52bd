// The built UI assets as the game reads them: the menu packages named by preload entry 3 and the
// "start" package through the game's package loader, the loose images and sheets through the
// search paths, frames drawn on the headless GL context and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScopedAssetRoot.h"
#include "app/AssetSearchPaths.h"
#include "data/PackageLoader.h"
#include "data/ResourceManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Mat4.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonData.h"
#include "skel/SkeletonJson.h"

using namespace engine;

namespace {

// Constructing a std::string from a null pointer is undefined, so an unset variable is turned into
// an empty string.
std::string sourceDir() {
    const char* dir = std::getenv("ZOL_SOURCE_DIR");
    return dir ? dir : "";
}

// The [ui] names of the lint's fixed list.
std::vector<std::string> uiNames() {
    std::ifstream in(sourceDir() + "/tools/assetlint/names.txt");
    std::vector<std::string> names;
    std::string line, area;
    while (std::getline(in, line)) {
        // Empty lines must go first, because front() below needs at least one character.
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[') {
            // Drops the brackets: "[ui]" has 4 characters, so 2 are taken from index 1. The
            // section stays in force until the next header, and names before the first header
            // belong to none.
            area = line.substr(1, line.size() - 2);
        } else if (area == "ui") {
            names.push_back(line);
        }
    }
    return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first because the sizes are unsigned: with a tail longer than the
    // string, the subtraction would wrap round to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Each test gets its own context and renderer, while the texture, frame and program caches are
// process-wide singletons. TearDown therefore empties them while the context still exists, so no
// GL object is carried over into the next test's context.
class UiPackagesTest : public ::testing::Test {
protected:
    static constexpr int W = 800;
    static constexpr int H = 480;

    void SetUp() override {
        const std::string dir = test_support::builtAssetDir("ui/uiMenu.zol");
        // Skipping in SetUp keeps the test body from running, but gtest still calls TearDown,
        // which must then cope with a context that was never made.
        if (dir.empty()) GTEST_SKIP() << "no built UI assets";
        assets.emplace(dir, zol::assetSearchPaths());
        context = GLContext::createHeadless(W, H);
        ASSERT_TRUE(context) << "no headless GL context";
        renderer = std::make_unique<Renderer>();
        renderer->makeActive();
        // One unit is one pixel with the origin at the bottom-left, so the position given to a
        // sprite can be used unchanged to read its pixel back.
        renderer->setProjection(Mat4::orthographic(0, W, 0, H, -1024, 1024));
        // The clear colour is fully transparent, so the alpha read back tells whether a picture
        // covered that spot.
        renderer->clear(Color4F(0, 0, 0, 0));
        zol::ResourceManager::instance().loadPreLoadConfig();
    }

    void TearDown() override {
        if (!context) return;
        // The frames go before the textures they refer to, and the context goes last because
        // everything released before it may still hold GL objects.
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        renderer.reset();
        AutoreleasePool::instance().clear();
        GLProgramCache::instance().clear();
        context.reset();
    }

    Color4B pixel(int x, int y) {
        // Commands still queued have to reach the framebuffer before it is read.
        renderer->flush();
        auto rgba = GLContext::readPixels(x, y, 1, 1);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    void draw(Node* node) {
        // The node is visited as a root, with no parent transform. The dirty flag makes it work
        // out its own transform on this first visit.
        node->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
    }

    std::optional<test_support::ScopedAssetRoot> assets;
    std::unique_ptr<GLContext> context;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(UiPackagesTest, PreloadedPackagesAndLooseFilesHoldEveryNamedPicture) {
    const std::string entry = zol::ResourceManager::instance().getPreLoadConfig(3);
    ASSERT_FALSE(entry.empty()) << "preload entry 3 names no menu package";
    EXPECT_TRUE(zol::PackageLoader::instance().loadUIPackage());
    // At least one package must have been loaded under that name.
    EXPECT_GE(zol::PackageLoader::instance().genUIPackage("start"), 1);
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("slash.plist"));

    const auto names = uiNames();
    // Without this, a list that could not be read would leave the loop nothing to check and the
    // test would pass.
    ASSERT_GT(names.size(), 150u);
    for (const std::string& name : names) {
        // The list also holds names that are not pictures; those are passed over here.
        if (!endsWith(name, ".png") && !endsWith(name, ".jpg")) continue;
        const bool frame = SpriteFrameCache::instance().getSpriteFrameByName(name) != nullptr;
        const bool file = FileUtils::getInstance()->isFileExist(name);
        EXPECT_TRUE(frame || file) << name << " is neither a sprite frame nor a file";
    }
    // Pictures a screen may take either way exist both ways.
    for (const char* name : {"Icon/sk1.png", "Icon/money.png", "Char/girl.png"}) {
        EXPECT_TRUE(SpriteFrameCache::instance().getSpriteFrameByName(name)) << name;
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(name)) << name;
    }
}

TEST_F(UiPackagesTest, DigitStripsHaveTheirCellSizes) {
    // Character-map labels cut these into cells: 10 glyphs of 70 x 90 from "0"; 12 of 16 x 20 from ".".
    Texture2D* damage = TextureCache::instance().addImage("Number/damage.png");
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->getPixelsWide(), 700);
    EXPECT_EQ(damage->getPixelsHigh(), 90);
    Texture2D* system = TextureCache::instance().addImage("Number/system.png");
    ASSERT_TRUE(system);
    // Twelve cells of 16 make 192 pixels; another width would put the later glyphs out of line
    // with their cells.
    EXPECT_EQ(system->getPixelsWide(), 16 * 12);
    EXPECT_EQ(system->getPixelsHigh(), 20);
}

// The original size is that of the picture before its transparent border is trimmed for the sheet.
// Frames slash0 to slash5 must agree in it, or the picture would shift from one frame to the next.
TEST_F(UiPackagesTest, SlashAnimationFramesAreOneSize) {
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("slash.plist"));
    for (int i = 0; i < 6; ++i) {
        SpriteFrame* frame =
            SpriteFrameCache::instance().getSpriteFrameByName("slash" + std::to_string(i) + ".png");
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->getOriginalSize().width, 160.f);
        EXPECT_EQ(frame->getOriginalSize().height, 160.f);
    }
}

TEST_F(UiPackagesTest, FramesDrawTheirOwnPictureOnly) {
    zol::PackageLoader::instance().loadUIPackage();
    // Round pictures: opaque in the middle, clear in the corners of their rectangle, so no
    // neighbour on the sheet bleeds in.
    struct Case {
        const char* name;
        int x, y;
    };
    // The centres lie 200 pixels apart, to keep one picture from covering a spot sampled for its
    // neighbour.
    const Case cases[] = {{"Battle/pause.png", 100, 100},
                          {"Icon/sk1.png", 300, 100},
                          {"Input/btnAttack.png", 500, 120},
                          {"Menu/help.png", 700, 100}};
    // Holds the sprites for the second loop, in the order of the cases, so that one index serves
    // both.
    std::vector<RefPtr<Sprite>> sprites;
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_TRUE(s) << c.name;
        s->setPosition(float(c.x), float(c.y));
        sprites.emplace_back(s);
        draw(s);
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Case& c = cases[i];
        const Size size = sprites[i]->getContentSize();
        EXPECT_GT(pixel(c.x, c.y).a, 200) << c.name << " middle";
        // One pixel less than half the size keeps the samples inside the picture's rectangle. A
        // picture 100 wide gives 49, so x - 49 and x + 49 are read.
        const int hx = int(size.width / 2) - 1, hy = int(size.height / 2) - 1;
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                EXPECT_LT(pixel(c.x + sx * hx, c.y + sy * hy).a, 16) << c.name << " corner";
    }
}

TEST_F(UiPackagesTest, MenuBackdropSkeletonHasDayAndNight) {
    const std::string json = FileUtils::getInstance()->getStringFromFile("Main/back.json");
    const std::string atlas = FileUtils::getInstance()->getStringFromFile("Main/back.atlas");
    ASSERT_FALSE(json.empty());
    ASSERT_FALSE(atlas.empty());
    // The atlas names its page "back.png"; the page lies beside the atlas.
    Image page;
    ASSERT_TRUE(page.initWithFile(FileUtils::getInstance()->fullPathForFilename("Main/back.png")));
    // Registered under the bare name the atlas uses, and before the skeleton is loaded, so that
    // the page can be found by that name.
    ASSERT_TRUE(TextureCache::instance().addImage(page, "back.png"));
    auto data = skel::SkeletonJson::load(json, atlas);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->findAnimation("day"));
    EXPECT_TRUE(data->findAnimation("night"));
}

}  // namespace
