/*
 * Runs a press from the hit test to the owner's callbacks. The init methods build the sprites or
 * the label and fix the hit rectangle; onEnter registers the button for key focus and installs a
 * touch listener, and onExit undoes both. onTouchBegan decides whether to claim a touch, touchDown
 * and touchUp draw the look of the mode, and the callbacks follow. A key press arrives as a tap at
 * a world position, so it takes the same path as a finger.
 */
#include "ui/widgets/Button.h"

#include "app/Consts.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "ui/widgets/BlendSprite.h"

namespace zol {

namespace {
constexpr float BLEND_FILL[4] = {1.f, 1.f, 1.f, 0.3f};
// An offset from a resting height of 0: touchUp puts the label back at 0, not at an earlier
// position.
constexpr float LABEL_PRESS_Y = -3.f;
}  // namespace

Button* Button::create(const std::string& frameName, BUTTON_MODE mode, float left, float bottom, float right,
                       float top, bool blend) {
    auto* button = new Button();
    return engine::finishCreate(button,
                                button->initWithFrame(frameName, mode, left, bottom, right, top, blend));
}

Button* Button::createSelectButton(const std::string& normalFrame, const std::string& selectedFrame,
                                   BUTTON_MODE mode, float left, float top, float right, float bottom) {
    auto* button = new Button();
    return engine::finishCreate(
        button, button->initSelect(normalFrame, selectedFrame, mode, left, top, right, bottom));
}

Button* Button::createWithLabel(const engine::TTFConfig& font, const std::string& text, float width,
                                float height, BUTTON_MODE mode) {
    auto* button = new Button();
    return engine::finishCreate(button, button->initWithLabel(font, text, width, height, mode));
}

Button::~Button() = default;

// The node's origin is the middle of the sprite, so the box starts at minus half the size. A 100
// by 40 sprite with insets of 10 left and right and 5 bottom and top gives the rectangle (-40,
// -15, 80, 30).
engine::Rect Button::insetRect(const engine::Size& size, float left, float bottom, float right, float top) {
    return engine::Rect(-size.width / 2.f + left, -size.height / 2.f + bottom, size.width - left - right,
                        size.height - bottom - top);
}

engine::Node* Button::makeLightSprite(const std::string& frameName, bool blend) {
    if (blend) {
        return BlendSprite::createWithContent(frameName, BLEND_FILL[0], BLEND_FILL[1], BLEND_FILL[2],
                                              BLEND_FILL[3]);
    }
    return engine::Sprite::createWithSpriteFrameName(frameName);
}

// Both sprites share order 0 and the light one is added second, so it draws over the normal one
// when both are visible, as BM_OVERLAY needs. Either pointer may be null.
void Button::setSprites(engine::Sprite* normal, engine::Node* light) {
    normalSprite_ = normal;
    lightSprite_ = light;
    if (normal) addChild(normal, 0);
    if (light) {
        light->setVisible(false);
        addChild(light, 0);
    }
}

bool Button::initWithFrame(const std::string& frameName, BUTTON_MODE mode, float left, float bottom,
                           float right, float top, bool blend) {
    if (!Node::init()) return false;
    onBegan_ = nullptr;
    mode_ = mode;
    blendLight_ = blend;
    auto* normal = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!normal) return false;
    engine::Node* light = makeLightSprite(frameName, blend);
    if (!light) return false;
    setSprites(normal, light);
    touchRect_ = insetRect(normal->getContentSize(), left, bottom, right, top);
    // With this flag set and no began callback, onTouchBegan refuses the touch. An owner that only
    // wants the end callback has to clear it.
    askFirst = true;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// An empty name leaves its sprite null, which the later code checks for; a name that is not found
// fails the whole button. When both frames exist, the selected one sets the hit size: a 60 by 60
// normal and an 80 by 80 selected frame give an 80 by 80 box before insets.
bool Button::initSelect(const std::string& normalFrame, const std::string& selectedFrame, BUTTON_MODE mode,
                        float left, float top, float right, float bottom) {
    if (!Node::init()) return false;
    onBegan_ = nullptr;
    mode_ = mode;
    engine::Size size;
    if (!normalFrame.empty()) {
        normalSprite_ = engine::Sprite::createWithSpriteFrameName(normalFrame);
        if (!normalSprite_) return false;
        // Order 2 keeps the normal sprite above the selected one at 0, the reverse of what
        // setSprites does, so a larger selected frame shows around its edges.
        addChild(normalSprite_.get(), 2);
        size = normalSprite_->getContentSize();
    }
    if (!selectedFrame.empty()) {
        auto* light = engine::Sprite::createWithSpriteFrameName(selectedFrame);
        if (!light) return false;
        lightSprite_ = light;
        light->setVisible(false);
        addChild(light, 0);
        size = light->getContentSize();
    }
    // insetRect takes left, bottom, right, top, so the last two pairs are reordered here.
    touchRect_ = insetRect(size, left, bottom, right, top);
    askFirst = true;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Button::initWithLabel(const engine::TTFConfig& font, const std::string& text, float width, float height,
                           BUTTON_MODE mode) {
    if (!Node::init()) return false;
    onBegan_ = nullptr;
    mode_ = mode;
    label_ = engine::Label::createWithTTF(font, text, engine::TextHAlignment::CENTER, 0.f);
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(label_.get(), 1);
    // The hit box comes from the given width and height, not from the text, so changing the
    // caption later does not move it.
    touchRect_ = engine::Rect(-width / 2.f, -height / 2.f, width, height);
    askFirst = false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Sets the flag and redraws without calling the owner. BM_PRESS and BM_LABEL have no selected
// look, so for them only the flag changes.
void Button::setIsSelected(bool selected) {
    selected_ = selected;
    switch (mode_) {
        case BM_OVERLAY:
            if (lightSprite_) lightSprite_->setVisible(selected);
            break;
        case BM_SWAP:
            if (lightSprite_) lightSprite_->setVisible(selected);
            if (normalSprite_) normalSprite_->setVisible(!selected);
            break;
        case BM_TINT:
            setColor(selected ? engine::Color3B::WHITE : GRAY);
            break;
        default:
            break;
    }
}

void Button::setIsEnabled(bool enabled) {
    // A repeated call returns before the tint, so a colour the owner has set since the last change
    // survives it.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setColor(enabled ? engine::Color3B::WHITE : Consts::BLOOD_RED);
}

void Button::setLabel(const std::string& text, const engine::TTFConfig& font) {
    // An existing label only gets the new text: the font argument is ignored and the colours stay
    // as they were.
    if (label_) {
        label_->setString(text);
        return;
    }
    label_ = engine::Label::createWithTTF(font, text, engine::TextHAlignment::CENTER, 0.f);
    label_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label_->setTextColor(Consts::TUHAO_GOLD);
    label_->enableOutline(engine::Color4B::BLACK, font.outlineSize);
    addChild(label_.get(), 3);
}

void Button::setLabel(const std::string& frameName, float x, float y) {
    if (icon_) {
        icon_->removeFromParent();
        // The icon is owned by the child list alone, so the pointer is cleared once the child is
        // removed. If the new frame is not found, the button is left with no icon.
        icon_ = nullptr;
    }
    icon_ = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!icon_) return;
    icon_->setPosition(engine::Vec2(x, y));
    addChild(icon_, 10);
}

void Button::setLabelColor(const engine::Color4B& textColor, const engine::Color4B& outlineColor) {
    if (!label_) return;
    label_->setTextColor(textColor);
    // The outline width is read back from the label's own font, so only the colours change.
    label_->enableOutline(outlineColor, label_->getTTFConfig().outlineSize);
}

void Button::tuneSpriteScale(float sx, float sy) {
    if (lightSprite_) lightSprite_->setScale(sx, sy);
    if (normalSprite_) normalSprite_->setScale(sx, sy);
}

void Button::onEnter() {
    Node::onEnter();
    if (focusable) {
        // Keys press it as a finger would: through its own touch listener.
        engine::FocusableDef def;
        def.rect = touchRect_;
        def.priority = focusPriority;
        // Evaluated when the navigator asks, not here: on a first entry listener_ is still null
        // and is made a few lines below.
        def.enabled = [this] { return listener_ && listener_->isEnabled(); };
        engine::FocusNavigator::instance().addFocusable(this, def);
    }
    // A listener that is still held is kept, so a touch cannot be handled twice. onExit clears the
    // pointer, which lets the next entry install a new one.
    if (listener_) return;
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Button::pressByKey() {
    // The middle of the hit rectangle can differ from that of the sprite. A left inset of 20 on a
    // 100 by 40 sprite gives (-30, -20, 80, 40), whose middle is (10, 0).
    const engine::Vec2 middle(touchRect_.getMidX(), touchRect_.getMidY());
    engine::FocusNavigator::instance().tapAt(convertToWorldSpace(middle));
}

void Button::onExit() {
    // Done whatever focusable says now, since the flag may have changed after onEnter read it.
    engine::FocusNavigator::instance().removeFocusable(this);
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    Node::onExit();
}

void Button::touchDown() {
    switch (mode_) {
        case BM_PRESS:
            pressed_ = true;
            if (lightSprite_) lightSprite_->setVisible(true);
            if (normalSprite_) normalSprite_->setVisible(false);
            break;
        // BM_OVERLAY and BM_SWAP latch: touchUp has no case for them, so the selected look stays
        // after the finger lifts until setIsSelected(false) is called.
        case BM_OVERLAY:
            selected_ = true;
            if (lightSprite_) lightSprite_->setVisible(true);
            if (normalSprite_) normalSprite_->setVisible(true);
            break;
        case BM_SWAP:
            selected_ = true;
            if (lightSprite_) lightSprite_->setVisible(true);
            if (normalSprite_) normalSprite_->setVisible(false);
            break;
        case BM_LABEL:
            pressed_ = true;
            if (label_) label_->setPositionY(LABEL_PRESS_Y);
            break;
        case BM_TINT:
            pressed_ = true;
            setIsSelected(true);
            break;
    }
}

void Button::touchUp() {
    switch (mode_) {
        case BM_PRESS:
            pressed_ = false;
            if (lightSprite_) lightSprite_->setVisible(false);
            if (normalSprite_) normalSprite_->setVisible(true);
            break;
        case BM_LABEL:
            pressed_ = false;
            if (label_) label_->setPositionY(0.f);
            break;
        default:
            break;
    }
}

bool Button::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The touch is converted to node space first, so the hit box follows the button's position and
    // scale.
    if (!touchRect_.containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    engine::RefPtr<Button> keepAlive(this);  // a callback may drop the last other reference
    if (askFirst) {
        if (!onBegan_) return false;
        ButtonCallback ask = onBegan_;  // the callback may replace itself
        ask(touch, event, key);
        // The flag stays cleared after an accepted touch, so later touches skip the question until
        // the owner sets it again. The callback that accepted also runs a second time below, once
        // the press is drawn.
        if (askFirst) return false;
    }
    touchDown();
    if (!askFirst && onBegan_) {
        ButtonCallback notify = onBegan_;
        notify(touch, event, key);
    }
    return true;
}

void Button::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<Button> keepAlive(this);
    event->stopPropagation();
    // The released look comes before the callback, so whatever look or selection the owner sets
    // there is the one that remains.
    touchUp();
    if (onEnded_) {
        ButtonCallback ended = onEnded_;
        ended(touch, event, key);
    }
}

}  // namespace zol
