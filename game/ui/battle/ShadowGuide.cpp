// The guide step of the overlay: the screen dimmed but for the target, a pointing hand, the guide
// character and her explanation, and the touches that end the step.
#include "app/ActionCaster.h"
#include "app/VisibleRect.h"
#include "data/Option.h"
#include "data/ProgressRecords.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/BlendFunc.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/ScrollDailog.h"

namespace zol {

namespace {

constexpr float GUIDE_DIM = 140.f / 255.f;
constexpr float SLIDE_TIME = 0.2f;
constexpr int GUIDE_BYTES_PER_LINE = 39;
constexpr int NO_HAND = -1;
constexpr int NO_INTRO = 0;
constexpr int INTRO_LEFT = -1;
// The source adds no colour and what is already there is multiplied by one minus the source alpha,
// so an opaque rectangle wipes the dimming under it down to zero.
const engine::BlendFunc CUT_HOLE{engine::blend::ZERO, engine::blend::ONE_MINUS_SRC_ALPHA};

}  // namespace

engine::Vec2 ShadowLayer::guideTarget() const {
    // The record's offset counts from the screen centre, raised by 30: a record at (0, 0) aims 30
    // above the centre. The hole, the hand, the touch test and the confirm key's tap point share
    // this result, which keeps them aligned.
    return VisibleRect::center() + engine::Vec2(guideData->posX, guideData->posY + 30.f);
}

void ShadowLayer::showGuide() {
    if (!guideData) return;
    const engine::Vec2 target = guideTarget();
    addGuideDimming(target);
    if (guideData->handType != NO_HAND)
        ActionCaster::instance().castGuideHand(guideData->id, guideData->handType, target);
    // The character comes before the text because her size places it. Without an intro the size
    // stays zero, and addGuideDialog returns before using it.
    const engine::Size character = guideData->introPos != NO_INTRO ? addGuideCharacter() : engine::Size();
    if (!guideData->content.empty()) addGuideDialog(character);
}

void ShadowLayer::addGuideDimming(const engine::Vec2& target) {
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    guideDimming_ =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    // Without a texture only the dimming is left out; showGuide still goes on to the hand, the
    // character and the text.
    if (!guideDimming_) return;
    guideDimming_->setPosition(VisibleRect::center());
    addChild(guideDimming_.get(), GUIDE_Z);
    // The fill has to come before the hole, since clearing afterwards would paint over it.
    guideDimming_->clear(0.f, 0.f, 0.f, GUIDE_DIM);

    // The hole, in the texture's own pixels: its bottom left sits at centre minus half its size.
    const engine::Size size = guideDimming_->getContentSize();
    // For a visible area starting at x 100 and 800 wide, the centre is 500 and the texture's left
    // edge 500 - 400 = 100, so a target at x 500 lands on pixel 400.
    const engine::Vec2 centre =
        target - (VisibleRect::center() - engine::Vec2(size.width / 2.f, size.height / 2.f));
    const engine::Vec2 half(guideData->width / 2.f, guideData->height / 2.f);
    // Held by a reference here because it is drawn into the texture and never becomes a child of
    // the overlay.
    engine::RefPtr<engine::DrawNode> hole(engine::DrawNode::create());
    hole->setBlendFunc(CUT_HOLE);
    hole->drawSolidRect(centre - half, centre + half, engine::Color4F::BLACK);
    guideDimming_->begin();
    guideDimming_->renderNode(hole.get());
    guideDimming_->end();
}

engine::Size ShadowLayer::addGuideCharacter() {
    auto* girl = engine::Sprite::createWithSpriteFrameName("Char/girl.png");
    if (!girl) return engine::Size();
    const engine::Size size = girl->getContentSize();
    const engine::Vec2 half(size.width / 2.f, size.height / 2.f);
    if (guideData->introPos == INTRO_LEFT) {
        // Her centre starts half a width left of the edge, just out of sight, and slides to half a
        // width inside it.
        girl->setPosition(engine::Vec2(-half.x, half.y));
        girl->runAction(engine::MoveTo::create(SLIDE_TIME, half));
    } else {
        girl->setScaleX(-1.f);
        girl->setPosition(VisibleRect::rightBottom() + half);
        girl->runAction(
            engine::MoveTo::create(SLIDE_TIME, VisibleRect::rightBottom() + engine::Vec2(-half.x, half.y)));
    }
    addChild(girl, GUIDE_Z + 1);
    return size;
}

void ShadowLayer::addGuideDialog(const engine::Size& girl) {
    guideDialog_ = ScrollDailog::createWithParam(gameFont(24.f, 1), 25.f);
    if (!guideDialog_) return;
    guideDialog_->setContent(guideData->content, GUIDE_BYTES_PER_LINE);
    addChild(guideDialog_.get(), GUIDE_Z + 2);
    if (guideData->introPos == NO_INTRO) return;

    // If her picture is missing both halves are zero, and the text keeps only the fixed offset
    // from its corner, (60, 40) on the left.
    const engine::Vec2 half(girl.width / 2.f, girl.height / 2.f);
    guideDialog_->setPosition(guideData->introPos == INTRO_LEFT
                                  ? half + engine::Vec2(60.f, 40.f)
                                  : VisibleRect::rightBottom() + engine::Vec2(-half.x, half.y) +
                                        engine::Vec2(-400.f, 40.f));
    guideDialog_->setOpacity(0);
    // The wait equals her slide time, so the text starts to fade in at 0.2 s, as she comes to
    // rest, and is opaque at 0.4 s.
    guideDialog_->runAction(engine::Sequence::create(engine::DelayTime::create(SLIDE_TIME),
                                                     engine::FadeTo::create(SLIDE_TIME, 255)));
    guideDialog_->startDailog();
}

bool ShadowLayer::onGuideTouch(engine::Touch* touch) {
    // A step without a hand has no target to press, so once its text has stopped running a touch
    // anywhere ends it.
    if (guideData->handType == NO_HAND && guideDialog_ && !guideDialog_->isRunning()) {
        // Nothing of the overlay is read after this call, because the handler of the flow event
        // may have removed it.
        shadowContentExit();
        return true;
    }
    const engine::Vec2 target = guideTarget();
    // Built from the same centre and size as the hole, so the lit area is the one that responds: a
    // target at x 500 with width 100 accepts 450 to 550.
    const engine::Rect lit(target.x - guideData->width / 2.f, target.y - guideData->height / 2.f,
                           guideData->width, guideData->height);
    if (option::visualbox) {
        auto* box = engine::DrawNode::create();
        box->drawSolidRect(lit.origin, lit.origin + engine::Vec2(lit.size.width, lit.size.height),
                           engine::Color4F(1.f, 0.3f, 0.3f, 0.3f));
        box->drawRect(lit.origin, lit.origin + engine::Vec2(lit.size.width, lit.size.height),
                      engine::Color4F(1.f, 0.3f, 0.3f, 1.f));
        addChild(box, GUIDE_Z);
    }
    if (lit.containsPoint(convertToNodeSpace(touch->getLocation()))) {
        shadowContentExit();
        return true;
    }
    // A touch off the target ends the running text, not the step.
    if (guideDialog_ && guideDialog_->isRunning()) guideDialog_->endDailog();
    return false;
}

}  // namespace zol
