// The daily gift on the built assets: the calendar for each day of the run, and the claim through
// the overlay the game context opens at the first menu entry of a day, once, kept in the store.
#include "WorldFixture.h"
#include "engine/Sprite.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/menu/DailyItem.h"
#include "ui/widgets/Button.h"

namespace {

using engine::Vec2;
using zol::DailyGiftPanel;
using zol::DailyItem;

using DailyGiftTest = WorldMenuTest;

TEST_F(DailyGiftTest, TheCalendarFramesTodayAndTheFifthDayFramesEveryLaterDay) {
    struct Case {
        int day;
        int framed;  // index of today's item
    };
    const Case cases[] = {{1, 0}, {2, 1}, {5, 4}, {6, 4}, {40, 4}};
    zol::ResourceManager& tables = zol::ResourceManager::instance();
    zol::GameContext::preLoadingStart(tables);
    for (const Case& c : cases) {
        engine::RefPtr<DailyGiftPanel> panel = DailyGiftPanel::create(c.day);
        ASSERT_TRUE(panel) << c.day;
        for (int i = 0; i < DailyGiftPanel::DAYS; ++i) {
            DailyItem* item = panel->getItem(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getDay(), i + 1);
            EXPECT_EQ(item->getTodayFrame() != nullptr, i == c.framed) << "day " << c.day << " item " << i;
            EXPECT_EQ(item->getPositionX(), -240.f + 120.f * static_cast<float>(i));
        }
    }
    engine::RefPtr<DailyGiftPanel> panel = DailyGiftPanel::create(1);
    for (int i = 0; i < DailyGiftPanel::DAYS; ++i) {
        DailyItem* item = panel->getItem(i);
        const zol::DailyData* gift = tables.getDailyData(i);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(item->getTitle()->getString(), lang(61 + i));
        std::string amount = "X";
        amount += std::to_string(gift->num);
        EXPECT_EQ(item->getAmount()->getString(), amount);
        EXPECT_NE(item->getIcon(), nullptr);
        // The fifth card always carries its surprise, today's or not.
        EXPECT_EQ(item->getPlus() != nullptr, i == 4);
        EXPECT_EQ(item->getQuestion() != nullptr, i == 4);
    }
    EXPECT_EQ(panel->getClaimButton()->getLabel()->getString(), lang(29));
}

class DailyClaim : public DailyGiftTest {
protected:
    // The overlay the first menu entry of the day opens, faded in and showing its panel.
    DailyGiftPanel* offered() {
        openMenu();
        auto* overlay = dynamic_cast<zol::ShadowLayer*>(zol::GameContext::popupLayer_);
        if (!overlay) return nullptr;
        advance(1.f);
        return overlay->getGiftPanel();
    }
};

TEST_F(DailyClaim, TheFirstEntryOfTheDayOffersTheGiftAndTheClaimPaysOnceAndIsKept) {
    const int money = hero().getMoney();
    const zol::DailyData* first = zol::ResourceManager::instance().getDailyData(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->itemId, 2000);
    DailyGiftPanel* panel = offered();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getItem(0)->getTodayFrame(), nullptr);
    engine::RefPtr<DailyGiftPanel> held(panel);
    engine::RefPtr<engine::Node> overlay(zol::GameContext::popupLayer_);
    const Vec2 claim = onScreen(panel->getClaimButton());
    // Two fingers at once on the button, then another press before the overlay has gone.
    touches()->handleTouchBegan(1, claim);
    touches()->handleTouchBegan(2, claim);
    touches()->handleTouchEnded(1, claim);
    touches()->handleTouchEnded(2, claim);
    tap(3, claim);
    EXPECT_TRUE(held->isClaimed());
    EXPECT_EQ(hero().getDailyGiftGetted(), 1);
    EXPECT_EQ(hero().getMoney(), money + first->num);
    EXPECT_EQ(zol::GameContext::popupLayer_, nullptr);
    frameStep();
    EXPECT_EQ(overlay->getParent(), nullptr) << "the overlay is gone";

    // Kept at once: the store holds the claim before any menu switch flushes it.
    EXPECT_NE(store.stored("Hero").find("\"dailyGiftGetted\":1"), std::string::npos) << store.stored("Hero");
    // The next entry the same day offers nothing.
    reopenMenu();
    EXPECT_EQ(zol::GameContext::popupLayer_, nullptr);

    // The next start of the game on the same store: claimed, paid, and nothing more today.
    ASSERT_TRUE(store.reopen());
    zol::GameContext::init(zol::ResourceManager::instance());
    EXPECT_EQ(hero().getDailyGiftGetted(), 1);
    EXPECT_EQ(hero().getMoney(), money + first->num);
    EXPECT_FALSE(zol::GameContext::checkDailyGift());
}

TEST_F(DailyClaim, TheNextDayOffersTheNextGiftFramed) {
    hero().setdailyGiftGetted(3);
    hero().setdailyGiftStart(zol::HeroInfo::today() - 1);
    DailyGiftPanel* panel = offered();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->getItem(3)->getTodayFrame(), nullptr) << "day 4";
    tap(1, onScreen(panel->getClaimButton()));
    EXPECT_EQ(hero().getDailyGiftGetted(), 4);
}

TEST_F(DailyClaim, TouchesBesideTheButtonClaimNothingAndReachNothingBelow) {
    DailyGiftPanel* panel = offered();
    ASSERT_NE(panel, nullptr);
    tap(1, onScreen(panel->getItem(0)));
    tap(1, Vec2(20.f, 20.f));
    EXPECT_EQ(hero().getDailyGiftGetted(), 0);
    EXPECT_NE(zol::GameContext::popupLayer_, nullptr) << "only the claim closes it";
}

}  // namespace
