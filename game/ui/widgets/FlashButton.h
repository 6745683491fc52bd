#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "ui/widgets/Button.h"

namespace zol {

// A press button (brightened when pressed, takes touches at once) over a glow that pulses while the
// button is on stage.
//
// Bad input: a frame that is not in the cache, or no GL for the bright look, gives null.
class FlashButton : public engine::Node {
public:
    static FlashButton* create(const std::string& buttonFrame, const std::string& glowFrame, float glowScale);

    void setTouchBeganListener(const ButtonCallback& callback) { inner_->setTouchBeganListener(callback); }
    void setTouchEndListener(const ButtonCallback& callback) { inner_->setTouchEndListener(callback); }
    void setBtnColor(const engine::Color3B& color) { inner_->setColor(color); }
    void tuneBackPos(float x, float y) { glow_->setPosition(engine::Vec2(x, y)); }
    void stopInnerAction();

    Button* getInner() const { return inner_; }
    engine::Sprite* getGlow() const { return glow_; }

    void onEnter() override;
    void onExit() override;

protected:
    FlashButton() = default;
    bool initWithFrames(const std::string& buttonFrame, const std::string& glowFrame, float glowScale);

private:
    Button* inner_ = nullptr;         // child
    engine::Sprite* glow_ = nullptr;  // child
};

}  // namespace zol
