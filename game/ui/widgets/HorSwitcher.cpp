/*
 * Shows three sprites in fixed places and rotates which item holds which place when the index
 * changes. Touches arrive through a listener that is registered only while the node is on stage;
 * they are tested against one fixed rectangle and passed to the owner's callbacks together with
 * the public key. Touch handling leaves the index alone: the owner calls performSwitch or
 * switchContent, and both end in the same rearrangement.
 */
#include "ui/widgets/HorSwitcher.h"

#include "app/ActionCaster.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace zol {

namespace {
struct Place {
    int z;
    float x;
    uint8_t opacity;
    float scale;
};
// Ordered from front to back. The negative z values put the two waiting items behind the back
// sprite, which is at z 0.
constexpr Place PLACES[3] = {{1, 0.f, 255, 1.f}, {-1, -55.f, 100, 0.75f}, {-2, -90.f, 100, 0.6f}};
}  // namespace

HorSwitcher* HorSwitcher::createWithContent(const std::string& backFrame, const std::string& item0,
                                            const std::string& item1, const std::string& item2) {
    auto* switcher = new HorSwitcher();
    return engine::finishCreate(switcher, switcher->initWithContent(backFrame, item0, item1, item2));
}

HorSwitcher::~HorSwitcher() = default;

bool HorSwitcher::initWithContent(const std::string& backFrame, const std::string& item0,
                                  const std::string& item1, const std::string& item2) {
    if (!Node::init()) return false;
    if (!backFrame.empty()) {
        back_ = engine::Sprite::createWithSpriteFrameName(backFrame);
        if (!back_) return false;
        addChild(back_, 0);
    }
    const std::string* names[3] = {&item0, &item1, &item2};
    for (int i = 0; i < 3; ++i) {
        items_[i] = engine::Sprite::createWithSpriteFrameName(*names[i]);
        if (!items_[i]) return false;
        addChild(items_[i], PLACES[i].z);
    }
    // The touch area is centred on the node's origin and taken from item 0 alone, so it stays the
    // same whichever item is in front.
    const engine::Size size = items_[0]->getContentSize();
    touchRect_ = engine::Rect(-size.width / 2.f, -size.height / 2.f, size.width, size.height);
    // index_ starts at -1, so this call is not taken for a repeat; it lays out the items and also
    // plays the slash.
    performSwitch(0);
    return true;
}

void HorSwitcher::performSwitch(int index) {
    if (index == index_) return;
    index_ = index;
    if (index >= 0 && index <= 2) {
        for (int place = 0; place < 3; ++place) {
            // With index 1, the places from front to back get items 1, 2 and 0.
            engine::Sprite* item = items_[(index + place) % 3];
            item->setLocalZOrder(PLACES[place].z);
            item->setPosition(engine::Vec2(PLACES[place].x, 0.f));
            item->setOpacity(PLACES[place].opacity);
            item->setScale(PLACES[place].scale);
        }
    }
    ActionCaster::instance().castFrameAnimation("slash", this, 6, 0.1f, effPos_, 2, false);
}

void HorSwitcher::tuneBack(float x, float y) {
    if (back_) back_->setPosition(engine::Vec2(x, y));
}

void HorSwitcher::onEnter() {
    Node::onEnter();
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        if (!touchRect_.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
        // The callback may drop the last other reference to this node, so one is held until the
        // lambda returns.
        engine::RefPtr<HorSwitcher> keepAlive(this);
        // A copy is called, so a callback that replaces onBegan_ does not destroy the function it
        // is running in.
        if (ButtonCallback began = onBegan_) began(touch, event, key);
        return true;
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        engine::RefPtr<HorSwitcher> keepAlive(this);
        event->stopPropagation();
        if (ButtonCallback ended = onEnded_) ended(touch, event, key);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void HorSwitcher::onExit() {
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        // An empty pointer is what lets the next onEnter register a new listener.
        listener_ = nullptr;
    }
    Node::onExit();
}

}  // namespace zol
