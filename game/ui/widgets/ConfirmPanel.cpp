/*
 * Assembles a fixed-size question box from a stretched frame, a translucent black back, a message
 * and two buttons, all placed around the node's origin. The owner supplies the answers' callbacks;
 * the panel itself only opens a focus scope while it is on stage, so that the back key presses the
 * left button. Creation fails as a whole if the frame, the dark back or a button cannot be made.
 */
#include "ui/widgets/ConfirmPanel.h"

#include "engine/FocusNavigator.h"

#include "app/Consts.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/Scale9Sprite.h"

namespace zol {

namespace {
constexpr float WIDTH = 360.f;
constexpr float HEIGHT = 150.f;
constexpr const char* FRAME = "Menu/frame.png";
constexpr const char* ANSWER = "Menu/Level/btnLevelUp.png";
}  // namespace

ConfirmPanel* ConfirmPanel::create(const std::string& message, const std::string& leftText,
                                   const std::string& rightText) {
    auto* panel = new ConfirmPanel();
    return engine::finishCreate(panel, panel->initPanel(message, leftText, rightText));
}

ConfirmPanel::~ConfirmPanel() = default;

bool ConfirmPanel::initPanel(const std::string& message, const std::string& leftText,
                             const std::string& rightText) {
    if (!Node::init()) return false;
    auto* frame = Scale9Sprite::createWithSpriteFrameName(FRAME);
    if (!frame) return false;
    frame->setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(frame, 0);
    // The back is a texture cleared to black at 0.7 opacity and shown through a sprite at order
    // -1, behind the frame. The member keeps the render texture referenced for the panel's life.
    dark_ = engine::RenderTexture::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    if (!dark_) return false;
    dark_->clear(0.f, 0.f, 0.f, 0.7f);
    auto* back = engine::Sprite::createWithTexture(dark_->getTexture());
    if (!back) return false;
    addChild(back, -1);
    message_ = engine::Label::createWithTTF(gameFont(28.f, 1), message, engine::TextHAlignment::CENTER, 0.f);
    message_->setTextColor(Consts::TUHAO_GOLD);
    message_->enableOutline(engine::Color4B::BLACK, 1);
    message_->setPositionY(30.f);
    addChild(message_, 1);
    left_ = Button::create(ANSWER, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    right_ = Button::create(ANSWER, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (!left_ || !right_) return false;
    const engine::TTFConfig answerFont = gameFont(24.f, 1);
    left_->setLabel(leftText, answerFont);
    right_->setLabel(rightText, answerFont);
    // Button::create leaves askFirst set, and a button without a began callback would then refuse
    // the touch. The panel's setters only install end callbacks, so both flags are cleared.
    left_->askFirst = false;
    right_->askFirst = false;
    left_->setPosition(engine::Vec2(-80.f, -20.f));
    right_->setPosition(engine::Vec2(80.f, -20.f));
    addChild(left_);
    addChild(right_);
    return true;
}

void ConfirmPanel::onEnter() {
    Node::onEnter();
    if (left_) left_->focusPriority = 1;
    engine::FocusScopeDef scope;
    scope.back = [this] {
        // Back goes through the button's own touch path, so it reaches the same end callback as a
        // finger on the left answer.
        if (left_) left_->pressByKey();
    };
    engine::FocusNavigator::instance().addScope(this, scope);
}

void ConfirmPanel::onExit() {
    // The scope's back action captures this panel, so it must not outlast the panel's time on
    // stage.
    engine::FocusNavigator::instance().removeScope(this);
    Node::onExit();
}

}  // namespace zol
