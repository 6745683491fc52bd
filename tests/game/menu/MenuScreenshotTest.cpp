// The menu and its level select drawn for real at a 5:3 and a 16:9 frame, saved as PNGs to look
// at, with the pixels that must show checked: the chapter's tiles, the veils, the bars.
#include <filesystem>

#include "MenuFixture.h"
#include "app/VisibleRect.h"
#include "engine/Image.h"
#include "ui/menu/BattleMenu.h"
#include "ui/menu/DungeonPart.h"
#include "ui/widgets/Button.h"

namespace {

using engine::Vec2;

// The mean brightness (0..255) of a design rectangle of a picture drawn at `scale` pixels a point.
float brightness(const std::vector<uint8_t>& picture, const engine::Size& frame, float scale,
                 const engine::Rect& area) {
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    double sum = 0.0;
    int n = 0;
    // Both ends of each range are cut to whole pixels and the upper one is left out. For a
    // 720-pixel frame the scale is 1.5, so heights 462 to 472 cover pixel rows 693 to 707.
    for (int y = static_cast<int>(area.getMinY() * scale); y < static_cast<int>(area.getMaxY() * scale); ++y)
        for (int x = static_cast<int>(area.getMinX() * scale); x < static_cast<int>(area.getMaxX() * scale);
             ++x) {
            // Pixels outside the picture add nothing to the sum or the count, so a rectangle that
            // is partly off screen gives the mean of its visible part.
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // Design y counts up from the bottom while the picture's rows run from the top, so y
            // is flipped: in a 480-pixel picture y = 0 reads row 479. A pixel takes four bytes and
            // the mean uses the first three.
            const uint8_t* p =
                &picture[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                         4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    // A rectangle with no pixel in the picture counts as black instead of dividing by zero.
    return n ? static_cast<float>(sum / n) : 0.f;
}

// The test parameter is the frame size. It feeds the fixture through frame() and also gives the
// width and height by which the checks index the picture, so the two must agree.
class MenuScreenshot : public MenuTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    engine::Size frame() const override { return GetParam(); }
    // The frame size is part of the file name, as in menu_story_800x480.png, so the runs at
    // different sizes don't overwrite each other.
    void save(const std::vector<uint8_t>& picture, const std::string& name) {
        std::filesystem::create_directories(ZOL_MENU_SCREENSHOT_DIR);
        const std::string path = std::string(ZOL_MENU_SCREENSHOT_DIR) + "/" + name + "_" +
                                 std::to_string(static_cast<int>(frame().width)) + "x" +
                                 std::to_string(static_cast<int>(frame().height)) + ".png";
        // A failed save is reported but doesn't stop the test, so the pixel checks still run.
        EXPECT_TRUE(engine::Image::savePNG(path, static_cast<int>(frame().width),
                                           static_cast<int>(frame().height), picture.data()));
    }
};

TEST_P(MenuScreenshot, TheStoryChapterShowsOpenTilesBrightAndVeiledOnesDark) {
    hero().setLevelProgress(7);
    hero().updateLevelRecord(6, 3, 40, 120.f);
    hero().addMoney(12345);
    openMenu();
    advance(0.5f);
    const std::vector<uint8_t> picture = renderScene();
    // The test has to stop here on an empty picture, because brightness() indexes the pixels
    // without checking the vector's size.
    ASSERT_FALSE(picture.empty());
    save(picture, "menu_story");
    // Design coordinates are 480 points high, which makes the scale 1 for the 800x480 frame and
    // 1.5 for 1280x720.
    const float scale = frame().height / 480.f;
    zol::BattleMenu* page = tabs()->getCurrMenu();
    auto tileArea = [&](int level) {
        const Vec2 c = page->getTileForLevel(level)->convertToWorldSpace(Vec2());
        return engine::Rect(c.x - 50.f, c.y - 20.f, 60.f, 120.f);  // the picture, left of the name
    };
    // With progress at 7, level 7 is expected open and level 9 veiled.
    const float open = brightness(picture, frame(), scale, tileArea(7));
    const float veiled = brightness(picture, frame(), scale, tileArea(9));
    // The absolute floor makes a black picture fail. The next check is relative: an open tile at
    // 100 needs the veiled one below 60.
    EXPECT_GT(open, 40.f);
    EXPECT_LT(veiled, open * 0.6f) << "the veil darkens the level out of reach";
    // The upper and lower bars reach both edges of the screen, a wide one too.
    const float width = zol::VisibleRect::getVisibleRect().size.width;
    // Each sample is 10 points wide and starts or ends one point inside the screen edge, so a bar
    // that stops short of either side leaves it dark.
    for (float x : {1.f, width - 11.f}) {
        EXPECT_GT(brightness(picture, frame(), scale, engine::Rect(x, 462.f, 10.f, 10.f)), 10.f)
            << "top at " << x;
        EXPECT_GT(brightness(picture, frame(), scale, engine::Rect(x, 20.f, 10.f, 10.f)), 10.f)
            << "bottom at " << x;
    }
}

TEST_P(MenuScreenshot, TheHardPageAndThePauseView) {
    hero().setLevelProgress(12);
    openMenu();
    tap(1, tabs()->getModeTab(zol::BattleMenu::BATTLE_HARD)->convertToWorldSpace(Vec2()));
    zol::GameContext::menuScene_->toggleHelp();
    advance(0.5f);
    const std::vector<uint8_t> hard = renderScene();
    ASSERT_FALSE(hard.empty());
    save(hard, "menu_hard");

    // An empty scene replaces the menu and gets one frame before the pause view is asked for, so
    // the second picture doesn't start from the hard page.
    director()->replaceScene(engine::Scene::create());
    frameStep();
    zol::GameContext::pauseBattleScene();
    advance(0.5f);
    const std::vector<uint8_t> paused = renderScene();
    ASSERT_FALSE(paused.empty());
    save(paused, "menu_pause");
    const float scale = frame().height / 480.f;
    // The continue caption and arrow stand at the bottom right.
    const engine::Vec2 rb = zol::VisibleRect::rightBottom();
    // The hard page's picture is the reference for the same spot. The pause view may be less than
    // one brightness level darker: against 50 it must exceed 49.
    EXPECT_GT(brightness(paused, frame(), scale, engine::Rect(rb.x - 140.f, rb.y + 35.f, 120.f, 30.f)),
              brightness(hard, frame(), scale, engine::Rect(rb.x - 140.f, rb.y + 35.f, 120.f, 30.f)) - 1.f);
}

INSTANTIATE_TEST_SUITE_P(Frames, MenuScreenshot,
                         ::testing::Values(engine::Size(800.f, 480.f), engine::Size(1280.f, 720.f)),
                         [](const ::testing::TestParamInfo<engine::Size>& frameInfo) {
                             // Test name suffixes must be unique and hold only letters, digits and
                             // underscores, which a form like 1280x720 does.
                             return std::to_string(static_cast<int>(frameInfo.param.width)) + "x" +
                                    std::to_string(static_cast<int>(frameInfo.param.height));
                         });

}  // namespace
