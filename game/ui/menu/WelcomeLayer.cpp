/*
 * Runs the welcome screen as a chain of timed actions. init shows the logo, whose sequence calls
 * startWelcome after 2.5 s; without a logo it is called directly. startWelcome builds the title
 * and the start group, starts the music and adds the group 0.7 s later, so with a logo the button
 * is fully visible after 5.2 s. A press goes through startBeganHandler to startLoadingGame, which
 * picks the target from the hero's progress, and then on to GameContext for the scene.
 */
#include "ui/menu/WelcomeLayer.h"

#include "app/Audio.h"
#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "data/ResourceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Factory.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonNode.h"
#include "ui/widgets/Button.h"

namespace zol {

WelcomeLayer* WelcomeLayer::create() {
    auto* layer = new WelcomeLayer();
    return engine::finishCreate(layer, layer->init());
}

WelcomeLayer::~WelcomeLayer() {
    // The title plays once per welcome screen: its skeleton need not stay for the rest of the run.
    ResourceManager::instance().releaseSkelData(TITLE_SKELETON);
}

bool WelcomeLayer::init() {
    if (!Layer::init()) return false;
    auto* logo = engine::Sprite::create(LOGO_FILE);
    // A missing logo is no failure: the layer is still created and goes straight to the title.
    if (!logo) {
        startWelcome();
        return true;
    }
    logo->setName(NAME_LOGO);
    logo->setPosition(VisibleRect::center());
    addChild(logo);
    auto* showTitle = engine::CallFuncN::create([this](engine::Node* node) {
        startWelcome();
        // Shown once per launch: the texture need not outlive the logo.
        engine::TextureCache::instance().removeTexture(static_cast<engine::Sprite*>(node)->getTexture());
    });
    // The order matters: showTitle reads the texture from the logo node, so it has to run before
    // RemoveSelf takes that node away.
    logo->runAction(engine::Sequence::create(engine::DelayTime::create(LOGO_SECONDS),
                                             engine::FadeTo::create(LOGO_FADE_SECONDS, 0), showTitle,
                                             engine::RemoveSelf::create()));
    return true;
}

void WelcomeLayer::startWelcome() {
    // The method is public and may be called while the logo still shows; the logo's own call then
    // does nothing, instead of building a second title and button.
    if (titleShown_) return;
    titleShown_ = true;
    if (auto* title = ResourceManager::instance().makeSkeletonAnimation(TITLE_SKELETON)) {
        title->setName(NAME_TITLE);
        title->setAnimation(0, TITLE_ANIMATION, false);
        title->setPosition(VisibleRect::center());
        addChild(title);
    }

    startGroup_ = engine::Node::create();
    startGroup_->setName(NAME_START);
    startGroup_->setPosition(VisibleRect::rightBottom() + engine::Vec2(-100.f, 100.f));
    // The group is a bare node that draws nothing itself, so its fade reaches the back and the
    // button only through this cascade.
    startGroup_->setCascadeOpacityEnabled(true);
    startGroup_->setOpacity(0);
    if (auto* back = engine::Sprite::createWithSpriteFrameName(FRAME_START_BACK)) {
        back->runAction(engine::RepeatForever::create(engine::RotateBy::create(START_TURN_SECONDS, 360.f)));
        startGroup_->addChild(back, 0);
    }
    startButton_ = Button::create(FRAME_START, Button::BM_PRESS, 0.f, 0.f, 0.f, 0.f, true);
    if (startButton_) {
        startButton_->askFirst = false;
        startButton_->setTouchEndListener(
            [this](engine::Touch* touch, engine::Event* event, Joystick::Key key) {
                startBeganHandler(touch, event, key);
            });
        startGroup_->addChild(startButton_, 1);
    }
    auto* showStart = engine::CallFunc::create([this] {
        // Until here the group has no parent and only startGroup_ keeps it alive. Once added, the
        // layer owns it, so the reference can be dropped while startButton_ still points to a
        // living child.
        addChild(startGroup_.get(), 1);
        startGroup_->runAction(engine::FadeTo::create(START_FADE_SECONDS, 255));
        startGroup_ = nullptr;
    });
    runAction(engine::Sequence::create(engine::DelayTime::create(START_DELAY_SECONDS), showStart));

    Audio::preloadBackgroundMusic(MUSIC_TITLE);
    Audio::playBackgroundMusic(MUSIC_TITLE, true);
}

void WelcomeLayer::startBeganHandler(engine::Touch*, engine::Event*, Joystick::Key) {
    // The line shows the decision, in bug reports as in tests of the whole program.
    if (startLoadingGame() == START_FIRST_LEVEL) {
        engine::log("welcome: start: level %d", FIRST_LEVEL_ID);
        GameContext::switchToBattleScene(FIRST_LEVEL_ID);
        return;
    }
    engine::log("welcome: start: menu");
    GameContext::switchToMenuScene(-1);
}

WelcomeLayer::StartTarget WelcomeLayer::startTargetFor(int levelProgress) {
    // Progress 0 or below leads to the first level, 1 and up to the menu.
    return levelProgress <= 0 ? START_FIRST_LEVEL : START_MENU;
}

WelcomeLayer::StartTarget WelcomeLayer::startLoadingGame() {
    // With no hero loaded the player counts as new and starts in the first level.
    const int progress = GameContext::heroInfo ? GameContext::heroInfo->getLevelProgress() : 0;
    lastStart_ = startTargetFor(progress);
    ++startCount_;
    return lastStart_;
}

}  // namespace zol
