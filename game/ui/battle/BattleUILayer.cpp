/*
 * Builds the lasting pieces of the HUD in init and then changes them on request, while the signs
 * of the battle flow are made when asked for. Widgets that the setters use unchecked fail init
 * when they cannot be made; pictures are optional and are tested. The go sign, the boss warning
 * and the count-down each have one member that holds the running one, and asking again takes that
 * one down first. The boss warning and the count-down are chains of timed actions whose last step
 * reports through postFlow.
 */
#include "ui/battle/BattleUILayer.h"

#include <cstdio>
#include <string>

#include "app/Consts.h"
#include "app/EventUI.h"
#include "app/UIObserver.h"
#include "app/VisibleRect.h"
#include "data/ResourceManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/battle/HeroBattlePanel.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ProgressBar.h"

namespace zol {

namespace {

constexpr int COUNT_TAG = 1;

// Asks the cache first, so a picture that is not loaded comes back as null; the callers test for
// that and go on without the piece.
engine::Sprite* frameSprite(const std::string& name) {
    if (!engine::SpriteFrameCache::instance().getSpriteFrameByName(name)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

// Null when no label can be made. initTimeMeter and initCounters both turn that into a failed
// init, because later updates write to these labels unchecked.
engine::Label* outlinedLabel(float size, const std::string& text) {
    engine::Label* label = engine::Label::createWithTTF(gameFont(size, 1), text);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    return label;
}

void postFlow(EventUI::FlowType flow) {
    UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, flow);
}

}  // namespace

BattleUILayer* BattleUILayer::create() {
    auto* layer = new BattleUILayer();
    return engine::finishCreate(layer, layer->init());
}

bool BattleUILayer::init() {
    if (!BattleLayer::init()) return false;
    mobHpBar_ = ProgressBar::createWithColor(engine::Color4F(0.7f, 0.f, 0.f, 1.f), 355.f, 21.f,
                                             "Battle/mobBloodBack.png", ProgressBar::BAR_FROM_RIGHT, 1.f,
                                             engine::Vec2(17.f, 0.f));
    if (!mobHpBar_) return false;
    mobHpBar_->setPosition(VisibleRect::rightTop() - engine::Vec2(193.f, 63.f));
    addChild(mobHpBar_, 0);
    // Stays hidden until setMobHpVisible(true); setMobHp changes the fill and leaves the
    // visibility alone.
    mobHpBar_->setVisible(false);

    heroPanel_ = HeroBattlePanel::create();
    if (!heroPanel_) return false;
    heroPanel_->setPosition(VisibleRect::leftTop() + engine::Vec2(132.f, -46.f));
    addChild(heroPanel_, 2);
    return initTimeMeter() && initCounters();
}

bool BattleUILayer::initTimeMeter() {
    timeNode_ = engine::Node::create();
    timeLabel_ = outlinedLabel(24.f, "00:00");
    if (!timeNode_ || !timeLabel_) return false;
    // Anchored at its left edge, so the text keeps its start at x -20 when the width of the digits
    // changes.
    timeLabel_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    timeLabel_->setPosition(-20.f, 0.f);
    timeNode_->addChild(timeLabel_);
    timeNode_->setPosition(VisibleRect::center() + engine::Vec2(0.f, 215.f));
    addChild(timeNode_, 0);
    // Matches the "00:00" set above. updateTimeMeter skips a second that is already shown, so a
    // first update with less than one second left changes nothing.
    shownSeconds_ = 0;
    timeBlinking_ = false;
    return true;
}

bool BattleUILayer::initCounters() {
    engine::Node* counters = engine::Node::create();
    if (!counters) return false;
    counters->setPosition(VisibleRect::center() + engine::Vec2(180.f, 215.f));
    addChild(counters, 0);
    // Each row carries the addresses of the two members it fills, so one loop builds all the
    // counters. An icon member stays null when its picture is missing, and updateBonus relies on
    // that.
    const struct {
        const char* icon;
        float iconX, textX;
        engine::Sprite** iconOut;
        engine::Label** labelOut;
    } rows[] = {{"Icon/money.png", 0.f, 18.f, &moneyIcon_, &moneyLabel_},
                {"Icon/iron1.png", 80.f, 98.f, &ironIcon_, &ironLabel_},
                {"Icon/soul1.png", 150.f, 166.f, &soulIcon_, &soulLabel_}};
    for (const auto& row : rows) {
        engine::Label* label = outlinedLabel(15.f, "0");
        if (!label) return false;
        label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        label->setPosition(row.textX, -4.f);
        // Label and icon wait hidden for the first gain, which updateBonus detects.
        label->setVisible(false);
        counters->addChild(label);
        *row.labelOut = label;
        // Without its picture the counter is a bare number.
        if (engine::Sprite* icon = frameSprite(row.icon)) {
            icon->setScale(0.5f);
            icon->setPosition(row.iconX, 0.f);
            icon->setVisible(false);
            counters->addChild(icon);
            *row.iconOut = icon;
        }
    }
    return true;
}

void BattleUILayer::setHeroHp(float fromPct, float toPct) {
    heroPanel_->setHeroHp(fromPct, toPct);
}
void BattleUILayer::setHeroSp(float fromPct, float toPct) {
    heroPanel_->setHeroSp(fromPct, toPct);
}

void BattleUILayer::setMobHp(float fromPct, float toPct) {
    // fromPct goes in before toPct because the bar may still hold the percentage of another mob.
    mobHpBar_->setStaticPercent(fromPct);
    mobHpBar_->setActionPercent(toPct);
}

void BattleUILayer::setMobHpVisible(bool on) {
    mobHpBar_->setVisible(on);
}

void BattleUILayer::updateTimeMeter(float secondsLeft) {
    // Cuts to whole seconds, so calls within one second end at the next line. 16.9 gives 16 and
    // stays white; 15.9 gives 15, which is below BLINKING_BELOW, and turns red.
    const int32_t s = static_cast<int32_t>(secondsLeft);
    if (s == shownSeconds_) return;
    shownSeconds_ = s;
    if (s < BLINKING_BELOW) {
        // The flag keeps the endless blink to one action; without it each new second would add
        // another.
        if (!timeBlinking_) {
            timeLabel_->runAction(engine::RepeatForever::create(engine::Blink::create(1.f, 4)));
            timeBlinking_ = true;
        }
        timeLabel_->setTextColor(engine::Color4B(255, 0, 0, 255));
    } else {
        if (timeBlinking_) {
            timeLabel_->stopAllActions();
            // The blink may be stopped in its hidden phase, so the label has to be made visible
            // again.
            timeLabel_->setVisible(true);
            timeBlinking_ = false;
        }
        timeLabel_->setTextColor(engine::Color4B(255, 255, 255, 255));
    }
    // Large enough for any int32_t count of seconds. 125 gives "02:05"; from 100 minutes on the
    // first field simply grows wider.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    timeLabel_->setString(text);
}

void BattleUILayer::setTimeMeterVisible(bool on) {
    // Switches the parent node, because the blink keeps changing the visibility of the label
    // itself.
    timeNode_->setVisible(on);
}

void BattleUILayer::updateBonus(int32_t money, int32_t iron, int32_t soul) {
    const struct {
        int32_t value;
        engine::Sprite* icon;
        engine::Label* label;
    } rows[] = {
        {money, moneyIcon_, moneyLabel_}, {iron, ironIcon_, ironLabel_}, {soul, soulIcon_, soulLabel_}};
    for (const auto& row : rows) {
        // A counter without its picture shows with its first gain too.
        const bool hidden = row.icon ? !row.icon->isVisible() : !row.label->isVisible();
        // A counter appears with its first value above zero and then stays. After (0, 3, 0) only
        // iron shows; a later (0, 0, 0) leaves it there, reading "0".
        if (row.value > 0 && hidden) {
            if (row.icon) row.icon->setVisible(true);
            row.label->setVisible(true);
        }
        row.label->setString(std::to_string(row.value));
    }
}

void BattleUILayer::updateHeroLv() {
    heroPanel_->updateHeroLv();
    engine::Sprite* banner = frameSprite("Battle/levelUp.png");
    if (!banner) return;
    banner->setPosition(VisibleRect::center());
    banner->setScale(3.f);
    addChild(banner, 5);
    // The banner shrinks to normal size in 0.1 s, rests for 1 s, then rises for 1 s and removes
    // itself at 2.1 s. The parallel fade ends at 1.9 s, so it is already invisible by then. No
    // member keeps it, so a second level-up gets its own banner.
    banner->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.f), engine::DelayTime::create(1.f),
                                 engine::MoveBy::create(1.f, engine::Vec2(0.f, 30.f)),
                                 engine::RemoveSelf::create()),
        engine::Sequence::create(engine::DelayTime::create(1.1f), engine::FadeTo::create(0.8f, 0))));
}

void BattleUILayer::enableGo(bool on) {
    // The old sign goes in both cases: switching on twice restarts the cycle instead of stacking
    // two signs.
    if (goSign_) {
        goSign_->stopAllActions();
        goSign_->removeFromParent();
        goSign_ = nullptr;
    }
    if (!on) return;
    engine::RefPtr<engine::Node> sign(engine::Node::create());
    if (!sign) return;
    // The fades below run on this empty parent; without cascading they would not reach the two
    // sprites.
    sign->setCascadeOpacityEnabled(true);
    sign->setPosition(VisibleRect::rightTop() - engine::Vec2(80.f, 200.f));
    if (engine::Sprite* go = frameSprite("Battle/go.png")) {
        go->setPosition(-25.f, 5.f);
        sign->addChild(go, 1);
    }
    if (engine::Sprite* arrow = frameSprite("Battle/arrow.png")) {
        arrow->setFlippedX(true);
        sign->addChild(arrow, 0);
    }
    addChild(sign.get(), 2);
    // One round lasts 1.6 s: 1.2 s steady, then two quick fades out and in. It ends at full
    // opacity, so the repeat joins without a jump.
    sign->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.2f), engine::FadeTo::create(0.1f, 0), engine::FadeTo::create(0.1f, 255),
        engine::FadeTo::create(0.1f, 0), engine::FadeTo::create(0.1f, 255))));
    goSign_ = sign;
}

void BattleUILayer::enableBossWarning() {
    // A warning still on its way is stopped before its last step, so it posts no end event; the
    // new one posts its own.
    if (bossWarning_) {
        bossWarning_->stopAllActions();
        bossWarning_->removeFromParent();
        bossWarning_ = nullptr;
    }
    engine::Sprite* warning = frameSprite("Battle/bossWarning.png");
    if (!warning) return;
    const float w = warning->getContentSize().width;
    warning->setOpacity(0);
    // Starts one sprite width beyond the right edge and fully transparent; the actions below bring
    // it in.
    warning->setPosition(VisibleRect::right().x + w, VisibleRect::top().y - 150.f);
    addChild(warning, 2);
    bossWarning_ = warning;
    engine::Sprite* self = warning;
    // The movement takes 0.2 + 1.2 + 1.0 = 2.4 s and the fade 0.1 + 1.3 + 0.6 = 2.0 s, so the
    // sprite is transparent when the last step removes it.
    warning->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(-700.f, 0.f)),
                                 engine::DelayTime::create(1.2f),
                                 engine::MoveBy::create(1.f, engine::Vec2(-400.f, 0.f)),
                                 // One step: removing the sprite with clean-up would stop a later one.
                                 engine::CallFunc::create([this, self] {
                                     self->removeFromParent();
                                     // Cleared after the removal, because this reference keeps the
                                     // sprite alive once its parent has let go of it.
                                     if (bossWarning_.get() == self) bossWarning_ = nullptr;
                                     // Posted last, so a listener that asks for a new warning
                                     // finds the old one already gone.
                                     postFlow(EventUI::FLOW_BOSS_WARNING_END);
                                 })),
        engine::Sequence::create(engine::FadeTo::create(0.1f, 255), engine::DelayTime::create(1.3f),
                                 engine::FadeTo::create(0.6f, 0))));
}

void BattleUILayer::enablePVPBattle(bool on) {
    if (countLabel_) {
        countLabel_->stopAllActions();
        countLabel_->removeFromParent();
        countLabel_ = nullptr;
    }
    if (!on) return;
    countValue_ = COUNT_FROM;
    engine::Label* label = engine::Label::createWithTTF(gameFont(80.f, 1), std::to_string(countValue_));
    if (!label) return;
    label->setTextColor(Consts::TUHAO_GOLD);
    label->setScale(3.f);
    label->setPosition(VisibleRect::center());
    addChild(label, 10);
    countLabel_ = label;
    // Each step takes 1 s: "3" at 0 s, "2" at 1 s, "1" at 2 s, the call text at 3 s, and the end
    // event at 4 s.
    runCountStep(engine::CallFunc::create([this] { updateCount(); }));
}

// Needs countLabel_ set and at scale 3, since the step shrinks it to 1 in half a second and holds
// it for another half. next then either goes on counting or ends the count.
void BattleUILayer::runCountStep(engine::FiniteTimeAction* next) {
    auto* step =
        engine::Sequence::create(engine::EaseExponentialIn::create(engine::ScaleTo::create(0.5f, 1.f)),
                                 engine::DelayTime::create(0.5f), next);
    step->setTag(COUNT_TAG);
    countLabel_->runAction(step);
}

void BattleUILayer::updateCount() {
    // The method is public and may be called when no count-down is shown.
    if (!countLabel_) return;
    --countValue_;
    countLabel_->stopAllActions();
    countLabel_->setScale(3.f);
    if (countValue_ >= 1) {
        countLabel_->setString(std::to_string(countValue_));
        runCountStep(engine::CallFunc::create([this] { updateCount(); }));
        return;
    }
    // Zero is never shown as a number; the call text takes its place for one more step.
    countLabel_->setString(ResourceManager::instance().getLangData(FIGHT_CALL_TEXT));
    countLabel_->setTextColor(engine::Color4B(255, 0, 0, 255));
    runCountStep(engine::CallFunc::create([this] {
        // Reset before the event goes out, so a listener reads the starting value. The label keeps
        // the call text until enablePVPBattle takes it down.
        countValue_ = COUNT_FROM;
        postFlow(EventUI::FLOW_COUNT_END);
    }));
}

}  // namespace zol
