// The martial-world tab, the daily gift and the two cards drawn for real at a 5:3 and a 16:9
// frame, saved as PNGs to look at, with the pixels that must show checked.
#include <filesystem>

#include "WorldFixture.h"
#include "engine/Image.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/menu/DailyItem.h"
#include "ui/menu/InfoPanel.h"
#include "ui/menu/RankBattleItem.h"
#include "ui/menu/RankList.h"

namespace {

using engine::Vec2;

// Each test runs once per frame size given at the end of the file. Positions are given in design
// points and scaled to the frame only when pixels are read.
class WorldScreenshot : public WorldMenuTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    engine::Size frame() const override { return GetParam(); }
    // Saves the current picture under its name and frame size, such as world_tab_1280x720.png. An
    // empty picture is returned without saving, so callers check for it before they measure.
    std::vector<uint8_t> shoot(const std::string& name) {
        std::vector<uint8_t> picture = renderScene();
        if (picture.empty()) return picture;
        std::filesystem::create_directories(ZOL_MENU_SCREENSHOT_DIR);
        const std::string path = std::string(ZOL_MENU_SCREENSHOT_DIR) + "/" + name + "_" +
                                 std::to_string(static_cast<int>(frame().width)) + "x" +
                                 std::to_string(static_cast<int>(frame().height)) + ".png";
        // A failed save marks the test as failed but still returns the picture, so the pixel
        // checks run as well.
        EXPECT_TRUE(engine::Image::savePNG(path, static_cast<int>(frame().width),
                                           static_cast<int>(frame().height), picture.data()));
        return picture;
    }
    // The mean brightness (0..255) of a rectangle in design points.
    float brightness(const std::vector<uint8_t>& picture, const engine::Rect& area) const {
        // The scale comes from the height alone: 720 / 480 = 1.5 at 16:9, where a design rectangle
        // from x 100 to 200 covers pixels 150 to 299.
        const float scale = frame().height / 480.f;
        const int w = static_cast<int>(frame().width), h = static_cast<int>(frame().height);
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>(area.getMinY() * scale); y < static_cast<int>(area.getMaxY() * scale);
             ++y)
            for (int x = static_cast<int>(area.getMinX() * scale);
                 x < static_cast<int>(area.getMaxX() * scale); ++x) {
                // Parts outside the frame are skipped and not counted, so they do not darken the
                // mean. A rectangle wholly outside gives 0.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint8_t* p = &picture[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                                             static_cast<size_t>(x)) *
                                            4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.f;
    }
    static engine::Rect around(const engine::Node* node, float half) {
        const Vec2 c = node->convertToWorldSpace(Vec2());
        return engine::Rect(c.x - half, c.y - half, 2.f * half, 2.f * half);
    }
};

TEST_P(WorldScreenshot, TheMartialWorldTab) {
    // Both values are set before openWorld(), because the menu reads the board and the path when
    // it is entered.
    zol::AchievementManager::initAchievement(*zol::AchievementManager::instance().getAchievement(1), 1200);
    zol::LeaderboardManager::instance().setSelfScore(0, 3000);
    zol::JianghuMenu* menu = openWorld();
    ASSERT_NE(menu, nullptr);
    advance(0.5f);
    const std::vector<uint8_t> picture = shoot("world_tab");
    ASSERT_FALSE(picture.empty());
    // Lit tiers are brighter than the grey ones above the hero's tier.
    EXPECT_GT(brightness(picture, around(menu->getTier(0), 20.f)),
              brightness(picture, around(menu->getTier(4), 20.f)));
    // The rank list shows rows inside its view and nothing of them above it.
    const zol::RankList* list = menu->getRankList();
    const engine::Rect& view = list->getViewRect();
    const Vec2 top = list->convertToWorldSpace(Vec2(view.getMinX(), view.getMaxY()));
    // A strip 30 points high, from 10 to 40 below the top edge of the view, where the first rows
    // must show.
    EXPECT_GT(brightness(picture, engine::Rect(top.x + 20.f, top.y - 40.f, 200.f, 30.f)), 20.f);
    menu->getRankList()->scrollBy(600.f);
    const std::vector<uint8_t> scrolled = shoot("world_tab_scrolled");
    ASSERT_FALSE(scrolled.empty());
}

TEST_P(WorldScreenshot, TheDailyGiftOverTheMenu) {
    // giftOfferedToday() is left out here on purpose: marking the gift as offered would keep the
    // overlay from opening.
    hero().setdailyGiftGetted(1);
    openMenu();
    // Gives null both when no popup is open and when the popup is of another kind, so the check
    // below covers both.
    auto* overlay = dynamic_cast<zol::ShadowLayer*>(zol::GameContext::popupLayer_);
    ASSERT_NE(overlay, nullptr);
    advance(1.f);
    ASSERT_NE(overlay->getGiftPanel(), nullptr);
    const std::vector<uint8_t> picture = shoot("daily_gift");
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(brightness(picture, around(overlay->getGiftPanel()->getItem(1), 40.f)), 30.f);
}

TEST_P(WorldScreenshot, TheHelpAndInfoCards) {
    giftOfferedToday();
    openMenu();
    // Drawn with the sound off. TearDown() in WorldMenuTest turns it on again for the tests that
    // follow.
    zol::Audio::enableSound(false);
    zol::GameContext::showHelpPanel(false);
    frameStep();
    ASSERT_FALSE(shoot("help_card").empty());
    zol::GameContext::showInfoPanel(false);
    frameStep();
    const std::vector<uint8_t> info = shoot("info_card");
    ASSERT_FALSE(info.empty());
    // The card's dark back dims the menu behind it.
    const Vec2 c = zol::GameContext::infoPanel_->convertToWorldSpace(Vec2());
    // A patch 40 x 20 points, left of the card's centre and above it. The limit of 80 in 255
    // allows some of the menu to shine through but not its full brightness.
    EXPECT_LT(brightness(info, engine::Rect(c.x - 200.f, c.y + 85.f, 40.f, 20.f)), 80.f);
}

INSTANTIATE_TEST_SUITE_P(Frames, WorldScreenshot,
                         ::testing::Values(engine::Size(800.f, 480.f), engine::Size(1280.f, 720.f)),
                         [](const auto& param) {
                             // Gives suffixes such as 800x480. GoogleTest accepts only letters,
                             // digits and underscores here, and the suffixes must differ.
                             return std::to_string(static_cast<int>(param.param.width)) + "x" +
                                    std::to_string(static_cast<int>(param.param.height));
                         });

}  // namespace
