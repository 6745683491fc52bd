/*
 * Holds one battle from loading to teardown and decides what is seen over it: the world layer, the
 * HUD, the controls and a single overlay at a time. Loading leaves the world paused; battleStart
 * then builds the HUD and lets update step it. Two schedulers keep a pause partial: children run
 * on the game scheduler, which a pause freezes, while the scene's own update sits on the root
 * scheduler and keeps prompts and delayed work going. Overlays hide the HUD and controls when
 * made, and clearing the overlay brings both back.
 */
#include "ui/battle/BattleScene.h"

#include <limits>

#include "app/ActionCaster.h"
#include "app/GameContext.h"
#include "app/PlatformInterface.h"
#include "app/VisibleRect.h"
#include "battle/GameScene.h"
#include "battle/LevelManager.h"
#include "battle/Player.h"
#include "battle/UnitSprite.h"
#include "data/ResourceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Factory.h"
#include "engine/GLProgram.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "progress/LeaderboardManager.h"
#include "skel/SkeletonNode.h"
#include "ui/battle/BattleLayer.h"
#include "ui/battle/BattleUILayer.h"
#include "ui/battle/InputLayer.h"
#include "ui/battle/ScreenSqureEffect.h"
#include "ui/battle/ShadowLayer.h"

namespace zol {

BattleScene* BattleScene::create(int levelId) {
    auto* scene = new BattleScene();
    return engine::finishCreate(scene, scene->initWithLevel(levelId));
}

// Repeats part of cleanup for a scene destroyed without it. The global is cleared only while it
// still points here, so a newer battle that has registered itself keeps its entry.
BattleScene::~BattleScene() {
    if (updateScheduler_) updateScheduler_->unscheduleUpdate(this);
    if (GameContext::battleScene == this) GameContext::battleScene = nullptr;
}

// Each step relies on the one before it, and a false return means no scene. The world stays paused
// after success until battleStart.
bool BattleScene::initWithLevel(int levelId) {
    paused_ = true;
    levelId_ = levelId;
    if (!engine::Scene::init() || !GameContext::gameScheduler) return false;
    // Must come before the first addChild, which hands this scheduler on to the child.
    setScheduler(GameContext::gameScheduler.get());

    // Made before the GameScene, because creating that calls back into setMap, which uses this
    // layer without a null check.
    battleLayer_ = BattleLayer::create();
    if (!battleLayer_) return false;
    addChild(battleLayer_, Z_WORLD);
    placeAtOrigin(battleLayer_);

    // The record (following its link) gives the map, which comes back through setMap, and the time
    // limit; the level manager makes the level and drives this world.
    // A level without a record, or whose map is missing or broken, cannot be fought: no scene, and
    // the player stays where they were (the loaders have said why).
    gameScene_ = GameScene::create(levelId, this);
    if (!gameScene_) return false;
    LevelManager& levels = LevelManager::instance();
    levels.setGameScene(gameScene_.get());
    if (!levels.startLevel(levelId)) {
        // The manager was given a plain pointer, so it is cleared before the reset destroys the
        // object behind it.
        levels.setGameScene(nullptr);
        gameScene_.reset();
        return false;
    }
    // Registered only once the level has started, so a failed load leaves these two globals as
    // they were.
    GameContext::battleScene = this;
    GameContext::gameScene = gameScene_.get();
    // The level's props and its music.
    gameScene_->init();
    gameScene_->showPrelog();

    keyListener_ = engine::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
    // Not the game scheduler: battlePause pauses every target there, and this update has to go on
    // during a pause. The choice is stored so that the update is later removed from the same
    // scheduler.
    updateScheduler_ = GameContext::rootScheduler ? GameContext::rootScheduler
                                                  : engine::Director::getInstance()->getScheduler();
    updateScheduler_->scheduleUpdate(this, 0, false);
    return true;
}

void BattleScene::placeAtOrigin(engine::Node* node) const {
    node->setPosition(VisibleRect::getLayerOrigin());
}

// The scheduler is handed over before the child joins the scene, so whatever it starts on entering
// runs on game time and stops with battlePause. The overload below keeps the same rule.
void BattleScene::addChild(engine::Node* child, int localZOrder, int tag) {
    if (child && getScheduler()) child->setScheduler(getScheduler());
    engine::Scene::addChild(child, localZOrder, tag);
}

void BattleScene::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    if (child && getScheduler()) child->setScheduler(getScheduler());
    engine::Scene::addChild(child, localZOrder, name);
}

void BattleScene::onEnter() {
    engine::Scene::onEnter();
    GameContext::releaseWelecomeScene();
    pauseViewClosed_ = true;
}

void BattleScene::cleanup() {
    // The world goes before the engine's own clean-up takes the nodes its units hold.
    gameScene_.reset();
    if (GameContext::battleScene == this) GameContext::battleScene = nullptr;
    if (updateScheduler_) updateScheduler_->unscheduleUpdate(this);
    // Null tells the destructor that the update is already unscheduled.
    updateScheduler_ = nullptr;
    releaseQueue_.clear();
    shadowLayer_ = nullptr;
    engine::Scene::cleanup();
}

// A frame with a zero, tiny or negative dt is skipped whole, prompts and queue included. Otherwise
// everything but the last line runs during a pause too.
void BattleScene::update(float dt) {
    if (dt < std::numeric_limits<float>::epsilon()) return;
    ActionCaster& caster = ActionCaster::instance();
    caster.updatePromptTips(dt);
    caster.updateAchieveTips();
    caster.clearGuideHands();
    caster.performDelay();
    // Frees the animations that finished since the last update. This comes before the world step,
    // so one queued during that step lives until the next frame.
    releaseQueue_.clear();
    if (!paused_ && gameScene_) gameScene_->update(dt);
}

// Back, menu and backspace ask the platform to quit and go no further; other keys pass on to the
// remaining listeners.
void BattleScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* event) {
    const bool deviceKey = keyCode == engine::KeyCode::KEY_BACK || keyCode == engine::KeyCode::KEY_MENU ||
                           keyCode == engine::KeyCode::KEY_BACKSPACE;
    if (!deviceKey) return;
    if (event) event->stopPropagation();
    PlatformInterface::quitRequest();
}

// --- the world layer ---

engine::Node* BattleScene::battleLayer() {
    return battleLayer_;
}

void BattleScene::addUnitSprite(UnitSprite* sprite) {
    battleLayer_->addUnitSprite(sprite);
}

void BattleScene::removeUnitSprite(UnitSprite* sprite) {
    battleLayer_->removeUnitSprite(sprite);
}

// A map that already has a parent stays where it is, so passing the same node twice adds it once.
void BattleScene::setMap(engine::Node* mapNode) {
    if (mapNode && !mapNode->getParent()) battleLayer_->addChild(mapNode, BattleLayer::Z_MAP);
}

// Plays the named animation once, without looping, and then takes the node off the scene. The last
// argument is ignored.
void BattleScene::playSkeletonAnim(skel::SkeletonNode* anim, const std::string& name, int) {
    if (!anim) return;
    anim->setAnimation(0, name, false);
    anim->setCompleteListener([this, anim](skel::TrackEntry&, int) {
        // Held until the next frame: the animation must not die inside its own callback.
        if (!anim->getParent()) return;
        // Queued before it is removed, since the removal may drop the last other reference. Once
        // removed it has no parent, so the check above keeps a repeated completion from queueing
        // it again.
        releaseQueue_.emplace_back(anim);
        anim->removeFromParent();
    });
    addChild(anim, Z_WORLD);
}

// --- running and halting ---

void BattleScene::battleStart() {
    placeAtOrigin(battleLayer_);
    // The HUD is built once and kept by later calls, whereas the controls below are made anew each
    // time.
    if (!uiLayer_) {
        uiLayer_ = BattleUILayer::create();
        if (uiLayer_) {
            addChild(uiLayer_, Z_HUD);
            placeAtOrigin(uiLayer_);
        }
    }
    // A rank battle's controls come after its count-down.
    if (LeaderboardManager::instance().getCurrentRank() == LeaderboardManager::NO_RANK) {
        if (uiLayer_) uiLayer_->setVisible(false);
        showInputLayer();
        if (inputLayer_) inputLayer_->setVisible(false);
    }
    // The prelog is over; the HUD and controls stay hidden until the level shows them.
    removeShadow();
    // Story levels show the HUD at the level's first step; dungeons and rank battles at once.
    if (static_cast<unsigned>(levelId_) >= 101u) clearShadow();
    paused_ = false;
}

// Stops the world step through paused_ and the children's updates and actions through the game
// scheduler. With blur set, a still picture of the battle takes the place of the live layer.
void BattleScene::battlePause(bool blur) {
    paused_ = true;
    // A second pause finds nothing new to pause: what the first one paused is still to resume.
    const engine::Scheduler::TargetSet more = getScheduler()->pauseAllTargets();
    // Merged, not assigned: if the first pause returned A and B and the second returns nothing,
    // assigning would lose both and they would never resume.
    pausedTargets_.insert(more.begin(), more.end());
    // An existing still is kept. Making another would render the battle layer while it is hidden
    // and give an empty picture.
    if (blur && !blurSprite_) makeBlurredStill();
}

// Works in two passes: the battle layer is drawn into one target, then that picture is drawn
// through the blur shader into a second, because a texture cannot be read while it is being drawn
// to. HUD and controls are not in the picture. Every early return leaves the battle layer visible,
// so the pause then simply has no blur.
void BattleScene::makeBlurredStill() {
    engine::GLProgram* shader = ResourceManager::instance().getShader(BLUR_SHADER);
    if (!shader) return;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const int w = static_cast<int>(visible.size.width);
    const int h = static_cast<int>(visible.size.height);
    engine::RefPtr<engine::RenderTexture> still(engine::RenderTexture::create(w, h));
    engine::RefPtr<engine::RenderTexture> blurred(engine::RenderTexture::create(w, h));
    if (!still || !blurred) return;
    still->beginWithClear(0.f, 0.f, 0.f, 1.f);
    still->renderNode(battleLayer_);
    still->end();

    // Textures of render targets stand bottom row first: each sprite made from one is flipped.
    engine::RefPtr<engine::Sprite> sharp(engine::Sprite::createWithTexture(still->getTexture()));
    if (!sharp) return;
    sharp->setFlippedY(true);
    sharp->setPosition(VisibleRect::center());
    sharp->setGLProgram(shader);
    shader->setUniform("resolution", engine::Vec2(visible.size.width, visible.size.height));
    shader->setUniform("blurRadius", BLUR_RADIUS);
    shader->setUniform("sampleNum", BLUR_SAMPLES);
    blurred->beginWithClear(0.f, 0.f, 0.f, 1.f);
    blurred->renderNode(sharp.get());
    blurred->end();

    blurSprite_ = engine::Sprite::createWithTexture(blurred->getTexture());
    if (!blurSprite_) return;
    blurSprite_->setFlippedY(true);
    // Here the sprite is a child of the scene and needs the layer origin added; inside the render
    // target above, the centre alone is right.
    blurSprite_->setPosition(VisibleRect::center() + VisibleRect::getLayerOrigin());
    // The still is opaque and shows the battle whole: drawing the battle under it every frame
    // only costs a software renderer several screens of fill.
    blurSprite_->setBlendFunc(engine::BlendFunc::DISABLE);
    addChild(blurSprite_, Z_BLUR);
    battleLayer_->setVisible(false);
}

void BattleScene::battleResume() {
    paused_ = false;
    clearPause();
}

// Undoes battlePause except for paused_, which the callers reset. With nothing paused the set is
// empty and there is no still, so an extra call changes nothing.
void BattleScene::clearPause() {
    getScheduler()->resumeTargets(pausedTargets_);
    pausedTargets_.clear();
    if (blurSprite_) {
        blurSprite_->removeFromParent();
        battleLayer_->setVisible(true);
    }
    blurSprite_ = nullptr;
}

void BattleScene::showPauseView() {
    // The still is taken first, before the rest of the game is told of the pause.
    battlePause(true);
    GameContext::pauseBattleScene();
    pauseViewClosed_ = false;
}

bool BattleScene::closePauseView() {
    GameContext::resumeBattleScene();
    paused_ = false;
    clearPause();
    pauseViewClosed_ = true;
    return true;
}

// --- overlays (the layers part) ---

void BattleScene::removeShadow() {
    if (shadowLayer_) shadowLayer_->removeFromParent();
    shadowLayer_ = nullptr;
}

// Returns the overlay without adding it to the scene, so the caller can fill in its content first.
// If creation fails the result is null, and HUD and controls stay hidden until clearShadow.
ShadowLayer* BattleScene::makeShadow(int type) {
    if (inputLayer_) inputLayer_->setVisible(false);
    if (uiLayer_) uiLayer_->setVisible(false);
    shadowLayer_ = ShadowLayer::create(static_cast<ShadowLayer::SHADOW_TYPE>(type));
    if (shadowLayer_) placeAtOrigin(shadowLayer_.get());
    return shadowLayer_.get();
}

ShadowLayer* BattleScene::showOverlay(int type) {
    clearShadow();
    return makeShadow(type);
}

void BattleScene::showPrelog(const std::string& title, const std::string& text) {
    if (ShadowLayer* overlay = showOverlay(ShadowLayer::SHADOW_PRELOG)) {
        overlay->paramSetPrelog(title, text);
        addChild(overlay, Z_SHADOW);
    }
}

// The first line opens a new overlay and later ones change its text in place. If the dialog has
// meanwhile been closed or replaced by another overlay, a later line opens a new one too.
void BattleScene::showDialog(const CutSceneData& line, bool firstLine) {
    if (!firstLine && shadowLayer_ && shadowLayer_->getShadowType() == ShadowLayer::SHADOW_DIALOG) {
        shadowLayer_->updateDailog(&line);
        return;
    }
    if (ShadowLayer* overlay = showOverlay(ShadowLayer::SHADOW_DIALOG)) {
        overlay->paramSetDialog(&line);
        addChild(overlay, Z_SHADOW);
    }
}

void BattleScene::showReviveDialog() {
    if (ShadowLayer* overlay = showOverlay(ShadowLayer::SHADOW_FAILED)) addChild(overlay, Z_SHADOW);
}

void BattleScene::battleEnd() {
    if (ShadowLayer* overlay = showOverlay(ShadowLayer::SHADOW_SUCCESS)) addChild(overlay, Z_SHADOW);
}

void BattleScene::showContinueDialog() {
    if (ShadowLayer* overlay = showOverlay(ShadowLayer::SHADOW_TIMEOUT)) addChild(overlay, Z_SHADOW);
}

void BattleScene::clearShadow() {
    removeShadow();
    if (inputLayer_) inputLayer_->setVisible(true);
    if (uiLayer_) uiLayer_->setVisible(true);
}

// Replaces any earlier controls and leaves the new ones visible; battleStart hides them itself. If
// creation fails the pointer is null and the calls that use it do nothing.
void BattleScene::showInputLayer() {
    if (inputLayer_) inputLayer_->removeFromParent();
    inputLayer_ = InputLayer::create();
    if (!inputLayer_) return;
    addChild(inputLayer_, Z_INPUT);
    placeAtOrigin(inputLayer_);
}

void BattleScene::battleCountStart() {
    if (uiLayer_) uiLayer_->enablePVPBattle(true);
}

void BattleScene::battleCountEnd() {
    if (uiLayer_) uiLayer_->enablePVPBattle(false);
}

// The old effect is always removed first, so switching on twice leaves one effect and restarts its
// pulse.
void BattleScene::enableWarning(bool on) {
    if (warningEffect_) {
        warningEffect_->stopAllActions();
        warningEffect_->removeFromParent();
        warningEffect_ = nullptr;
    }
    if (!on) return;
    warningEffect_ = ScreenSqureEffect::create(WARNING_IMAGE);
    if (!warningEffect_) return;
    warningEffect_->setPosition(VisibleRect::center() + VisibleRect::getLayerOrigin());
    addChild(warningEffect_, Z_WARNING);
    // One round lasts 3.2 seconds. It ends transparent, so the first fade of the next round
    // changes nothing: from then on each round is 1 second unseen, 1 second rising, 1 second
    // falling and 0.2 seconds of rest.
    warningEffect_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.f, 0), engine::FadeTo::create(1.f, 255),
                                 engine::FadeTo::create(1.f, 0), engine::DelayTime::create(0.2f))));
}

// --- the HUD and the controls: nothing to show before battleStart ---

void BattleScene::setHeroHp(int fromPct, int toPct) {
    if (uiLayer_) uiLayer_->setHeroHp(static_cast<float>(fromPct), static_cast<float>(toPct));
}
void BattleScene::setHeroSp(int fromPct, int toPct) {
    if (uiLayer_) uiLayer_->setHeroSp(static_cast<float>(fromPct), static_cast<float>(toPct));
}
void BattleScene::setMobHp(int fromPct, int toPct) {
    if (uiLayer_) uiLayer_->setMobHp(static_cast<float>(fromPct), static_cast<float>(toPct));
}
void BattleScene::setMobHpVisible(bool on) {
    if (uiLayer_) uiLayer_->setMobHpVisible(on);
}
void BattleScene::updateTimeMeter(float secondsLeft) {
    if (uiLayer_) uiLayer_->updateTimeMeter(secondsLeft);
}
void BattleScene::setTimeMeterVisible(bool on) {
    if (uiLayer_) uiLayer_->setTimeMeterVisible(on);
}
void BattleScene::updateBonus(int money, int iron, int soul) {
    if (uiLayer_) uiLayer_->updateBonus(money, iron, soul);
}
void BattleScene::updateHeroLv() {
    if (uiLayer_) uiLayer_->updateHeroLv();
}
void BattleScene::enableGo(bool on) {
    if (uiLayer_) uiLayer_->enableGo(on);
}
void BattleScene::enableBossWarning() {
    if (uiLayer_) uiLayer_->enableBossWarning();
}
// Depends on the controls, not the HUD: in a rank battle they do not exist until showInputLayer,
// and values sent before that are dropped.
void BattleScene::updateSpView(int sp) {
    if (inputLayer_) inputLayer_->updateSpView(sp);
}
void BattleScene::updateCooldown(const Player& hero) {
    // The lambda holds a reference to hero, so it may be called only while that player exists.
    if (inputLayer_) inputLayer_->updateCooldown([&hero](int chain) { return hero.getSkillCooldown(chain); });
}

}  // namespace zol
