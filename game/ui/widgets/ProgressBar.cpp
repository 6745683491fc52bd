/*
 * Paints a render texture in one colour, wraps it in a sprite and lets a progress timer show part
 * of it. percent_ holds the target, not the visible value: during an animated change getPercent
 * already gives the end value while the timer is still moving. Both setters stop the running
 * action first, so the latest call decides where the bar ends.
 */
#include "ui/widgets/ProgressBar.h"

#include "engine/Factory.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace zol {

ProgressBar* ProgressBar::createWithColor(const engine::Color4F& fill, float width, float height,
                                          const std::string& backFrame, BarDir direction, float changeRate,
                                          const engine::Vec2& barPosition) {
    auto* bar = new ProgressBar();
    return engine::finishCreate(
        bar, bar->initWithColor(fill, width, height, backFrame, direction, changeRate, barPosition));
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::initWithColor(const engine::Color4F& fill, float width, float height,
                                const std::string& backFrame, BarDir direction, float changeRate,
                                const engine::Vec2& barPosition) {
    if (!Node::init()) return false;
    colour_ = engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
    if (!colour_) return false;
    colour_->clear(fill.r, fill.g, fill.b, fill.a);
    auto* picture = engine::Sprite::createWithTexture(colour_->getTexture());
    timer_ = picture ? engine::ProgressTimer::create(picture) : nullptr;
    if (!timer_) return false;
    timer_->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint is the end that stays put, and the enum value is used as its x: 0 fills from
    // the left edge, 1 from the right. Renumbering BarDir would break this.
    timer_->setMidpoint(engine::Vec2(static_cast<float>(direction), 0.f));
    // The y rate of 0 keeps the bar at full height whatever the percentage.
    timer_->setBarChangeRate(engine::Vec2(changeRate, 0.f));
    timer_->setPercentage(percent_);
    timer_->setPosition(barPosition);
    addChild(timer_, 1);
    if (!backFrame.empty()) {
        back_ = engine::Sprite::createWithSpriteFrameName(backFrame);
        if (!back_) return false;
        addChild(back_, 0);
    }
    return true;
}

void ProgressBar::setStaticPercent(float percent) {
    percent_ = percent;
    // A ProgressTo still running would overwrite the new value on its next step.
    timer_->stopAllActions();
    timer_->setPercentage(percent);
}

void ProgressBar::setActionPercent(float percent) {
    percent_ = percent;
    timer_->stopAllActions();
    timer_->runAction(engine::ProgressTo::create(1.f, percent));
}

}  // namespace zol
