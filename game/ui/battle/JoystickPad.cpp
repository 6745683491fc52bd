/*
 * Draws the on-screen stick and turns its angle into at most two held direction keys on the
 * controller. A touch listener, present only between onEnter and onExit, passes points in node
 * space to updateJoystick, and the end of the touch to releaseStick. vertKey_ and horzKey_
 * remember what the pad itself pressed, so it releases just those keys.
 */
#include "ui/battle/JoystickPad.h"

#include <cmath>
#include <utility>

#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "progress/GuideManager.h"

namespace zol {

namespace {

// Degrees in one radian, 180 / pi.
constexpr float DEGREES = 57.29578f;

engine::Sprite* frameSprite(const char* name) {
    if (!engine::SpriteFrameCache::instance().getSpriteFrameByName(name)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

// (vertical, horizontal) keys of a direction in degrees: eight sectors of 45 degrees around the
// axes and diagonals, the axis sectors closed at both ends.
std::pair<Joystick::Key, Joystick::Key> sectorKeys(float a) {
    if (a >= -22.5f && a <= 22.5f) return {Joystick::KEY_NONE, Joystick::KEY_RIGHT};
    if (a > 22.5f && a < 67.5f) return {Joystick::KEY_UP, Joystick::KEY_RIGHT};
    if (a >= 67.5f && a <= 112.5f) return {Joystick::KEY_UP, Joystick::KEY_NONE};
    if (a > 112.5f && a < 157.5f) return {Joystick::KEY_UP, Joystick::KEY_LEFT};
    // The left sector lies across the point where atan2 jumps from 180 to -180, so it needs two
    // open-ended tests. What is left for the last return is -157.5 to -112.5, down and left.
    if (a >= 157.5f || a <= -157.5f) return {Joystick::KEY_NONE, Joystick::KEY_LEFT};
    if (a > -67.5f && a < -22.5f) return {Joystick::KEY_DOWN, Joystick::KEY_RIGHT};
    if (a >= -112.5f && a <= -67.5f) return {Joystick::KEY_DOWN, Joystick::KEY_NONE};
    return {Joystick::KEY_DOWN, Joystick::KEY_LEFT};
}

}  // namespace

JoystickPad* JoystickPad::create(Joystick& joystick) {
    auto* pad = new JoystickPad(joystick);
    return engine::finishCreate(pad, pad->init());
}

// onExit clears listener_, so there is something to remove here only if the pad goes without
// having left the scene.
JoystickPad::~JoystickPad() {
    if (listener_ && getEventDispatcher()) getEventDispatcher()->removeEventListener(listener_.get());
}

bool JoystickPad::init() {
    if (!engine::Node::init()) return false;
    back_ = frameSprite("Input/padBack.png");
    stick_ = frameSprite("Input/padStick.png");
    if (!back_ || !stick_) return false;
    back_->setOpacity(IDLE_OPACITY);
    addChild(back_, 0);
    addChild(stick_, 1);
    return true;
}

void JoystickPad::onEnter() {
    engine::Node::onEnter();
    // Keeps a second onEnter without an onExit from registering another listener.
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        GuideManager::instance().guideCanel(GUIDE_ID);
        return updateJoystick(convertToNodeSpace(touch->getLocation()), true);
    };
    listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        updateJoystick(convertToNodeSpace(touch->getLocation()), false);
    };
    listener_->onTouchEnded = [this](engine::Touch*, engine::Event*) { releaseStick(); };
    listener_->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void JoystickPad::onExit() {
    if (listener_) getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    engine::Node::onExit();
}

// Only the start of a touch can be refused, beyond 4 * 52 = 208 units, and that happens before
// anything changes. Later moves are followed at any distance.
bool JoystickPad::updateJoystick(const engine::Vec2& point, bool began) {
    const float c = std::sqrt(point.x * point.x + point.y * point.y);
    if (c > CLAIM_RADII * RADIUS && began) return false;
    engine::Vec2 at = point;
    // Pulls the stick back to the rim along the same direction: point (90, 120) has length 150, so
    // the stick goes to (31.2, 41.6). The angle, about 53 degrees, gives up and right.
    if (c > RADIUS) at = engine::Vec2(RADIUS * point.x / c, RADIUS * point.y / c);
    stick_->setPosition(at);
    back_->setOpacity(255);
    if (c < DEAD_ZONE) return true;

    const auto [vert, horz] = sectorKeys(std::atan2(point.y, point.x) * DEGREES);
    // Without this, every small move would list the same direction press again.
    if (vert == vertKey_ && horz == horzKey_) return true;
    // Both old keys go before the new ones are pressed. From right to up-right, right is released
    // and pressed again; pressing first would let the release clear a flag that must stay set.
    if (vertKey_ != Joystick::KEY_NONE) joystick_.releaseButton(vertKey_);
    if (horzKey_ != Joystick::KEY_NONE) joystick_.releaseButton(horzKey_);
    vertKey_ = vert;
    horzKey_ = horz;
    if (vertKey_ != Joystick::KEY_NONE) joystick_.pressButton(vertKey_);
    if (horzKey_ != Joystick::KEY_NONE) joystick_.pressButton(horzKey_);
    return true;
}

// Forgetting the keys makes the next touch in the same direction count as a change and press them
// again.
void JoystickPad::releaseStick() {
    stick_->setPosition(0.f, 0.f);
    back_->setOpacity(IDLE_OPACITY);
    if (vertKey_ != Joystick::KEY_NONE) joystick_.releaseButton(vertKey_);
    if (horzKey_ != Joystick::KEY_NONE) joystick_.releaseButton(horzKey_);
    vertKey_ = Joystick::KEY_NONE;
    horzKey_ = Joystick::KEY_NONE;
}

}  // namespace zol
