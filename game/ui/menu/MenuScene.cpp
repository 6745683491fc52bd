/*
 * Assembles the menu screen from a tab layer, a layer of corner buttons and a pause layer that is
 * attached on demand, and turns keys and focus moves into actions on them. init builds the parts;
 * onEnter and reenter both end in entered, which registers the focus scope and runs the arrival
 * checks, and onExit takes the scope away. Most taps are passed to GameContext or
 * PlatformInterface, so little state is kept here beyond which layers are attached. update drives
 * the prompts and delayed work of ActionCaster each frame.
 */
#include "ui/menu/MenuScene.h"

#include <cfloat>

#include "app/ActionCaster.h"
#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "app/VisibleRect.h"
#include "data/ResourceManager.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/FocusNavigator.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "ui/menu/MenuUILayer.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/FlashButton.h"
#include "ui/widgets/GameFont.h"

namespace zol {

namespace {
constexpr int TEXT_LEAVE = 128;
constexpr int TEXT_HELP = 143;
constexpr int TEXT_INFO = 142;
constexpr int TEXT_TITLE = 119;
constexpr int TEXT_CONTINUE = 149;
constexpr int TEXT_QUIT = 71;
constexpr const char* FRAME_HELP = "Menu/help.png";
constexpr const char* FRAME_GLOW = "Battle/dgnDoubleBack.png";
constexpr const char* FRAME_ARROW = "Battle/arrow.png";
constexpr const char* FRAME_ENTRY_BACK = "Menu/Level/nameBack.png";
constexpr const char* FRAME_CONTINUE = "Battle/continue.png";

const engine::Color4B WHITE(255, 255, 255, 255);
const engine::Color4B BLACK(0, 0, 0, 255);

std::string text(int id) {
    return ResourceManager::instance().getLangData(id);
}
}  // namespace

MenuScene* MenuScene::create() {
    auto* scene = new MenuScene();
    return engine::finishCreate(scene, scene->init());
}

MenuScene::~MenuScene() = default;

bool MenuScene::init() {
    if (!Scene::init()) return false;
    // Created before the tab layer because initBattleTab below is given this layer to work with.
    topLayer_ = engine::Layer::create();
    topLayer_->setPosition(VisibleRect::getLayerOrigin());
    addChild(topLayer_, TOP_Z);
    tabLayer_ = MenuUILayer::create();
    // Without the tab layer the scene fails, whereas a button that cannot be made is left out.
    // switchMenu, adjustTabPosition and reenter use tabLayer_ without a null check and rely on
    // this.
    if (!tabLayer_) return false;
    tabLayer_->setPosition(VisibleRect::getLayerOrigin());
    tabLayer_->initBattleTab(topLayer_);
    addChild(tabLayer_);
    buildPauseLayer();

    helpButton_ = FlashButton::create(FRAME_HELP, FRAME_GLOW, 1.f);
    if (helpButton_) {
        helpButton_->setPosition(VisibleRect::rightTop() - engine::Vec2(130.f, 26.f));
        helpButton_->setTouchEndListener(
            [this](engine::Touch*, engine::Event*, Joystick::Key) { toggleHelp(); });
        topLayer_->addChild(helpButton_, 5);
    }
    quitButton_ = Button::create(FRAME_ARROW, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (quitButton_) {
        quitButton_->askFirst = false;
        // The negative x scale mirrors the arrow picture, and both axes are drawn at half size.
        quitButton_->setScaleX(-0.5f);
        quitButton_->setScaleY(0.5f);
        quitButton_->setPosition(VisibleRect::rightTop() - engine::Vec2(40.f, 20.f));
        quitButton_->setTouchEndListener(
            [](engine::Touch*, engine::Event*, Joystick::Key) { PlatformInterface::quitRequest(); });
        topLayer_->addChild(quitButton_, 4);
    }
    auto* caption =
        engine::Label::createWithTTF(gameFont(18.f, 1), text(TEXT_LEAVE), engine::TextHAlignment::CENTER);
    caption->setTextColor(BLACK);
    caption->enableOutline(WHITE, 1);
    // Shares the arrow's x and stands 4 higher; at z 5 against the arrow's 4 it is drawn over it.
    caption->setPosition(VisibleRect::rightTop() - engine::Vec2(40.f, 16.f));
    topLayer_->addChild(caption, 5);

    keys_ = engine::EventListenerKeyboard::create();
    keys_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    // Scene graph priority ties the listener to this node, so it hears keys only while the scene
    // is running.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys_.get(), this);
    scheduleUpdate();
    return true;
}

// A caption beside its arrow button; the caption stands on the side away from the arrow's point
// (left of "continue", right of "quit") and clear of it, whatever the length of the text.
engine::Node* MenuScene::pauseGroup(int textId, bool captionLeft, Button* button) {
    auto* group = engine::Node::create();
    auto* caption = engine::Label::createWithTTF(gameFont(44.f, 1), text(textId));
    caption->setTextColor(WHITE);
    caption->enableOutline(BLACK, 1);
    // Half the width of the picture, or 0 without one. With a picture 80 wide, the continue button
    // at x 110 puts the caption's right edge at 110 - 40 - 8 = 62.
    const float half =
        button && button->getNormalSprite() ? button->getNormalSprite()->getContentSize().width / 2.f : 0.f;
    const float buttonX = button ? button->getPositionX() : 0.f;
    constexpr float GAP = 8.f;
    // The anchor is on the caption's side that faces the button, so a longer text grows away from
    // it and the gap stays the same.
    caption->setAnchorPoint(engine::Vec2(captionLeft ? 1.f : 0.f, 0.5f));
    caption->setPositionX(captionLeft ? buttonX - half - GAP : buttonX + half + GAP);
    group->addChild(caption);
    if (button) {
        button->askFirst = false;
        group->addChild(button);
    }
    pauseLayer_->addChild(group);
    return group;
}

// The finished layer is not added to the scene here; setPauseLayerVisible does that. It must exist
// before the pauseGroup calls, which add their groups to it.
void MenuScene::buildPauseLayer() {
    pauseLayer_ = engine::Layer::create();
    pauseLayer_->setPosition(VisibleRect::getLayerOrigin());
    pauseLayer_->setVisible(false);
    continueButton_ = Button::create(FRAME_CONTINUE, Button::BM_PRESS, -100.f, 0.f, 0.f, 0.f, true);
    if (continueButton_) {
        continueButton_->setPositionX(110.f);
        continueButton_->focusPriority = 2;  // over a paused battle the keys start on continue
        continueButton_->setTouchEndListener(
            [](engine::Touch*, engine::Event*, Joystick::Key) { GameContext::closePauseView(); });
    }
    // The button sits at x 110 inside the group, so it ends up 30 from the right edge. The quit
    // button sits at 0 in a group 30 from the left edge, which makes the two mirror each other.
    pauseGroup(TEXT_CONTINUE, true, continueButton_)
        ->setPosition(VisibleRect::rightBottom() + engine::Vec2(-140.f, 50.f));
    pauseQuitButton_ = Button::create(FRAME_CONTINUE, Button::BM_PRESS, -180.f, 0.f, 0.f, 0.f, true);
    if (pauseQuitButton_) {
        pauseQuitButton_->setScaleX(-1.f);  // points left
        pauseQuitButton_->setTouchEndListener(
            [](engine::Touch*, engine::Event*, Joystick::Key) { GameContext::quitCheckConfirm(); });
    }
    pauseGroup(TEXT_QUIT, false, pauseQuitButton_)
        ->setPosition(VisibleRect::leftBottom() + engine::Vec2(30.f, 50.f));
}

// Called by toggleHelp on the first opening; afterwards the same panel is used again. The three
// entries are 35 apart, each with an optional back picture under its button.
void MenuScene::buildHelpPanel() {
    helpPanel_ = engine::Node::create();
    struct Entry {
        float y;
        int textId;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*action)();
    };
    const Entry entries[3] = {
        {0.f, TEXT_HELP, [] { GameContext::showHelpPanel(false); }},
        {-35.f, TEXT_INFO, [] { GameContext::showInfoPanel(false); }},
        {-70.f, TEXT_TITLE, [] { GameContext::switchToWelcomeScene(); }},
    };
    for (int i = 0; i < 3; ++i) {
        if (auto* back = engine::Sprite::createWithSpriteFrameName(FRAME_ENTRY_BACK)) {
            back->setScaleX(0.5f);
            back->setPositionY(entries[i].y);
            helpPanel_->addChild(back, 0);
        }
        Button* entry =
            Button::createWithLabel(gameFont(18.f, 2), text(entries[i].textId), 50.f, 30.f, Button::BM_LABEL);
        if (!entry) continue;
        entry->askFirst = false;
        entry->setLabelColor(WHITE, BLACK);
        entry->setPositionY(entries[i].y);
        // Copied out so that the listener can capture it by value; the entries array is gone once
        // this method returns.
        auto action = entries[i].action;
        entry->setTouchEndListener([action](engine::Touch*, engine::Event*, Joystick::Key) { action(); });
        helpPanel_->addChild(entry, 1);
        helpEntries_[i] = entry;
    }
}

void MenuScene::toggleHelp() {
    if (!helpPanel_) buildHelpPanel();
    // Having a parent is what marks the panel as open, so no separate flag is needed. Closing it
    // keeps the object, because helpPanel_ still holds it.
    if (helpPanel_->getParent()) {
        helpPanel_->removeFromParent();
        return;
    }
    helpPanel_->setPosition(VisibleRect::rightTop() - engine::Vec2(128.f, 65.f));
    // At z 6 the panel lies above the help button and the caption, which are at 5.
    topLayer_->addChild(helpPanel_.get(), 6);
}

Button* MenuScene::getHelpEntry(int index) const {
    return index >= 0 && index < 3 ? helpEntries_[index] : nullptr;
}

void MenuScene::switchMenu(int tab) {
    // A tab of -1 leaves the current tab as it is.
    if (tab != -1) tabLayer_->setCurrTab(tab);
}

void MenuScene::adjustTabPosition(bool all) {
    tabLayer_->adjustTabPosition(all);
}

bool MenuScene::isPauseLayerVisible() const {
    return pauseLayer_ && pauseLayer_->isVisible();
}

void MenuScene::setPauseLayerVisible(bool visible) {
    // The visible flag and the parent change together, so this test also keeps the layer from
    // being added twice when a pause is asked for again.
    if (!pauseLayer_ || pauseLayer_->isVisible() == visible) return;
    pauseLayer_->setVisible(visible);
    if (visible)
        addChild(pauseLayer_.get(), PAUSE_Z);
    else
        pauseLayer_->removeFromParent();
}

// The three device keys ask to quit whatever tab or layer is open; the step by step way back is in
// back(), which the focus scope calls. Other keys are passed on untouched.
void MenuScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* event) {
    const bool deviceKey = keyCode == engine::KeyCode::KEY_BACK ||
                           keyCode == engine::KeyCode::KEY_BACKSPACE || keyCode == engine::KeyCode::KEY_MENU;
    if (!deviceKey) return;
    if (event) event->stopPropagation();
    PlatformInterface::quitRequest();
}

void MenuScene::onEnter() {
    Scene::onEnter();
    entered();
}

// Does the arrival work for a scene that does not go through onEnter again: the current tab is
// shown first, then the same checks run as on entering.
void MenuScene::reenter() {
    tabLayer_->showCurrentTab();
    entered();
}

void MenuScene::onExit() {
    // The scope's callbacks hold this scene, so the scope has to be gone before the scene is.
    engine::FocusNavigator::instance().removeScope(this);
    Scene::onExit();
}

// Goes back one step at a time. A visible pause layer acts as a press on continue; otherwise a tab
// other than battle returns to battle; from the battle tab, or with no tab open, it asks to quit.
// If the pause layer shows but has no continue button, the quit request is what remains.
void MenuScene::back() {
    if (isPauseLayerVisible() && continueButton_) {
        continueButton_->pressByKey();
    } else if (tabLayer_ && tabLayer_->getCurrTab() != MenuUILayer::TAB_BATTLE &&
               tabLayer_->getCurrTab() != MenuUILayer::TAB_NONE && !isPauseLayerVisible()) {
        tabLayer_->switchMenu(MenuUILayer::TAB_BATTLE, false);
    } else {
        PlatformInterface::quitRequest();
    }
}

// Keys past the last tile of a chapter page turn the page, as a swipe does.
void MenuScene::addFocusScope() {
    engine::FocusScopeDef scope;
    scope.back = [this] { back(); };
    // The result tells the navigator whether the move was used up here. It is false for up and
    // down, outside the battle tab, while a page is already moving, outside the story battles, and
    // when there is no neighbouring page.
    scope.edge = [this](engine::FocusDirection direction) {
        const bool sideways =
            direction == engine::FocusDirection::LEFT || direction == engine::FocusDirection::RIGHT;
        if (!sideways || !tabLayer_ || tabLayer_->getCurrTab() != MenuUILayer::TAB_BATTLE ||
            tabLayer_->isMoving())
            return false;
        if (tabLayer_->getBattleType() != BattleMenu::BATTLE_STORY) return false;
        // The pages move against the key: LEFT asks for the previous chapter, so the content
        // slides to the right and getPrevMenu must have a page to bring in. RIGHT does the reverse
        // with getNextMenu.
        const bool toRight = direction == engine::FocusDirection::LEFT;  // the previous chapter comes in
        if (!(toRight ? tabLayer_->getPrevMenu() : tabLayer_->getNextMenu())) return false;
        tabLayer_->enterMoveBattleMenu(toRight);
        engine::FocusNavigator::instance().hideFocus();
        return true;
    };
    engine::FocusNavigator::instance().addScope(this, scope);
}

void MenuScene::entered() {
    addFocusScope();
    // The guide is checked only when the daily gift check returns false, so the two do not both
    // start on the same arrival.
    if (!GameContext::checkDailyGift()) GameContext::checkGuide();
    GameContext::releaseWelecomeScene();
}

void MenuScene::update(float dt) {
    // A frame with practically no elapsed time is skipped whole, including the calls below that
    // take no dt.
    if (dt < FLT_EPSILON) return;
    ActionCaster& caster = ActionCaster::instance();
    caster.updatePromptTips(dt);
    caster.updateAchieveTips();
    caster.clearGuideHands();
    caster.performDelay();
}

}  // namespace zol
