/*
 * Builds a tier's badge and turns a touch on it into a ranked battle. The tier number given at
 * creation picks the badge picture, the caption and the level that is started. Children are
 * stacked by z order: the back at -1, the glow at 0, the badge at 1 and the caption at 2. Touches
 * are heard only between onEnter and onExit, which also add and remove the item for key focus.
 */
#include "ui/menu/RankBattleItem.h"

#include "app/Consts.h"
#include "app/GameContext.h"
#include "app/Utils.h"
#include "data/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "progress/LeaderboardManager.h"
#include "ui/widgets/GameFont.h"

namespace zol {

namespace {
// Language id of tier 0's caption; the tiers follow one by one, so tier 3 reads id 84.
constexpr int TEXT_FIRST_TIER = 81;
}

RankBattleItem* RankBattleItem::create(int tier) {
    auto* item = new RankBattleItem();
    return engine::finishCreate(item, item->initWithTier(tier));
}

bool RankBattleItem::initWithTier(int tier) {
    if (!Node::init()) return false;
    tier_ = tier;
    setCascadeColorEnabled(true);
    back_ = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/rankStartBack.png");
    auto* icon = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/pvpLv/" + to_string(tier) + ".png");
    if (!back_ || !icon) return false;
    addChild(back_, -1);
    addChild(icon, 1);
    auto* caption = engine::Label::createWithTTF(
        gameFont(15.f, 1), ResourceManager::instance().getLangData(TEXT_FIRST_TIER + tier),
        engine::TextHAlignment::CENTER);
    caption->setTextColor(Consts::TUHAO_GOLD);
    caption->enableOutline(engine::Color4B::BLACK, 1);
    caption->setPosition(engine::Vec2(0.f, -30.f));
    // Over the badge, which reaches below the caption's line.
    addChild(caption, 2);
    return true;
}

// The old glow and the back's turning go first in either case, so switching on twice neither
// stacks two glows nor doubles the turning speed.
void RankBattleItem::enableFlash(bool on) {
    if (flash_) {
        flash_->removeFromParent();
        flash_ = nullptr;
    }
    back_->stopAllActions();
    if (!on) return;
    flash_ = engine::Sprite::createWithSpriteFrameName("Menu/Jianghu/rankBattleFlash.png");
    if (flash_) {
        addChild(flash_, 0);
        // FadeTo starts from the present opacity, so from the second round on the first fade runs
        // from 0 to 0: a second of dark, a second in, a second out, then 0.2 s more dark.
        flash_->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.f, 0), engine::FadeTo::create(1.f, 255),
                                     engine::FadeTo::create(1.f, 0), engine::DelayTime::create(0.2f))));
    }
    // 180 degrees in 2 s makes a full turn every 4 s. It runs even when the glow's picture is
    // missing, though isFlashing() then stays false.
    back_->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.f, 180.f)));
}

void RankBattleItem::onEnter() {
    Node::onEnter();
    engine::FocusableDef focus;  // keys press it as a tap on its hit rectangle
    focus.rect = getHitRect();
    engine::FocusNavigator::instance().addFocusable(this, focus);
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void RankBattleItem::onExit() {
    engine::FocusNavigator::instance().removeFocusable(this);
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    Node::onExit();
}

bool RankBattleItem::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Tested in the item's own space, from -37 to 38 on both axes, so the area follows the item
    // when it is moved or scaled.
    if (!getHitRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    if (LeaderboardManager::instance().startBattle(tier_))
        GameContext::startLevel(LeaderboardManager::RANK_LEVEL_BASE + tier_);
    // A refused battle still claims the touch, so nothing beneath the badge reacts to it.
    return true;
}

}  // namespace zol
