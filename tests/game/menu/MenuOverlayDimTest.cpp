// The daily gift and the guide over the menu as the launch registers them (the gift's shadow
// overlay, the guide's own overlay rather than a stand-in), drawn for real: each dims the whole
// menu, and the guide leaves its target lit.
#include "WorldFixture.h"
#include "app/VisibleRect.h"
#include "ui/battle/ShadowLayer.h"

namespace {

class MenuOverlayDim : public WorldMenuTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    engine::Size frame() const override { return GetParam(); }
    void SetUp() override {
        WorldMenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        zol::GameContext::panelFactories.menuGuide = nullptr;  // as at launch
        hero().setLevelProgress(1);
    }
    // The mean brightness of a 16 x 16 design square round `at` (a static spot of the menu).
    float brightness(const std::vector<uint8_t>& picture, const engine::Vec2& at) const {
        const engine::Size size = frame();
        const float scale = size.height / 480.f;
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        double sum = 0.0;
        int n = 0;
        for (int y = static_cast<int>((at.y - 8.f) * scale); y < static_cast<int>((at.y + 8.f) * scale); ++y)
            for (int x = static_cast<int>((at.x - 8.f) * scale); x < static_cast<int>((at.x + 8.f) * scale);
                 ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint8_t* p = &picture[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) +
                                             static_cast<size_t>(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.f;
    }
    static zol::ShadowLayer* overlay() { return dynamic_cast<zol::ShadowLayer*>(zol::GameContext::popupLayer_); }
    // The story mode tab at the right and the cash bar at the top: pictures that do not move.
    static std::vector<engine::Vec2> spots() {
        return {zol::VisibleRect::right() + engine::Vec2(-55.f, 135.f),
                zol::VisibleRect::top() + engine::Vec2(-130.f, -20.f)};
    }
    static constexpr float DIMMED = (255.f - zol::ShadowLayer::DIM_ALPHA) / 255.f;
};

TEST_P(MenuOverlayDim, TheDailyGiftDimsTheWholeMenu) {
    openMenu();
    ASSERT_NE(overlay(), nullptr);
    ASSERT_EQ(overlay()->getShadowType(), zol::ShadowLayer::SHADOW_DAILY);
    overlay()->setVisible(false);
    const auto clear = renderScene();
    overlay()->setVisible(true);
    advance(1.f);
    ASSERT_NE(overlay()->getGiftPanel(), nullptr);
    const auto dimmed = renderScene();
    for (const engine::Vec2& at : spots()) {
        const float before = brightness(clear, at);
        ASSERT_GT(before, 30.f) << at.x << "," << at.y;
        EXPECT_NEAR(brightness(dimmed, at) / before, DIMMED, 0.08f) << at.x << "," << at.y;
    }
}

TEST_P(MenuOverlayDim, TheGuideDimsTheMenuButItsTarget) {
    giftOfferedToday();
    openMenu();  // a hero with level 1 passed and the first costume as it came is shown the upgrade tab
    zol::ShadowLayer* guide = overlay();
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getShadowType(), zol::ShadowLayer::SHADOW_GUIDE);
    ASSERT_NE(guide->getGuideDimming(), nullptr);
    zol::ActionCaster::instance().clearGuideHands();
    const engine::Vec2 target = guide->convertToWorldSpace(guide->guideTarget());
    guide->setVisible(false);
    const auto clear = renderScene();
    guide->setVisible(true);
    frameStep();
    const auto shown = renderScene();
    const float litBefore = brightness(clear, target);
    ASSERT_GT(litBefore, 30.f);
    EXPECT_GT(brightness(shown, target) / litBefore, 0.92f) << "the target stays lit";
    for (const engine::Vec2& at : spots()) {
        const float before = brightness(clear, at);
        ASSERT_GT(before, 30.f) << at.x << "," << at.y;
        EXPECT_NEAR(brightness(shown, at) / before, DIMMED, 0.08f) << at.x << "," << at.y;
    }
}

// One frame size: a second GL context in the same process shows the menu's tabs black (a fixture
// matter, seen in its pictures), so the wide frame is looked at by hand with the real program.
INSTANTIATE_TEST_SUITE_P(Frames, MenuOverlayDim, ::testing::Values(engine::Size(800.f, 480.f)),
                         [](const auto& param) {
                             return std::to_string(static_cast<int>(param.param.width)) + "x" +
                                    std::to_string(static_cast<int>(param.param.height));
                         });

}  // namespace
