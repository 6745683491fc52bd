/*
 * Builds one modal card from a type: a shared frame, dark back and close button, then either the
 * sound switch with help lines or a set of information lines. The text comes from layout tables,
 * so a new line is a new table row. The close button and the back key end in the same listener,
 * which asks the game context to take the card away.
 */
#include "ui/menu/InfoPanel.h"

#include "engine/FocusNavigator.h"

#include "app/Audio.h"
#include "app/Consts.h"
#include "app/GameContext.h"
#include "data/ResourceManager.h"
#include "engine/Factory.h"
#include "engine/Label.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "ui/menu/SoundSwitch.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/GameFont.h"
#include "ui/widgets/Scale9Sprite.h"

namespace zol {

namespace {

constexpr float BACK_ALPHA = 0.8f;

// One piece of card text: text is its id in the language table, and x and y are measured from the
// card's origin.
struct CardLine {
    int text;
    float size;
    float x, y;
    float width;  // 0: one line
};

constexpr CardLine HELP_LINES[] = {
    {132, 26.f, 0.f, 0.f, 0.f}, {133, 23.f, 0.f, -40.f, 0.f}, {134, 23.f, 0.f, -80.f, 0.f}};
constexpr CardLine INFO_LINES[] = {
    {135, 15.f, 0.f, 65.f, 300.f}, {136, 18.f, -120.f, 10.f, 0.f}, {137, 18.f, 120.f, 10.f, 0.f},
    {138, 18.f, 0.f, -20.f, 0.f},  {139, 18.f, 0.f, -45.f, 0.f},   {140, 18.f, 0.f, -75.f, 0.f},
    {145, 18.f, 0.f, -100.f, 0.f},
};

Button* pressButton(const std::string& frame) {
    Button* button = Button::create(frame, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (button) button->askFirst = false;
    return button;
}

// The length is deduced from the array, so tables of different sizes pass through without a
// separate count.
template <size_t N>
void addLines(engine::Node* card, const CardLine (&lines)[N]) {
    const ResourceManager& tables = ResourceManager::instance();
    for (const CardLine& line : lines) {
        auto* label = engine::Label::createWithTTF(gameFont(line.size, 1), tables.getLangData(line.text),
                                                   engine::TextHAlignment::CENTER, line.width);
        label->setTextColor(Consts::TUHAO_GOLD);
        label->enableOutline(engine::Color4B::BLACK, 1);
        label->setPosition(engine::Vec2(line.x, line.y));
        card->addChild(label, 1);
    }
}

}  // namespace

InfoPanel* InfoPanel::create(int type) {
    auto* panel = new InfoPanel();
    return engine::finishCreate(panel, panel->initType(type));
}

bool InfoPanel::initType(int type) {
    if (!Node::init()) return false;
    type_ = type;
    auto* frame = Scale9Sprite::createWithSpriteFrameName("Menu/frame.png");
    close_ = pressButton("Menu/Sales/close.png");
    if (!frame || !close_) return false;
    frame->setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(frame, 0);
    if (auto* back = engine::RenderTexture::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT))) {
        back->beginWithClear(0.f, 0.f, 0.f, BACK_ALPHA);
        back->end();
        // Drawn behind the frame, which is at 0.
        addChild(back, -1);
    }
    // The card reaches 240 by 120 from its centre, so this is 10 units inside the top right corner
    // on both axes.
    close_->setPosition(engine::Vec2(230.f, 110.f));
    // The context removes this panel: nothing of it is touched after the call.
    close_->setTouchEndListener([this](engine::Touch*, engine::Event*, Joystick::Key) {
        if (type_ != INFO_HELP)
            GameContext::showInfoPanel(true);
        else
            GameContext::showHelpPanel(true);
    });
    addChild(close_, 1);
    // A type other than INFO_HELP gets the information card, the same split as in the close
    // listener. sound_ and soundMark_ stay null there.
    if (type == INFO_HELP) return initHelp();
    initInfo();
    return true;
}

bool InfoPanel::initHelp() {
    auto* group = engine::Node::create();
    group->setPosition(engine::Vec2(0.f, 65.f));
    addChild(group, 1);
    sound_ = pressButton("sound.png");
    soundMark_ = engine::Sprite::createWithSpriteFrameName("cross.png");
    if (!sound_ || !soundMark_) return false;
    group->addChild(sound_, 0);
    soundMark_->setPosition(engine::Vec2(13.f, -10.f));
    soundMark_->setVisible(!Audio::isSoundEnabled());
    group->addChild(soundMark_, 1);
    sound_->setTouchEndListener([this](engine::Touch*, engine::Event*, Joystick::Key) {
        // The result of toggle is read as the new sound state, so the cross shows while sound is
        // off, as it does at creation.
        soundMark_->setVisible(!SoundSwitch::toggle());
    });
    // Added to the card and not to the group, so their y counts from the card's origin and not
    // from 65 above it.
    addLines(this, HELP_LINES);
    return true;
}

void InfoPanel::initInfo() {
    addLines(this, INFO_LINES);
}

void InfoPanel::onEnter() {
    Node::onEnter();
    engine::FocusScopeDef scope;
    scope.back = [this] {
        // Goes through the button, so the key and a touch share one way of closing.
        if (close_) close_->pressByKey();
    };
    engine::FocusNavigator::instance().addScope(this, scope);
}

void InfoPanel::onExit() {
    engine::FocusNavigator::instance().removeScope(this);
    Node::onExit();
}

}  // namespace zol
