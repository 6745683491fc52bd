/*
 * Runs one modal overlay from fade-in to hand-over. onEnter clears the dimming, fades it in for
 * the types that need it and leads to shadowContentEnter, which picks the show method for the
 * type. The content's callbacks, timed actions or touches end in shadowContentExit, which posts
 * the type's flow event or, for a type without one, queues the removal. The title texts and the
 * gift day must be set before the content enters, because they are read at that point. Key focus
 * and the touch listener last from onEnter to onExit.
 */
#include "ui/battle/ShadowLayer.h"

#include "app/EventUI.h"
#include "app/UIObserver.h"
#include "app/VisibleRect.h"
#include "data/LevelRecords.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "ui/battle/BattleResultPanel.h"
#include "ui/battle/CutScenePanel.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ScrollDailog.h"

namespace zol {

namespace {

constexpr float TITLE_FADE = 1.5f;
constexpr float TITLE_ONLY_WAIT = 0.5f;
constexpr float DESCRIPTION_WAIT = 2.0f;

engine::Label* prelogLabel(const std::string& text, float size, int outline, const engine::Vec2& at) {
    auto* label = engine::Label::createWithTTF(gameFont(size, outline), text, engine::TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(engine::Color4B::BLACK);
    label->enableOutline(engine::Color4B::WHITE, outline);
    // Starts invisible; the caller fades it in with an action.
    label->setOpacity(0);
    label->setPosition(at);
    return label;
}

}  // namespace

ShadowLayer* ShadowLayer::create(SHADOW_TYPE type) {
    auto* layer = new ShadowLayer();
    return engine::finishCreate(layer, layer->initWithType(type));
}

ShadowLayer::~ShadowLayer() = default;

bool ShadowLayer::initWithType(SHADOW_TYPE type) {
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    if (!initWithColor(engine::Color4B(0, 0, 0, DIM_ALPHA), visible.width, visible.height)) return false;
    shadowType_ = type;
    return true;
}

int ShadowLayer::flowTypeOf(SHADOW_TYPE type) {
    switch (type) {
        case SHADOW_PRELOG:
            return EventUI::FLOW_BATTLE_START;
        case SHADOW_DIALOG:
            return EventUI::FLOW_DIALOG_CLOSED;
        case SHADOW_FAILED:
            return EventUI::FLOW_FAILED_CLOSED;
        case SHADOW_SUCCESS:
            return EventUI::FLOW_SUCCESS_CLOSED;
        case SHADOW_GUIDE:
            return EventUI::FLOW_GUIDE_END;
        case SHADOW_TIMEOUT:
            return EventUI::FLOW_TIMEOUT_CLOSED;
        default:
            // The daily gift ends up here together with SHADOW_NONE, which makes shadowContentExit
            // remove the overlay without posting an event.
            return EventUI::FLOW_NONE;
    }
}

void ShadowLayer::paramSetPrelog(const std::string& title, const std::string& description) {
    // showPrelog tests whether this object exists, not what it holds: an empty description only
    // drops the second label.
    prelogText_ = std::make_unique<PrelogText>(PrelogText{title, description});
}

void ShadowLayer::onEnter() {
    LayerColor::onEnter();
    // Cascading is switched off so that the content keeps its own colour and opacity; otherwise
    // the zero opacity set below would hide the children too.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    setOpacity(0);
    // The title and the guide leave the colour clear; an overlay of no type has nothing to fade
    // in for and leaves at once.
    if (shadowType_ == SHADOW_PRELOG || shadowType_ == SHADOW_GUIDE || shadowType_ == SHADOW_NONE) {
        shadowContentEnter();
    } else {
        // A victory is dimmed less than the rest: 75 of 255 is about 29 percent, against about 55
        // percent for 140.
        const uint8_t alpha = shadowType_ == SHADOW_SUCCESS ? VICTORY_DIM_ALPHA : DIM_ALPHA;
        runAction(engine::Sequence::create(engine::FadeTo::create(FADE_TIME, alpha),
                                           engine::CallFunc::create([this] { shadowContentEnter(); })));
    }
    addFocusScope();
    // onExit clears the listener, so an overlay added again registers a new one, while one that
    // still has its listener does not register a second.
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        // Stopped before the content decides, so a touch for which onTouchBegan returns false does
        // not reach what lies beneath either.
        event->stopPropagation();
        return onTouchBegan(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void ShadowLayer::onExit() {
    // The scope's callbacks hold a bare pointer to this overlay, so they must be withdrawn when it
    // leaves the scene.
    engine::FocusNavigator::instance().removeScope(this);
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    LayerColor::onExit();
}

// The overlay is modal for the keys too. Confirm presses its panel's focused button, or where a
// finger would tap when it holds none (a line of dialogue, the guide's lit target); back claims
// the gift, leaves the result or skips the line, as the panel's own way out does.
void ShadowLayer::addFocusScope() {
    engine::FocusScopeDef scope;
    scope.tapPoint = [this](engine::Vec2& point) {
        if (shadowType_ == SHADOW_GUIDE && guideData) {
            // The target is in the overlay's space and the tap point in world space. onGuideTouch
            // converts the touch back, so a confirm press falls in the middle of the lit area.
            point = convertToWorldSpace(guideTarget());
            return true;
        }
        if (shadowType_ == SHADOW_DIALOG && cutScenePanel_) {
            const engine::Size size = getContentSize();
            point = convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
            return true;
        }
        return false;
    };
    scope.back = [this] {
        if (giftPanel_ && giftPanel_->getClaimButton()) {
            giftPanel_->getClaimButton()->pressByKey();
        } else if (resultPanel_) {
            Button* out = resultPanel_->getLeaveButton();
            // The leave button comes first; if it is absent or not running the close button stands
            // in, and if that is not running either the key does nothing.
            if (!out || !out->isRunning()) out = resultPanel_->getCloseButton();
            if (out && out->isRunning()) out->pressByKey();
        } else if (cutScenePanel_) {
            cutScenePanel_->onSkipClick();
        }
    };
    engine::FocusNavigator::instance().addScope(this, scope);
}

void ShadowLayer::removeLater() {
    runAction(engine::RemoveSelf::create());
}

void ShadowLayer::shadowContentEnter() {
    switch (shadowType_) {
        case SHADOW_NONE:
            removeLater();
            break;
        case SHADOW_PRELOG:
            showPrelog();
            break;
        case SHADOW_DIALOG:
            showDailog();
            break;
        case SHADOW_FAILED:
            showResult(BattleResultPanel::RESULT_FAILED);
            break;
        case SHADOW_SUCCESS:
            showResult(BattleResultPanel::RESULT_SUCCESS);
            break;
        case SHADOW_GUIDE:
            showGuide();
            break;
        case SHADOW_DAILY:
            showDaily();
            break;
        case SHADOW_TIMEOUT:
            showResult(BattleResultPanel::RESULT_TIMEOUT);
            break;
    }
}

void ShadowLayer::shadowContentExit() {
    // An overlay of no type has its removal queued by shadowContentEnter, so a second one must not
    // be queued here.
    if (shadowType_ == SHADOW_NONE) return;
    const int flow = flowTypeOf(shadowType_);
    if (flow == EventUI::FLOW_NONE) {
        removeLater();
        return;
    }
    engine::RefPtr<ShadowLayer> keepAlive(this);  // a handler may remove the overlay
    UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, flow);
}

void ShadowLayer::showPrelog() {
    if (!prelogText_) return;
    auto* title = prelogLabel(prelogText_->title, 38.f, 2, VisibleRect::center() + engine::Vec2(0.f, 150.f));
    if (!title) return;
    addChild(title);
    // The cast gives both branches one type. A title alone takes 1.5 s to fade in and 0.5 s to
    // wait, 2 s in all; with a description, its own 1.5 s fade and 2 s hold follow, 5 s in all.
    auto* next = prelogText_->description.empty()
                     ? static_cast<engine::FiniteTimeAction*>(engine::Sequence::create(
                           engine::DelayTime::create(TITLE_ONLY_WAIT),
                           engine::CallFunc::create([this] { shadowContentExit(); })))
                     : engine::CallFunc::create([this] { showPrelogDesc(); });
    title->runAction(engine::Sequence::create(engine::FadeTo::create(TITLE_FADE, 255), next));
}

void ShadowLayer::showPrelogDesc() {
    auto* description =
        prelogLabel(prelogText_->description, 26.f, 1, VisibleRect::center() + engine::Vec2(0.f, 90.f));
    if (!description) return;
    addChild(description);
    description->runAction(engine::Sequence::create(
        engine::FadeTo::create(TITLE_FADE, 255), engine::DelayTime::create(DESCRIPTION_WAIT),
        engine::CallFunc::create([this] { shadowContentExit(); })));
}

// A line the battle fed while the overlay was still fading in already made the panel.
void ShadowLayer::showDailog() {
    if (cutScenePanel_) return;
    cutScenePanel_ = CutScenePanel::create();
    if (!cutScenePanel_) return;
    // The end of a line posts the event but leaves the panel in place, so updateDailog can put the
    // next line into it.
    cutScenePanel_->onLineDone = [this] { shadowContentExit(); };
    cutScenePanel_->setPosition(VisibleRect::center());
    addChild(cutScenePanel_.get());
    cutScenePanel_->updateCutSceneView(dialogData_);
}

void ShadowLayer::updateDailog(const CutSceneData* record) {
    // When this makes the panel, showDailog first fills it from dialogData_, and the call below
    // then replaces that with the given record.
    if (!cutScenePanel_) showDailog();
    if (cutScenePanel_) cutScenePanel_->updateCutSceneView(record);
}

void ShadowLayer::showResult(int resultType) {
    // The type arrives as an int because the header only forward-declares BattleResultPanel and
    // cannot name its nested enum.
    resultPanel_ = BattleResultPanel::create(static_cast<BattleResultPanel::RESULT_TYPE>(resultType));
    if (!resultPanel_) return;
    resultPanel_->onComplete = [this] { shadowContentExit(); };
    resultPanel_->setPosition(VisibleRect::center());
    addChild(resultPanel_.get());
}

// Without a day there is nothing to offer and the overlay closes itself; claiming the gift closes
// it through the game context.
void ShadowLayer::showDaily() {
    // Days count from 1, so the default of -1 ends here. This type has no flow event, so the exit
    // is a plain removal.
    if (giftDay < 1) {
        shadowContentExit();
        return;
    }
    if (giftPanel_) return;
    giftPanel_ = DailyGiftPanel::create(giftDay);
    // Without this exit a failed panel would leave a modal layer in place with nothing on it to
    // close it.
    if (!giftPanel_) {
        shadowContentExit();
        return;
    }
    giftPanel_->setPosition(VisibleRect::center());
    addChild(giftPanel_.get());
}

bool ShadowLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (shadowType_ == SHADOW_GUIDE && guideData) return onGuideTouch(touch);
    // Until the panel exists, which can be the whole 0.8 s fade-in, a touch skips nothing and
    // false is returned.
    if (shadowType_ == SHADOW_DIALOG && cutScenePanel_) {
        cutScenePanel_->onSkipClick();
        return true;
    }
    return false;
}

}  // namespace zol
