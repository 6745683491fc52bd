#pragma once

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class ClippingNode;
class Event;
class Touch;
}  // namespace engine

namespace zol {

// A vertical list that shows its content node through a clipped view rectangle. A finger that
// starts inside the view drags the content (after a few points of slack, so a tap stays a tap);
// lifting it after a drag lets the content run on and slow down at a fixed rate when
// inertiaEnabled is on. The content never leaves its two ends; one shorter than the view does not
// move at all.
//
// Bad input: a null content node gives null.
class RankList : public engine::Node {
public:
    static constexpr float DRAG_SLACK = 5.f;         // points a finger moves before the list follows
    static constexpr float MAX_SPEED = 1000.f;       // points per second a fling starts with at most
    static constexpr float DECELERATION = 1000.f;    // points per second squared
    static constexpr float MIN_TOUCH_TIME = 0.016f;  // a touch shorter than a frame flings nothing

    // The view rectangle is in the list's own space.
    static RankList* create(engine::Node* content, const engine::Rect& view);

    // The content's total height; puts its first row at the top of the view.
    void setSize(float height);
    // Moves the content by d points (up for positive d) within its ends; true when an end stopped it.
    bool scrollBy(float d);

    engine::Node* getContent() const { return content_.get(); }
    const engine::Rect& getViewRect() const { return view_; }
    float getMinY() const { return minY_; }
    float getMaxY() const { return maxY_; }
    bool isInertiaRunning() const { return inertia_; }
    float getInertiaSpeed() const { return speed_; }
    bool isTouching() const { return touching_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool inertiaEnabled = false;

protected:
    RankList() = default;
    bool initWithContent(engine::Node* content, const engine::Rect& view);

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Vec2 local(const engine::Touch* touch) const;
    void stopInertia();

    engine::RefPtr<engine::Node> content_;
    engine::ClippingNode* clip_ = nullptr;  // child
    engine::Rect view_;
    float minY_ = 0.f;
    float maxY_ = 0.f;
    float startY_ = 0.f;
    float endY_ = 0.f;
    float followedY_ = 0.f;  // where the content last caught up with the finger
    float touchTime_ = 0.f;
    bool touching_ = false;
    bool dragged_ = false;
    bool inertia_ = false;
    float elapsed_ = 0.f;
    float speed_ = 0.f;
    float direction_ = 1.f;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

}  // namespace zol
