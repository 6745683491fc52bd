#include "ui/menu/RankList.h"

#include <algorithm>
#include <cmath>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/Touch.h"

namespace zol {

RankList* RankList::create(engine::Node* content, const engine::Rect& view) {
    auto* list = new RankList();
    return engine::finishCreate(list, list->initWithContent(content, view));
}

bool RankList::initWithContent(engine::Node* content, const engine::Rect& view) {
    if (!Node::init() || !content) return false;
    content_ = content;
    view_ = view;
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(view.origin, engine::Vec2(view.getMaxX(), view.getMaxY()), engine::Color4F::WHITE);
    clip_ = engine::ClippingNode::create(stencil);
    if (!clip_) return false;
    clip_->setAnchorPoint(engine::Vec2());
    clip_->addChild(content);
    addChild(clip_);
    setSize(content->getContentSize().height);
    return true;
}

void RankList::setSize(float height) {
    minY_ = view_.getMaxY() - content_->getContentSize().height;
    // A list shorter than its view has nowhere to go; without this its far end would lie below
    // its near one and every drag would jump between them.
    maxY_ = std::max(minY_, minY_ - view_.size.height + height);
    content_->setPositionY(minY_);
}

bool RankList::scrollBy(float d) {
    const float y = content_->getPositionY();
    const float roomUp = maxY_ - y;
    const float roomDown = minY_ - y;
    if (d >= roomUp) {
        content_->setPositionY(y + roomUp);
        return true;
    }
    if (d <= roomDown) {
        content_->setPositionY(y + roomDown);
        return true;
    }
    content_->setPositionY(y + d);
    return false;
}

engine::Vec2 RankList::local(const engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void RankList::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void RankList::onExit() {
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    unscheduleUpdate();
    touching_ = false;
    stopInertia();
    Node::onExit();
}

bool RankList::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = local(touch);
    if (!view_.containsPoint(at)) return false;
    startY_ = at.y;
    followedY_ = at.y;
    stopInertia();
    touchTime_ = 0.f;
    touching_ = true;
    dragged_ = false;
    return true;
}

// The slack is counted from where the content last followed, not per touch event, so a slow
// finger moves the list as surely as a fast one.
void RankList::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = local(touch);
    if (!view_.containsPoint(at)) return;
    const float dy = at.y - followedY_;
    if (std::fabs(dy) <= DRAG_SLACK) return;
    scrollBy(dy);
    followedY_ = at.y;
    dragged_ = true;
}

void RankList::onTouchEnded(engine::Touch* touch, engine::Event*) {
    endY_ = local(touch).y;
    touching_ = false;
    // A tap is not a fling: only a finger that dragged the list sends it on.
    if (!inertiaEnabled || !dragged_ || touchTime_ <= MIN_TOUCH_TIME) return;
    const double speed = std::fabs(double(endY_) - double(startY_)) / double(touchTime_);
    speed_ = static_cast<float>(std::min(speed, double(MAX_SPEED)));
    direction_ = endY_ > startY_ ? 1.f : -1.f;
    elapsed_ = 0.f;
    inertia_ = true;
}

void RankList::stopInertia() {
    inertia_ = false;
    elapsed_ = 0.f;
    speed_ = 0.f;
}

void RankList::update(float dt) {
    if (touching_) touchTime_ += dt;
    if (!inertia_) return;
    const float before = elapsed_;
    elapsed_ = before + dt;
    bool stopped = speed_ <= DECELERATION * elapsed_;
    // The mean speed over this frame under the constant deceleration.
    if (!stopped) stopped = scrollBy((speed_ - DECELERATION * 0.5f * (2.f * before + dt)) * direction_ * dt);
    if (stopped) stopInertia();
}

}  // namespace zol
