#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "ui/widgets/Button.h"

namespace engine {
class Label;
class RenderTexture;
}  // namespace engine

namespace zol {

// A framed question with a left and a right answer button. The panel never removes itself: the
// owner's callbacks do (removing it from inside a callback is safe).
//
// Bad input: a missing frame, or no GL for the dark back and the buttons' bright look, gives null.
class ConfirmPanel : public engine::Node {
public:
    static ConfirmPanel* create(const std::string& message, const std::string& leftText,
                                const std::string& rightText);
    ~ConfirmPanel() override;

    void setLeftEndListener(const ButtonCallback& callback) { left_->setTouchEndListener(callback); }
    void setRightEndListener(const ButtonCallback& callback) { right_->setTouchEndListener(callback); }
    void setLeftColor(const engine::Color3B& color) { left_->setColor(color); }
    void setRightColor(const engine::Color3B& color) { right_->setColor(color); }
    Button* getLeftButton() const { return left_; }
    Button* getRightButton() const { return right_; }
    engine::Label* getMessage() const { return message_; }

    // A modal panel for the keys: the left answer (the one that changes nothing) is the back key's
    // and the first focus.
    void onEnter() override;
    void onExit() override;

protected:
    ConfirmPanel() = default;
    bool initPanel(const std::string& message, const std::string& leftText, const std::string& rightText);

private:
    engine::RefPtr<engine::RenderTexture> dark_;
    engine::Label* message_ = nullptr;  // child
    Button* left_ = nullptr;            // child
    Button* right_ = nullptr;           // child
};

}  // namespace zol
