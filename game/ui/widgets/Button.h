#pragma once

#include <functional>
#include <string>

#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "ui/battle/Joystick.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace zol {

// The handler of every control: the touch, its event and the key the owner stored in the control.
using ButtonCallback = std::function<void(engine::Touch*, engine::Event*, Joystick::Key)>;

// A touchable control drawn from one or two sprite frames (or a text label). It claims a touch
// that begins inside its hit rectangle, shows the press or selection of its mode, and calls its
// two optional callbacks with its key. With askFirst set the began callback is asked first and the
// touch is only taken once the callback clears the flag. Lifting the finger anywhere ends a claimed
// press (moving out and back changes nothing); each finger reaches its own button. A callback may
// remove its button, or the whole screen: the button lives to the end of its handler.
//
// Bad input: a sprite frame that is not in the cache gives null (the sprite logs one line).
class Button : public engine::Node {
public:
    enum BUTTON_MODE { BM_PRESS = 0, BM_OVERLAY = 1, BM_SWAP = 2, BM_LABEL = 3, BM_TINT = 4 };

    static constexpr engine::Color3B GRAY{166, 166, 166};

    // Insets shrink the sprite's box (negative ones enlarge it); with blend the pressed look is a
    // brightened copy of the frame (needs GL), else a plain copy.
    static Button* create(const std::string& frameName, BUTTON_MODE mode, float left = 0.f,
                          float bottom = 0.f, float right = 0.f, float top = 0.f, bool blend = false);
    // Either name may be empty. Note the inset order: left, top, right, bottom.
    static Button* createSelectButton(const std::string& normalFrame, const std::string& selectedFrame,
                                      BUTTON_MODE mode, float left = 0.f, float top = 0.f, float right = 0.f,
                                      float bottom = 0.f);
    static Button* createWithLabel(const engine::TTFConfig& font, const std::string& text, float width,
                                   float height, BUTTON_MODE mode);
    ~Button() override;

    void setIsSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isPressed() const { return pressed_; }
    // Only a change of the flag tints (white, or blood red when disabled); touches still come.
    void setIsEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setLabel(const std::string& text, const engine::TTFConfig& font);
    void setLabel(const std::string& frameName, float x, float y);
    void setLabelColor(const engine::Color4B& textColor, const engine::Color4B& outlineColor);
    void setLight(int value) { setOpacity(static_cast<uint8_t>(value & 0xFF)); }
    void tuneSpriteScale(float sx, float sy);

    void setTouchBeganListener(const ButtonCallback& callback) { onBegan_ = callback; }
    void setTouchEndListener(const ButtonCallback& callback) { onEnded_ = callback; }

    BUTTON_MODE getMode() const { return mode_; }
    const engine::Rect& getTouchRect() const { return touchRect_; }
    engine::Sprite* getNormalSprite() const { return normalSprite_.get(); }
    engine::Node* getLightSprite() const { return lightSprite_.get(); }
    engine::Label* getLabel() const { return label_.get(); }
    engine::Sprite* getIcon() const { return icon_; }

    void onEnter() override;
    void onExit() override;
    // A tap on the middle of its hit rectangle, for the back keys of the screen holding it.
    void pressByKey();

    Joystick::Key key = Joystick::KEY_NONE;
    bool askFirst = false;
    // Keyboard and controller focus, read when the button enters the stage: whether the keys can
    // reach it and how likely it is the one a screen's first focus goes to.
    bool focusable = true;
    int focusPriority = 0;

protected:
    Button() = default;
    bool initWithFrame(const std::string& frameName, BUTTON_MODE mode, float left, float bottom, float right,
                       float top, bool blend);
    bool initSelect(const std::string& normalFrame, const std::string& selectedFrame, BUTTON_MODE mode,
                    float left, float top, float right, float bottom);
    bool initWithLabel(const engine::TTFConfig& font, const std::string& text, float width, float height,
                       BUTTON_MODE mode);
    // The pressed look of a frame: a brightened copy with blend, else a plain sprite.
    static engine::Node* makeLightSprite(const std::string& frameName, bool blend);
    void setSprites(engine::Sprite* normal, engine::Node* light);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    ButtonCallback onBegan_;
    ButtonCallback onEnded_;
    bool blendLight_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    bool enabled_ = true;
    BUTTON_MODE mode_ = BM_PRESS;
    engine::Rect touchRect_;
    engine::RefPtr<engine::Sprite> normalSprite_;
    engine::RefPtr<engine::Node> lightSprite_;  // a Sprite or a BlendSprite
    engine::RefPtr<engine::Label> label_;
    engine::Sprite* icon_ = nullptr;  // a child only

private:
    void touchDown();
    void touchUp();
    static engine::Rect insetRect(const engine::Size& size, float left, float bottom, float right, float top);
};

}  // namespace zol
