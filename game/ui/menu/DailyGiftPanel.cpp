/*
 * Lays out the five day cards in a row with a claim button below them. initDay builds everything
 * once and fails as a whole if a card, the button or its back cannot be made. After that the only
 * changing state is claimed_, which the button's listener sets.
 */
#include "ui/menu/DailyGiftPanel.h"

#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/Event.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "ui/menu/DailyItem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"

namespace zol {

namespace {
constexpr int TEXT_CLAIM = 29;
constexpr float ITEM_X[DailyGiftPanel::DAYS] = {-240.f, -120.f, 0.f, 120.f, 240.f};
}  // namespace

DailyGiftPanel* DailyGiftPanel::create(int day) {
    auto* panel = new DailyGiftPanel();
    return engine::finishCreate(panel, panel->initDay(day));
}

bool DailyGiftPanel::initDay(int day) {
    if (!Node::init()) return false;
    // Day 6 and later become 5. A day below 1 matches no card, so none is framed.
    const int today = day >= DAYS + 1 ? DAYS : day;
    for (int i = 1; i <= DAYS; ++i) {
        DailyItem* item = DailyItem::create(i, i == today);
        if (!item) return false;
        item->setPosition(engine::Vec2(ITEM_X[i - 1], 0.f));
        addChild(item, 0);
        items_[static_cast<size_t>(i - 1)] = item;
    }
    auto* group = engine::Node::create();
    group->setPosition(engine::Vec2(0.f, -105.f));
    addChild(group, 1);
    auto* back = engine::Sprite::createWithSpriteFrameName("Menu/Level/btnBack.png");
    claim_ = Button::create("Menu/Level/btnLevelUp.png", Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (!back || !claim_) return false;
    group->addChild(back, 0);
    claim_->askFirst = false;
    claim_->setLabel(ResourceManager::instance().getLangData(TEXT_CLAIM), gameFont(24.f, 1));
    claim_->setTouchEndListener([this](engine::Touch*, engine::Event* event, Joystick::Key) {
        if (event) event->stopPropagation();
        if (claimed_) return;
        // Set before the call, so a press arriving during the claim is already refused; the
        // listener touches nothing of the panel afterwards.
        claimed_ = true;
        GameContext::getDailyGift();
    });
    group->addChild(claim_, 1);
    return true;
}

}  // namespace zol
